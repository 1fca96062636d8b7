/*
 * Tests the life of particles from emission to death, in worlds stepped at a fixed 60 frames a
 * second. The helpers build an emitter from settings whose random ranges are closed where a test
 * needs exact numbers. Timing tests tick the whole world; motion and colour tests flush it once,
 * emit by hand and step the emitter directly, so that nothing else adds particles. Counts that
 * depend on a rate are compared with a tolerance of one, because births and deaths fall on frame
 * borders.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

ParticleEmitter& MakeEmitter(World& w, EmitterSettings s, Transform* parent = nullptr) {
  SceneObject& o = w.CreateObject("emitter", parent);
  return o.AddComponent<ParticleEmitter>(std::move(s));
}

void Advance(World& w, float seconds) {
  // Rounds to the nearest frame, since the float quotient may land just under a whole number and
  // truncation would then lose a frame.
  int frames = int(std::lround(seconds / kFrame));
  for (int i = 0; i < frames; ++i) w.Tick(kFrame);
}

EmitterSettings Steady(float rate, float lifetime, int cap = 1000) {
  EmitterSettings s;
  s.rateOverTime = rate;
  // Equal limits take the randomness out of the lifetime, which makes the live count predictable.
  s.lifetimeMin = s.lifetimeMax = lifetime;
  s.maxParticles = cap;
  return s;
}
}  // namespace

// In a steady state the live count is rate x lifetime, up to the cap.
TEST(RenderParticleEmitter, LiveCountFollowsRateAndLifetime) {
  struct Case {
    float rate, lifetime;
    int cap;
    int expected;
  } cases[] = {{10, 1, 1000, 10}, {20, 0.5f, 1000, 10}, {30, 2, 1000, 60}, {30, 2, 25, 25}, {0, 1, 1000, 0}};
  for (auto& c : cases) {
    World w;
    auto& e = MakeEmitter(w, Steady(c.rate, c.lifetime, c.cap));
    // Four seconds is twice the longest lifetime in the table, so deaths have long balanced
    // births. At 30 per second for 2 s that gives 60, or 25 under the cap.
    Advance(w, 4);
    EXPECT_NEAR(e.ParticleCount(), c.expected, 1)
        << c.rate << " per s, " << c.lifetime << " s, cap " << c.cap;
    EXPECT_LE(e.ParticleCount(), c.cap);
  }
}

TEST(RenderParticleEmitter, StopLetsParticlesFinishThenPlayRestarts) {
  World w;
  auto& e = MakeEmitter(w, Steady(20, 1));
  Advance(w, 2);
  EXPECT_TRUE(e.IsEmitting());
  e.Stop();
  EXPECT_FALSE(e.IsEmitting());
  EXPECT_TRUE(e.IsAlive());
  Advance(w, 0.5f);
  EXPECT_NEAR(e.ParticleCount(), 10, 1);  // half of them have died
  // Now 1.1 s have passed since the stop, more than the 1 s lifetime, so even the youngest
  // particle is gone.
  Advance(w, 0.6f);
  EXPECT_EQ(e.ParticleCount(), 0);
  EXPECT_FALSE(e.IsAlive());
  e.Play();
  Advance(w, 0.5f);
  EXPECT_TRUE(e.IsEmitting());
  EXPECT_NEAR(e.ParticleCount(), 10, 1);
  // The second argument removes the live particles at once instead of letting them finish.
  e.Stop(true, true);
  EXPECT_EQ(e.ParticleCount(), 0);
}

TEST(RenderParticleEmitter, BurstsFireOncePerCycle) {
  // With no steady rate and a lifetime far beyond the test, bursts alone change the count and it
  // can only grow.
  EmitterSettings s = Steady(0, 10);
  s.duration = 1;
  // Each entry is a time within the cycle and a count. The checks fall at 0.25, 0.75 and 1.25 s:
  // 5, then 5 + 3, then another 5 as the second cycle begins.
  s.bursts = {{0, 5}, {0.5f, 3}};
  World w;
  auto& e = MakeEmitter(w, s);
  Advance(w, 0.25f);
  EXPECT_EQ(e.ParticleCount(), 5);
  Advance(w, 0.5f);
  EXPECT_EQ(e.ParticleCount(), 8);
  Advance(w, 0.5f);  // the next cycle's first burst
  EXPECT_EQ(e.ParticleCount(), 13);
}

TEST(RenderParticleEmitter, OneShotStopsAfterItsDuration) {
  EmitterSettings s = Steady(10, 0.2f);
  s.looping = false;
  s.duration = 1;
  World w;
  auto& e = MakeEmitter(w, s);
  Advance(w, 0.5f);
  EXPECT_TRUE(e.IsEmitting());
  Advance(w, 0.6f);
  EXPECT_FALSE(e.IsEmitting());
  // Emission ended at 1 s, so the last particle dies by about 1.2 s; this check comes at 1.4 s.
  Advance(w, 0.3f);
  EXPECT_EQ(e.ParticleCount(), 0);
}

TEST(RenderParticleEmitter, PlayOnStartOffWaitsForPlay) {
  EmitterSettings s = Steady(10, 1);
  s.playOnStart = false;
  World w;
  auto& e = MakeEmitter(w, s);
  Advance(w, 1);
  EXPECT_EQ(e.ParticleCount(), 0);
  EXPECT_FALSE(e.IsEmitting());
  // Emitting by hand works on an emitter that is not playing, and the particles are there without
  // a tick.
  e.Emit(4);
  EXPECT_EQ(e.ParticleCount(), 4);
}

TEST(RenderParticleEmitter, PlayAndStopReachChildren) {
  EmitterSettings s = Steady(10, 1);
  s.playOnStart = false;
  World w;
  auto& parent = MakeEmitter(w, s);
  auto& child = MakeEmitter(w, s, &parent.GetTransform());
  w.Flush();
  parent.Play();
  EXPECT_TRUE(child.IsEmitting());
  // False keeps the stop to this emitter; without an argument it reaches the children too.
  parent.Stop(false);
  EXPECT_FALSE(parent.IsEmitting());
  EXPECT_TRUE(child.IsEmitting());
  parent.Stop();
  EXPECT_FALSE(child.IsEmitting());
}

TEST(RenderParticleEmitter, GravityAndSpeedMoveParticles) {
  EmitterSettings s = Steady(0, 10);
  s.speedMin = s.speedMax = 2;
  // No cone and no radius means no random direction or starting offset, so the particle leaves the
  // origin straight along z.
  s.coneAngle = 0;
  s.radius = 0;
  s.gravity = {0, -10, 0};
  World w;
  auto& e = MakeEmitter(w, s);
  w.Flush();
  e.Emit(1);
  for (int i = 0; i < 60; ++i) e.Simulate(kFrame);
  const Particle& p = e.Particles()[0];
  EXPECT_NEAR(p.position.z, 2, 1e-3);   // 2 m/s forward for 1 s
  // Stepping misses the exact -5 by about 0.08: over 60 frames the sum is -5.083 if velocity is
  // updated before position and -4.917 if after. Hence the wider tolerance here.
  EXPECT_NEAR(p.position.y, -5, 0.1f);  // half g t^2
  EXPECT_NEAR(p.velocity.y, -10, 1e-3);
}

TEST(RenderParticleEmitter, LocalSpaceParticlesMoveWithTheEmitter) {
  EmitterSettings s = Steady(0, 10);
  s.space = SimulationSpace::Local;
  s.speedMin = s.speedMax = 0;
  s.radius = 0;
  World w;
  auto& e = MakeEmitter(w, s);
  w.Flush();
  e.Emit(1);
  // The move comes after the birth, so a position kept in world space would no longer match the
  // emitter.
  e.GetTransform().SetPosition({5, 0, 0});
  e.Simulate(kFrame);
  EXPECT_EQ(e.Particles()[0].position, Vector3());  // stored relative to the emitter
}

TEST(RenderParticleEmitter, ColourAndSizeOverLife) {
  EmitterSettings s = Steady(0, 1);
  s.sizeMin = s.sizeMax = 2;
  s.sizeOverLifeStart = 1;
  s.sizeOverLifeEnd = 3;
  s.colorOverLife = {{0, Color(1, 1, 1, 1)}, {1, Color(1, 0, 0, 0)}};
  World w;
  auto& e = MakeEmitter(w, s);
  w.Flush();
  e.Emit(1);
  e.Simulate(0.5f);
  const Particle& p = e.Particles()[0];
  // Half the life has passed, so the factor is midway between 1 and 3; 2 times the base size of 2
  // is 4. Green and alpha are likewise midway from 1 to 0.
  EXPECT_NEAR(e.SizeAt(p), 4, 1e-4);
  Color c = e.ColorAt(p);
  EXPECT_NEAR(c.g, 0.5f, 1e-4);
  EXPECT_NEAR(c.a, 0.5f, 1e-4);
}

TEST(RenderParticleEmitter, BoundsHoldTheLiveParticles) {
  EmitterSettings s = Steady(40, 1);
  s.speedMin = 1;
  s.speedMax = 4;
  s.coneAngle = 60;
  s.sizeMin = s.sizeMax = 0.5f;
  World w;
  auto& e = MakeEmitter(w, s);
  e.GetTransform().SetPosition({10, 0, 0});
  Advance(w, 1);
  ASSERT_GT(e.ParticleCount(), 0);
  const Bounds& b = e.ParticleBounds();
  for (const Particle& p : e.Particles()) {
    Vector3 d = p.position - b.center;
    EXPECT_LE(std::fabs(d.x), b.extents.x);
    EXPECT_LE(std::fabs(d.y), b.extents.y);
    EXPECT_LE(std::fabs(d.z), b.extents.z);
  }
  e.Stop(true, true);
  // The bounds are read after one more step, which must shrink them to nothing once no particle is
  // left.
  e.Simulate(kFrame);
  EXPECT_EQ(e.ParticleBounds().extents, Vector3());
}

TEST(RenderParticleEmitter, SameSeedSameParticles) {
  // Each run builds its own world, so the seed is the one difference between them. Exact equality
  // is fair because the same seed repeats the same arithmetic.
  auto run = [](uint64_t seed) {
    World w(seed);
    EmitterSettings s = Steady(30, 2);
    s.speedMin = 1;
    s.speedMax = 3;
    s.coneAngle = 40;
    auto& e = MakeEmitter(w, s);
    Advance(w, 1);
    return e.Particles().back().position;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}
