/*
 * Computes the item sounds and fills in the particle settings in code, and moves or removes
 * objects through two small components. GetItemClips runs the synth helpers once and then hands
 * out the same clips, while the settings functions share no state and return a fresh
 * EmitterSettings by value. One-shot effects start from Burst, which leaves playOnStart off, so
 * the emitter's owner has to start them; trails loop and start by themselves. The components read
 * public fields, so set these before OnStart runs.
 */
#include "content/items/ItemEffects.h"

#include <cmath>
#include <cstring>

#include "engine/audio/Synth.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace content::items {

using engine::Color;
using engine::ColorKey;
using engine::EmitterSettings;
namespace synth = engine::synth;

namespace {

synth::Samples Pickup() {
  // Three quick rising notes over a soft shimmer.
  synth::Samples s = synth::Silence(0.42f);
  // The loop and its size of 3 go with this array; change them together.
  const float notes[] = {880.0f, 1174.7f, 1568.0f};
  for (int i = 0; i < 3; ++i) {
    synth::Samples n = synth::Tone(synth::Wave::Triangle, notes[i], 0.22f, 0.8f);
    synth::Samples o = synth::Tone(synth::Wave::Sine, notes[i] * 2.0f, 0.22f, 0.25f);
    n = synth::Mix(n, o);
    synth::Decay(n, 0.06f);
    synth::FadeEdges(n, 0.003f);
    // Notes start at 0, 0.07 and 0.14 s and last 0.22 s, so the last ends at 0.36 s, inside the
    // 0.42 s buffer. A wider step or more notes need a longer buffer.
    synth::MixAt(s, n, 0.07f * float(i));
  }
  synth::Normalize(s, 0.7f);
  synth::FadeEdges(s, 0.004f);
  return s;
}

// Layers noise, darkened by a falling low-pass, over a sine that drops in pitch. The big version
// is longer, starts lower, decays more slowly and mixes in more of the sine.
synth::Samples Boom(bool big) {
  float len = big ? 1.3f : 0.8f;
  synth::Samples noise = synth::Noise(len, big ? 77 : 41);
  synth::LowPassSweep(noise, big ? 2400.0f : 5200.0f, big ? 160.0f : 300.0f);
  synth::Decay(noise, big ? 0.28f : 0.14f);
  synth::Samples thump = synth::Sweep(synth::Wave::Sine, big ? 90.0f : 150.0f, big ? 38.0f : 60.0f, len, 1.0f);
  synth::Decay(thump, big ? 0.22f : 0.1f);
  synth::Samples s = synth::Mix(noise, thump, big ? 1.2f : 0.7f);
  synth::Drive(s, big ? 2.0f : 1.6f);
  // Levelled after the drive, since that changes the peak; the fade comes last so the clip's ends
  // do not click.
  synth::Normalize(s, 0.85f);
  synth::FadeEdges(s, 0.004f);
  return s;
}

// The partials stand at 2090 / 1320, about 1.58, which is no whole-number ratio, so they ring like
// metal rather than as one musical note.
synth::Samples Ping() {
  synth::Samples s = synth::Mix(synth::Tone(synth::Wave::Sine, 1320.0f, 0.18f, 0.7f),
                                synth::Tone(synth::Wave::Sine, 2090.0f, 0.18f, 0.3f));
  synth::Decay(s, 0.04f);
  synth::Normalize(s, 0.5f);
  synth::FadeEdges(s, 0.002f);
  return s;
}

// White keys leave the start colour alone and only alpha changes: with 0.6, a particle stays at
// full strength for 60% of its life, then fades to nothing. Keep holdUntil between 0 and 1 so the
// keys stay in order.
std::vector<ColorKey> FadeOut(float holdUntil) {
  return {{0.0f, Color(1, 1, 1, 1)}, {holdUntil, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}};
}

EmitterSettings Burst(int count, float duration) {
  EmitterSettings s;
  s.duration = duration;
  s.looping = false;
  s.playOnStart = false;
  // With no steady rate, the single burst at time 0 is the sole source of particles, so `count` is
  // the total per play.
  s.rateOverTime = 0;
  s.bursts = {{0.0f, count}};
  return s;
}

}  // namespace

// The local static is built on the first call, which bears the cost of the synthesis; the returned
// reference stays valid until the process exits.
const ItemClips& GetItemClips() {
  static const ItemClips clips = [] {
    ItemClips c;
    c.pickup = synth::MakeClip("item pickup", Pickup());
    c.rocketBoom = synth::MakeClip("rocket explosion", Boom(false));
    c.bombBoom = synth::MakeClip("bomb explosion", Boom(true));
    c.bounce = synth::MakeClip("projectile bounce", Ping());
    return c;
  }();
  return clips;
}

// Sets what the trails share, then lets the model's branch override it. A name other than "rocket"
// or "bomb" gets the streak, the one branch that uses `colour`. `model` goes to strcmp, so it must
// not be null.
EmitterSettings TrailSettings(const char* model, Color colour) {
  EmitterSettings s;
  s.looping = true;
  s.playOnStart = true;
  s.duration = 1;
  s.shape = engine::EmitterShape::Sphere;
  s.radius = 0.12f;
  s.speedMin = 0.2f, s.speedMax = 0.8f;
  s.colorOverLife = FadeOut(0.3f);
  // In world space, particles stay where they were emitted while the projectile moves on, which is
  // what draws the trail.
  s.space = engine::SimulationSpace::World;
  if (std::strcmp(model, "rocket") == 0) {
    // A short hot flame that thins to pale smoke, so it does not hide the road.
    s.rateOverTime = 60;
    s.lifetimeMin = 0.22f, s.lifetimeMax = 0.38f;
    s.sizeMin = 0.22f, s.sizeMax = 0.3f;
    s.sizeOverLifeStart = 1.0f, s.sizeOverLifeEnd = 1.8f;
    s.startColorA = Color::Hex(0xfff1b0, 0.95f);
    s.startColorB = Color::Hex(0xffb347, 0.95f);
    s.colorOverLife = {{0.0f, Color(1, 1, 1, 1)}, {0.3f, Color(1, 0.8f, 0.6f, 0.7f)}, {1.0f, Color(1, 1, 1, 0)}};
    s.gravity = {0, 0.6f, 0};
    s.blend = engine::ParticleBlend::Additive;
    s.lit = false;
  } else if (std::strcmp(model, "bomb") == 0) {
    // Sparks from the fuse.
    s.rateOverTime = 30;
    s.lifetimeMin = 0.2f, s.lifetimeMax = 0.35f;
    s.sizeMin = 0.1f, s.sizeMax = 0.16f;
    s.speedMin = 1.0f, s.speedMax = 2.5f;
    s.startColorA = Color::Hex(0xfff2a8);
    s.startColorB = Color::Hex(0xffa63d);
    s.gravity = {0, -4, 0};
    s.blend = engine::ParticleBlend::Additive;
    s.lit = false;
  } else {
    // A glowing streak in the kind's colour.
    s.rateOverTime = 50;
    s.lifetimeMin = 0.25f, s.lifetimeMax = 0.4f;
    s.sizeMin = 0.3f, s.sizeMax = 0.4f;
    s.sizeOverLifeStart = 1.0f, s.sizeOverLifeEnd = 0.2f;
    s.startColorA = colour.WithAlpha(0.9f);
    s.startColorB = Color::Hex(0xe9fbff, 0.9f);
    s.blend = engine::ParticleBlend::Additive;
    s.lit = false;
  }
  return s;
}

EmitterSettings PickupSettings() {
  // Confetti in the box's colours flying out and falling.
  EmitterSettings s = Burst(36, 0.1f);
  s.shape = engine::EmitterShape::Sphere;
  s.radius = 0.6f;
  s.lifetimeMin = 0.5f, s.lifetimeMax = 0.9f;
  s.speedMin = 3, s.speedMax = 6;
  s.sizeMin = 0.16f, s.sizeMax = 0.26f;
  s.startColorA = Color::Hex(0xffd23f);
  s.startColorB = Color::Hex(0x4cc9f0);
  s.colorOverLife = FadeOut(0.6f);
  s.gravity = {0, -9, 0};
  s.drag = 1.5f;
  s.spinMin = -200, s.spinMax = 200;
  s.lit = false;
  return s;
}

// Fire pushes out fast, is braked by drag and drifts up, as its gravity is positive. maxParticles
// stays above the larger burst of 70, so raise both together.
EmitterSettings ExplosionFireSettings(bool bomb) {
  EmitterSettings s = Burst(bomb ? 70 : 45, 0.1f);
  s.shape = engine::EmitterShape::Sphere;
  s.radius = bomb ? 0.8f : 0.5f;
  s.lifetimeMin = 0.3f, s.lifetimeMax = bomb ? 0.75f : 0.55f;
  s.speedMin = bomb ? 4 : 3, s.speedMax = bomb ? 11 : 8;
  s.sizeMin = bomb ? 0.9f : 0.6f, s.sizeMax = bomb ? 1.6f : 1.1f;
  s.sizeOverLifeStart = 0.6f, s.sizeOverLifeEnd = 1.8f;
  s.startColorA = Color::Hex(0xfff0a0);
  s.startColorB = Color::Hex(bomb ? 0xff5a1f : 0xff8a2a);
  s.colorOverLife = {{0.0f, Color(1, 1, 1, 1)}, {0.4f, Color(1, 0.6f, 0.3f, 0.9f)}, {1.0f, Color(0.5f, 0.2f, 0.1f, 0)}};
  s.drag = 3;
  s.gravity = {0, 2, 0};
  s.blend = engine::ParticleBlend::Additive;
  s.lit = false;
  s.maxParticles = 120;
  return s;
}

EmitterSettings ExplosionSmokeSettings(bool bomb) {
  EmitterSettings s = Burst(bomb ? 40 : 24, 0.1f);
  s.shape = engine::EmitterShape::Sphere;
  s.radius = bomb ? 1.0f : 0.6f;
  // Even the shortest smoke, 0.9 s, outlives the longest fire, 0.75 s, so smoke is left once the
  // flames are gone. The longest, 1.8 s, still fits in DestroyAfter's default of 2 s.
  s.lifetimeMin = 0.9f, s.lifetimeMax = bomb ? 1.8f : 1.3f;
  s.speedMin = 1, s.speedMax = bomb ? 5 : 3.5f;
  s.sizeMin = bomb ? 1.2f : 0.8f, s.sizeMax = bomb ? 2.0f : 1.4f;
  s.sizeOverLifeStart = 0.7f, s.sizeOverLifeEnd = 2.4f;
  s.startColorA = Color::Hex(bomb ? 0x3a3a40 : 0x5c5a58, 0.85f);
  s.startColorB = Color::Hex(bomb ? 0x55555c : 0x8a8580, 0.85f);
  s.colorOverLife = FadeOut(0.3f);
  s.drag = 2;
  s.gravity = {0, 1.5f, 0};
  s.spinMin = -40, s.spinMax = 40;
  s.maxParticles = 80;
  return s;
}

// The bob is measured from this position, so place the object before it starts; a local position
// set later is overwritten on the next frame.
void SpinAndBob::OnStart() { home_ = GetTransform().LocalPosition(); }

void SpinAndBob::OnFrame() {
  float dt = GetTime().deltaTime;
  t_ += dt;
  engine::Transform& t = GetTransform();
  t.RotateWorld(engine::Quaternion::AngleAxis(degreesPerSecond * dt, engine::Vector3::Up()));
  // Computed from home_ rather than added to the last position, so no drift builds up. At 1.6
  // cycles per second a cycle takes 0.625 s, with the top, +0.15 m, at about 0.156 s.
  t.SetLocalPosition(home_ + engine::Vector3{0, bobHeight * std::sin(t_ * bobRate * 2.0f * engine::kPi), 0});
}

void DestroyAfter::OnStart() {
  engine::World* w = &GetWorld();
  engine::SceneObject* o = &Object();
  // `seconds` is read once, here; changing it afterwards does not move the deadline.
  CallLater(seconds, [w, o] { w->Destroy(*o); });
}

}  // namespace content::items
