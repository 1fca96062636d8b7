// Kart particle effects: the switching records, KartEffects' rules, and the
// rig on the default kart driven through a drift and an impact.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/kart_feedback/KartEffectsRig.h"
#include "content/kart_rig/DefaultKart.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "feedback/KartEffects.h"
#include "tests/kart/KartTestWorld.h"

using engine::ParticleEmitter;
using engine::Quaternion;
using engine::Vector3;
using Skidpan::ConditionalParticle;
using Skidpan::ConditionalParticles;
using Skidpan::Kart;
using Skidpan::KartBoostType;
using Skidpan::KartEffects;

namespace {

constexpr float kEps = 1e-4f;

// A bare emitter in the world, off until told; created at once.
ParticleEmitter& AddEmitter(kart_test::KartTestWorld& w, const char* name = "fx", engine::Transform* parent = nullptr) {
  engine::SceneObject& o = w.world.CreateObject(name, parent);
  engine::EmitterSettings s;
  // Emitters start stopped, so whatever a test later sees emitting was switched on by the code
  // under test.
  s.playOnStart = false;
  auto& e = o.AddComponent<ParticleEmitter>(s);
  w.Flush();
  return e;
}

// The default kart on a flat ground with the game's effects attached.
struct EffectsKart {
  kart_test::KartTestWorld w;
  Kart* kart = nullptr;
  KartEffects* fx = nullptr;

  EffectsKart() {
    w.AddPlane();
    kart = &content::BuildDefaultKart(w.Scene(), {0, 0.8f, 0}, Quaternion::Identity());
    // Attached before the flush, so that the kart and its effects are created together and the
    // component can be fetched right after.
    content::AttachKartEffects(*kart);
    w.Flush();
    fx = kart->Object().GetComponent<KartEffects>();
  }
  ParticleEmitter& Emitter(const char* name) {
    engine::Transform* t = kart->Object().GetTransform().Find(name);
    if (!t) {
      // The rig hangs emitters at different depths, so the search goes from the kart to each of
      // its children and last to visualHolder. The assignment inside the condition leaves t null
      // when the final child has no match, which lets the next test go on.
      for (engine::Transform* c : kart->Object().GetTransform().Children())
        if ((t = c->Find(name))) break;
      if (!t && kart->visualHolder) t = kart->visualHolder->Find(name);
    }
    EXPECT_NE(t, nullptr) << name;
    return *t->Object().GetComponent<ParticleEmitter>();
  }
  // Levels count from 1 and the list from 0, so level 3 is entry 2.
  ParticleEmitter& Drift(int level) { return *fx->driftBoostParticles[size_t(level - 1)]->particles.Get(); }
};

}  // namespace

// ---- the switching records ----

TEST(KartEffectsRecords, SwitchFollowsConditionAndEmitterState) {
  struct Case {
    bool condition, emittingBefore, emittingAfter;
  };
  const Case cases[] = {{true, false, true}, {true, true, true}, {false, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    // A fresh world per row, so the emitter's state before the update is just what the row asks
    // for.
    kart_test::KartTestWorld w;
    ParticleEmitter& e = AddEmitter(w);
    if (c.emittingBefore) e.Play();
    ConditionalParticle record(&e);
    record.condition = [&] { return c.condition; };
    // One update must both start and stop, and must leave an emitter alone that is already in the
    // wanted state.
    record.Update();
    EXPECT_EQ(e.IsEmitting(), c.emittingAfter) << c.condition << c.emittingBefore;
  }
}

TEST(KartEffectsRecords, DefaultConditionIsOffAndMissingEmitterIsNotAsked) {
  kart_test::KartTestWorld w;
  ParticleEmitter& e = AddEmitter(w);
  e.Play();
  ConditionalParticle record(&e);
  record.Update();  // always false by default
  EXPECT_FALSE(e.IsEmitting());

  int asked = 0;
  ConditionalParticle empty;
  // The comma counts the call and then yields true, so the condition would switch something on if
  // it were asked.
  empty.condition = [&] { return ++asked, true; };
  empty.Update();
  ConditionalParticles group;
  // The copied condition still refers to the same counter, so the zero below covers both the
  // single record and the group.
  group.condition = empty.condition;
  group.Update();
  EXPECT_EQ(asked, 0);
}

TEST(KartEffectsRecords, GroupAsksForEachEmitterAndStartsChildrenToo) {
  kart_test::KartTestWorld w;
  ParticleEmitter& a = AddEmitter(w, "a");
  ParticleEmitter& child = AddEmitter(w, "child", &a.GetTransform());
  ParticleEmitter& b = AddEmitter(w, "b");
  // The null entry sits between two real ones to show that the group steps over it and goes on to
  // the last.
  ConditionalParticles group({&a, nullptr, &b});
  int asked = 0;
  group.condition = [&] { return ++asked, true; };
  group.Update();
  // Two, not three: the condition is asked once per emitter that exists, and the null entry costs
  // no call. A condition with side effects would therefore run several times per update.
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(a.IsEmitting());
  // The child is not in the list. It starts because its parent does, and below it stops the same
  // way.
  EXPECT_TRUE(child.IsEmitting());
  EXPECT_TRUE(b.IsEmitting());
  group.condition = [] { return false; };
  group.Update();
  EXPECT_FALSE(child.IsEmitting());
  EXPECT_FALSE(b.IsEmitting());
}

// ---- KartEffects on the default kart ----

TEST(KartEffects, FindsDriftRecordsByIdentityOnly) {
  EffectsKart k;
  ASSERT_EQ(k.fx->driftBoostParticles.size(), 3u);
  EXPECT_EQ(k.fx->FindDriftBoostParticleIndex(nullptr), -1);
  EXPECT_EQ(k.fx->FindDriftBoostParticleIndex(k.fx->driftBoostParticles[1].get()), 1);
  // Shares the emitter of the second record but is a different object, so it has to be reported as
  // not found. The index comes from the address of the record, not from its contents.
  ConditionalParticle lookalike(k.fx->driftBoostParticles[1]->particles);
  EXPECT_EQ(k.fx->FindDriftBoostParticleIndex(&lookalike), -1);
}

TEST(KartEffects, OneDriftEmitterPerLevelOnlyForAutoDrift) {
  struct Case {
    KartBoostType type;
    int count;
    bool on[3];
  };
  // The count selects one level rather than filling up to it: 2 lights level 2 and leaves level 1
  // dark. A count of 0 or 4 matches no level, so nothing is lit.
  const Case cases[] = {
      {KartBoostType::DriftAuto, 0, {false, false, false}},  {KartBoostType::DriftAuto, 1, {true, false, false}},
      {KartBoostType::DriftAuto, 2, {false, true, false}},   {KartBoostType::DriftAuto, 3, {false, false, true}},
      {KartBoostType::DriftAuto, 4, {false, false, false}},  {KartBoostType::Manual, 2, {false, false, false}},
      {KartBoostType::DriftManual, 1, {false, false, false}},
  };
  for (const Case& c : cases) {
    EffectsKart k;
    for (int l = 1; l <= 3; ++l) k.Drift(l).Play();  // switched off by the rules, not by their start state
    // For the other boost types the emitters begin stopped, so these rows show that the frame step
    // does not light them.
    if (c.type != KartBoostType::DriftAuto) {
      for (int l = 1; l <= 3; ++l) k.Drift(l).Stop();
    }
    k.kart->boostType = c.type;
    k.kart->boostCount = c.count;
    k.kart->driftDir = 1;
    // The frame step is called directly. A world tick could let the kart change the boost count
    // and drift direction that were just set.
    k.fx->OnFrame();
    for (int l = 1; l <= 3; ++l)
      EXPECT_EQ(k.Drift(l).IsEmitting(), c.on[l - 1]) << int(c.type) << " count " << c.count << " level " << l;
  }
}

TEST(KartEffects, NonAutoKartLeavesDriftEmittersWhereTheyAre) {
  EffectsKart k;
  // Read before the frame, because a lit emitter is moved to the drift side.
  const Vector3 authored = k.Drift(1).GetTransform().LocalPosition();
  k.kart->boostType = KartBoostType::Manual;
  k.kart->boostCount = 1;
  k.kart->driftDir = 1;
  k.fx->OnFrame();
  EXPECT_FALSE(k.Drift(1).IsEmitting());
  // An exact comparison is right here: the pose must not have been written at all, not even with
  // the same value recomputed.
  EXPECT_EQ(k.Drift(1).GetTransform().LocalPosition(), authored);
}

TEST(KartEffects, LitDriftEmitterMirrorsToTheDriftSide) {
  struct Case {
    int dir;
    float x;
  };
  // The result is |x| times the direction. The authored x is -0.4, so direction 1 flips it, -1
  // keeps it, and 0 puts the emitter on the centre line.
  const Case cases[] = {{1, 0.4f}, {-1, -0.4f}, {0, 0.0f}};
  for (const Case& c : cases) {
    kart_test::KartTestWorld w;
    w.AddPlane();
    Kart& kart = content::BuildDefaultKart(w.Scene(), {0, 0.8f, 0}, Quaternion::Identity());
    // Added bare instead of through the rig, so the drift list starts empty and the authored pose
    // is known to the test.
    auto& fx = kart.Object().AddComponent<KartEffects>();
    engine::SceneObject& o = w.world.CreateObject("spark", kart.rotator.Get());
    const Vector3 authoredForward = Vector3{-0.5f, 0.3f, -1}.Normalized();
    o.GetTransform().SetLocalPose({-0.4f, -0.6f, -1.1f}, Quaternion::LookRotation(authoredForward));
    engine::EmitterSettings s;
    s.playOnStart = false;
    auto& e = o.AddComponent<ParticleEmitter>(s);
    // Level 2 is entry 1, so the null entry in front is what makes a boost count of 2 select the
    // emitter below.
    fx.driftBoostParticles.push_back(nullptr);  // a missing level keeps the list positions
    fx.driftBoostParticles.push_back(std::make_unique<ConditionalParticle>(&e));
    w.Flush();

    kart.boostType = KartBoostType::DriftAuto;
    kart.boostCount = 2;
    kart.driftDir = c.dir;
    fx.OnFrame();
    EXPECT_TRUE(e.IsEmitting());
    Vector3 p = e.GetTransform().LocalPosition();
    EXPECT_NEAR(p.x, c.x, kEps) << c.dir;
    EXPECT_NEAR(p.y, -0.6f, kEps);
    EXPECT_NEAR(p.z, -1.1f, kEps);
    Vector3 f = e.GetTransform().LocalRotation() * Vector3{0, 0, 1};
    // Normalized again for direction 0: with x gone the vector is shorter than 1, while for 1 and
    // -1 its length does not change.
    Vector3 expected = Vector3{std::fabs(authoredForward.x) * float(c.dir), authoredForward.y, authoredForward.z}.Normalized();
    EXPECT_NEAR(f.x, expected.x, 1e-3f) << c.dir;
    EXPECT_NEAR(f.y, expected.y, 1e-3f);
    EXPECT_NEAR(f.z, expected.z, 1e-3f);

    // Drifting the other way later still starts from the authored pose.
    if (c.dir != 0) {
      // Direction 1 first gives 0.4 and must now give -0.4. Zero is left out because it has no
      // opposite side.
      kart.driftDir = -c.dir;
      fx.OnFrame();
      EXPECT_NEAR(e.GetTransform().LocalPosition().x, -c.x, kEps);
    }
  }
}

TEST(KartEffects, ReadyExhaustTakesOverInTheSameFrame) {
  EffectsKart k;
  k.kart->boostType = KartBoostType::Manual;
  k.kart->boostAmount = 0;
  k.fx->OnFrame();
  EXPECT_TRUE(k.Emitter("fxExhaust").IsEmitting());
  EXPECT_FALSE(k.Emitter("fxExhaustReady").IsEmitting());
  EXPECT_FALSE(k.Emitter("fxReadySparks").IsEmitting());

  k.kart->boostAmount = 3;  // a manual boost is banked
  // A single frame step has to do the whole exchange. If it took two, both exhausts or neither
  // would show for a frame.
  k.fx->OnFrame();
  EXPECT_FALSE(k.Emitter("fxExhaust").IsEmitting());
  EXPECT_TRUE(k.Emitter("fxExhaustReady").IsEmitting());
  EXPECT_TRUE(k.Emitter("fxReadySparks").IsEmitting());
}

TEST(KartEffects, FlamesBurnWhileReserveRemains) {
  EffectsKart k;
  k.kart->boostReserve = 0.5f;
  k.fx->OnFrame();
  EXPECT_TRUE(k.Emitter("fxBoostFlame").IsEmitting());
  EXPECT_TRUE(k.Emitter("fxBoostJet").IsEmitting());
  k.kart->boostReserve = 0;
  k.fx->OnFrame();
  EXPECT_FALSE(k.Emitter("fxBoostFlame").IsEmitting());
  EXPECT_FALSE(k.Emitter("fxBoostJet").IsEmitting());
}

TEST(KartEffects, ImpactBurstPlaysAtThePointFacingTheRelativeVelocity) {
  EffectsKart k;
  const Vector3 P{3, 0.4f, -2};
  // The velocity has length 8 and points along -z, so the burst should face (0, 0, -1): it gives
  // the direction and not a scale.
  k.kart->collisionEvent.Invoke(P, {0, 0, -8});  // through the rig's listener
  ParticleEmitter& e = k.Emitter("fxImpact");
  EXPECT_TRUE(e.IsEmitting());
  EXPECT_TRUE(k.Emitter("fxImpactPuff").IsEmitting());
  // World position, since the contact point is given in world space while the emitter hangs below
  // the kart.
  Vector3 at = e.GetTransform().Position();
  EXPECT_NEAR(Vector3::Distance(at, P), 0, kEps);
  Vector3 f = e.GetTransform().Forward();
  EXPECT_NEAR(f.z, -1, kEps);
  // The world is not ticked, so the emitter is advanced by hand to let its burst produce
  // particles.
  e.Simulate(0.02f);
  EXPECT_GT(e.ParticleCount(), 0);
  // A zero relative velocity still plays, with some facing, and nothing breaks.
  k.fx->PlayCollisionParticles(P, {0, 0, 0});
  EXPECT_TRUE(e.IsEmitting());
}

TEST(KartEffects, BoostStartEventPlaysTheBurstOnce) {
  EffectsKart k;
  ParticleEmitter& e = k.Emitter("fxBoostStart");
  k.kart->boostStartEvent.Invoke();
  EXPECT_TRUE(e.IsEmitting());
  e.Simulate(0.02f);
  const int born = e.ParticleCount();
  // The whole burst is born within the first 0.02 s, so the count equals that of the first
  // configured burst. A rig without a burst would throw at this lookup.
  EXPECT_EQ(born, e.settings.bursts.at(0).count);
  e.Simulate(0.2f);
  EXPECT_FALSE(e.IsEmitting());  // one burst, not a loop
}

TEST(KartEffects, MissingKartOrEmittersAreSkipped) {
  kart_test::KartTestWorld w;
  ParticleEmitter& e = AddEmitter(w, "exhaust");
  engine::SceneObject& o = w.world.CreateObject("noKart");
  auto& fx = o.AddComponent<KartEffects>();
  // A real emitter is given here because the exhaust lights at zero boost on a kart: with no kart
  // to ask, it must stay off.
  fx.exhaustParticles.particles = {&e};
  fx.driftBoostParticles.push_back(nullptr);
  // Two kinds of gap are covered: no record at all, and a record without an emitter.
  fx.driftBoostParticles.push_back(std::make_unique<ConditionalParticle>());
  w.Flush();
  fx.OnFrame();
  EXPECT_FALSE(e.IsEmitting());
  fx.PlayBoostStartParticles();
  fx.PlayCollisionParticles({1, 2, 3}, {1, 0, 0});
  EXPECT_EQ(fx.TheKart(), nullptr);
}

TEST(KartEffects, AttachingTwiceAddsNothing) {
  EffectsKart k;
  const size_t listeners = k.kart->collisionEvent.ListenerCount();
  content::AttachKartEffects(*k.kart);
  // A second listener would play the impact burst twice for each collision, which the component
  // count alone would not reveal.
  EXPECT_EQ(k.kart->collisionEvent.ListenerCount(), listeners);
  std::vector<KartEffects*> all;
  k.kart->Object().GetComponents(all);
  EXPECT_EQ(all.size(), 1u);
}

// ---- the default kart driving ----

TEST(KartEffects, DrivenDriftLightsTheLevelsInTurnOnTheDriftSide) {
  EffectsKart k;
  // Taken before driving, since lighting an emitter moves it. The rig places the levels equally
  // far from the centre, so this value also serves for level 2 below.
  const float authoredX = k.Drift(1).GetTransform().LocalPosition().x;
  k.w.SimulateWith(2.0f, [&](int) { kart_test::Hold(*k.kart, 1); });
  EXPECT_TRUE(k.Emitter("fxExhaust").IsEmitting());
  bool sawLevel1 = false;
  // The duration is tuned to end on level 2. Changes to how fast drift levels are earned, or to
  // the run-up, show up in the count asserted below.
  k.w.SimulateWith(2.5f, [&](int) {
    kart_test::Hold(*k.kart, 1, 0, 1, true);
    // Level 1 is over by the end of the drift, so it has to be caught on the way.
    if (k.kart->boostCount == 1 && k.Drift(1).IsEmitting()) sawLevel1 = true;
  });
  // These three are conditions for the rest: without a drift to the positive side at level 2, the
  // checks on the emitters would mean nothing.
  ASSERT_TRUE(k.kart->drifting);
  ASSERT_EQ(k.kart->driftDir, 1);
  ASSERT_EQ(k.kart->boostCount, 2);
  EXPECT_TRUE(sawLevel1);
  EXPECT_FALSE(k.Drift(1).IsEmitting());
  EXPECT_TRUE(k.Drift(2).IsEmitting());
  EXPECT_FALSE(k.Drift(3).IsEmitting());
  EXPECT_NEAR(k.Drift(2).GetTransform().LocalPosition().x, std::fabs(authoredX), kEps);
  // Banked drift levels count as a ready boost too, so the exhaust changes over on this kart as it
  // does for a manual one.
  EXPECT_TRUE(k.Emitter("fxExhaustReady").IsEmitting());
  EXPECT_FALSE(k.Emitter("fxExhaust").IsEmitting());
  EXPECT_GT(k.Drift(2).ParticleCount(), 0);

  // Released: the levels pay out, the burst plays, the flames burn and the sparks stop.
  k.w.SimulateWith(0.1f, [&](int) { kart_test::Hold(*k.kart, 1); });
  EXPECT_GT(k.kart->boostReserve, 0);
  // Added together because particles from either emitter are enough to show that the burst played.
  EXPECT_GT(k.Emitter("fxBoostStart").ParticleCount() + k.Emitter("fxBoostStartPuff").ParticleCount(), 0);
  EXPECT_TRUE(k.Emitter("fxBoostJet").IsEmitting());
  for (int l = 1; l <= 3; ++l) EXPECT_FALSE(k.Drift(l).IsEmitting()) << l;
}
