#include "content/kart_feedback/KartEffectsRig.h"

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "feedback/KartEffects.h"

namespace content {

using engine::Color;
using engine::ColorKey;
using engine::EmitterSettings;
using engine::ParticleBlend;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Poses on the default kart, in the visual holder's frame (the ground is at
// y = -0.72): the top of the exhaust stack on the right behind the seat, the
// middle of the rear bumper, and the back of the left rear tyre's contact
// patch (in the rotator's frame; KartEffects mirrors it to the drift side).
const Vector3 kPipeTop{0.44f, -0.07f, -0.98f};
const Vector3 kRearCentre{0.0f, -0.44f, -1.42f};
const Vector3 kRearTyre{-0.66f, -0.64f, -1.12f};

// A looping emitter that waits for KartEffects to switch it on. The kart's own
// trails (exhaust, flames, sparks) simulate in the emitter's space: at racing
// speed, world-space births would string out metres apart behind the kart.
EmitterSettings Looping(float rate) {
  EmitterSettings s;
  s.duration = 1.0f;
  s.looping = true;
  s.playOnStart = false;
  s.rateOverTime = rate;
  return s;
}

// One burst of count particles per Play.
EmitterSettings Burst(int count) {
  EmitterSettings s;
  s.duration = 0.1f;
  s.looping = false;
  s.playOnStart = false;
  s.rateOverTime = 0;
  s.bursts = {{0.0f, count}};
  return s;
}

// Fades alpha out over the last part of a particle's life.
std::vector<ColorKey> FadeOut(float holdUntil) {
  return {{0.0f, Color(1, 1, 1, 1)}, {holdUntil, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}};
}

engine::ParticleEmitter& AddEmitter(engine::Scene& scene, engine::Transform& parent, const char* name,
                                    Vector3 pos, Vector3 forward, EmitterSettings settings) {
  engine::SceneObject& o = scene.CreateObject(name, &parent);
  o.GetTransform().SetLocalPose(pos, Quaternion::LookRotation(forward.Normalized(), Vector3::Up()));
  return o.AddComponent<engine::ParticleEmitter>(std::move(settings));
}

}  // namespace

EmitterSettings KartExhaustSettings() {
  // Soft round puffs of pale grey, rising and swelling as they slow down.
  EmitterSettings s = Looping(12);
  s.lifetimeMin = 0.55f, s.lifetimeMax = 0.85f;
  s.speedMin = 0.8f, s.speedMax = 1.3f;
  s.sizeMin = 0.14f, s.sizeMax = 0.2f;
  s.sizeOverLifeStart = 1.0f, s.sizeOverLifeEnd = 2.6f;
  s.startColorA = Color::Hex(0xeeeef2, 0.85f);
  s.startColorB = Color::Hex(0xc9ccd3, 0.85f);
  s.colorOverLife = FadeOut(0.35f);
  s.gravity = {0, 0.8f, 0};
  s.drag = 2.0f;
  s.spinMin = -60, s.spinMax = 60;
  s.coneAngle = 14;
  s.radius = 0.03f;
  s.maxParticles = 24;
  s.lit = true;
  s.space = engine::SimulationSpace::Local;
  return s;
}

EmitterSettings KartExhaustReadySettings() {
  // A boost is banked: thicker, quicker puffs with a warm tint.
  EmitterSettings s = KartExhaustSettings();
  s.rateOverTime = 22;
  s.speedMin = 1.2f, s.speedMax = 1.9f;
  s.sizeMin = 0.18f, s.sizeMax = 0.26f;
  s.startColorA = Color::Hex(0xfff4e0, 0.9f);
  s.startColorB = Color::Hex(0xffd9a8, 0.9f);
  s.maxParticles = 40;
  return s;
}

EmitterSettings KartReadySparkSettings() {
  // Small hot pops over the stack while a boost is ready.
  EmitterSettings s = Looping(10);
  s.lifetimeMin = 0.18f, s.lifetimeMax = 0.3f;
  s.speedMin = 1.8f, s.speedMax = 3.0f;
  s.sizeMin = 0.06f, s.sizeMax = 0.09f;
  s.sizeOverLifeEnd = 0.3f;
  s.startColorA = Color::Hex(0xffe14d);
  s.startColorB = Color::Hex(0xff9a1f);
  s.colorOverLife = FadeOut(0.6f);
  s.gravity = {0, -4, 0};
  s.coneAngle = 25;
  s.radius = 0.02f;
  s.maxParticles = 16;
  s.blend = ParticleBlend::Additive;
  s.lit = false;
  s.space = engine::SimulationSpace::Local;
  return s;
}

EmitterSettings KartBoostFlameSettings() {
  // A short yellow-to-red flame out of the exhaust stack.
  EmitterSettings s = Looping(70);
  s.lifetimeMin = 0.14f, s.lifetimeMax = 0.22f;
  s.speedMin = 3.5f, s.speedMax = 5.0f;
  s.sizeMin = 0.2f, s.sizeMax = 0.28f;
  s.sizeOverLifeStart = 1.0f, s.sizeOverLifeEnd = 0.35f;
  s.startColorA = Color::Hex(0xfff3a0);
  s.startColorB = Color::Hex(0xffd23a);
  s.colorOverLife = {{0.0f, Color(1, 1, 1, 1)},
                     {0.45f, Color::Hex(0xff8a20)},
                     {1.0f, Color(0.9f, 0.15f, 0.05f, 0)}};
  s.coneAngle = 8;
  s.radius = 0.04f;
  s.maxParticles = 32;
  s.blend = ParticleBlend::Additive;
  s.lit = false;
  s.space = engine::SimulationSpace::Local;
  return s;
}

EmitterSettings KartBoostJetSettings() {
  // A wider blue-hearted jet from the rear bumper, the part a chase camera sees.
  EmitterSettings s = Looping(90);
  s.lifetimeMin = 0.2f, s.lifetimeMax = 0.3f;
  s.speedMin = 5.0f, s.speedMax = 7.0f;
  s.sizeMin = 0.26f, s.sizeMax = 0.34f;
  s.sizeOverLifeStart = 1.0f, s.sizeOverLifeEnd = 0.3f;
  s.startColorA = Color::Hex(0xfff6c8);
  s.startColorB = Color::Hex(0xbfe8ff);
  s.colorOverLife = {{0.0f, Color(1, 1, 1, 1)},
                     {0.3f, Color::Hex(0xffd23a)},
                     {0.7f, Color::Hex(0xff6a1a, 0.8f)},
                     {1.0f, Color(0.8f, 0.1f, 0.05f, 0)}};
  s.coneAngle = 6;
  s.radius = 0.1f;
  s.maxParticles = 48;
  s.blend = ParticleBlend::Additive;
  s.lit = false;
  s.space = engine::SimulationSpace::Local;
  return s;
}

EmitterSettings KartBoostStartSettings() {
  // A bright fan of sparks backwards when a boost kicks in.
  EmitterSettings s = Burst(26);
  s.lifetimeMin = 0.25f, s.lifetimeMax = 0.4f;
  s.speedMin = 6.0f, s.speedMax = 9.0f;
  s.sizeMin = 0.1f, s.sizeMax = 0.16f;
  s.sizeOverLifeEnd = 0.4f;
  s.startColorA = Color::Hex(0xffffff);
  s.startColorB = Color::Hex(0xffe14d);
  s.colorOverLife = FadeOut(0.5f);
  s.gravity = {0, -6, 0};
  s.drag = 1.5f;
  s.coneAngle = 32;
  s.radius = 0.15f;
  s.maxParticles = 30;
  s.blend = ParticleBlend::Additive;
  s.lit = false;
  s.space = engine::SimulationSpace::Local;
  return s;
}

EmitterSettings KartBoostStartPuffSettings() {
  // A ring of white puffs popping round the rear bumper.
  EmitterSettings s = Burst(10);
  s.lifetimeMin = 0.45f, s.lifetimeMax = 0.7f;
  s.speedMin = 2.0f, s.speedMax = 3.5f;
  s.sizeMin = 0.3f, s.sizeMax = 0.42f;
  s.sizeOverLifeStart = 0.8f, s.sizeOverLifeEnd = 2.0f;
  s.startColorA = Color::Hex(0xffffff, 0.8f);
  s.startColorB = Color::Hex(0xe4e7ee, 0.8f);
  s.colorOverLife = FadeOut(0.3f);
  s.drag = 4.0f;
  s.spinMin = -90, s.spinMax = 90;
  s.coneAngle = 60;
  s.radius = 0.25f;
  s.maxParticles = 12;
  s.lit = true;
  s.space = engine::SimulationSpace::Local;
  return s;
}

EmitterSettings KartDriftBoostSettings(int level) {
  // Sparks from the outside rear tyre, in the colour of the charged level;
  // each level sprays a little harder than the one before.
  static const Color kCore[3] = {Color::Hex(0xd8f2ff), Color::Hex(0xfff0b8), Color::Hex(0xffd8ff)};
  static const Color kEdge[3] = {Color::Hex(0x2f9bff), Color::Hex(0xff8c1a), Color::Hex(0xc04dff)};
  const int i = level <= 1 ? 0 : (level == 2 ? 1 : 2);
  EmitterSettings s = Looping(60.0f + 20.0f * float(i));
  s.lifetimeMin = 0.22f, s.lifetimeMax = 0.38f;
  s.speedMin = 3.5f + float(i), s.speedMax = 5.5f + float(i);
  s.sizeMin = 0.1f + 0.02f * float(i), s.sizeMax = 0.17f + 0.02f * float(i);
  s.sizeOverLifeEnd = 0.35f;
  s.startColorA = kCore[i];
  s.startColorB = kEdge[i];
  s.colorOverLife = {{0.0f, Color(1, 1, 1, 1)}, {0.5f, kEdge[i]}, {1.0f, kEdge[i].WithAlpha(0)}};
  s.gravity = {0, -7, 0};
  s.coneAngle = 26;
  s.radius = 0.06f;
  s.maxParticles = 48;
  s.blend = ParticleBlend::Additive;
  s.lit = false;
  s.space = engine::SimulationSpace::Local;
  return s;
}

EmitterSettings KartImpactSettings() {
  // White-hot sparks thrown along the relative velocity of the hit.
  EmitterSettings s = Burst(20);
  s.lifetimeMin = 0.25f, s.lifetimeMax = 0.45f;
  s.speedMin = 3.0f, s.speedMax = 6.5f;
  s.sizeMin = 0.08f, s.sizeMax = 0.14f;
  s.sizeOverLifeEnd = 0.3f;
  s.startColorA = Color::Hex(0xffffff);
  s.startColorB = Color::Hex(0xffc83a);
  s.colorOverLife = {{0.0f, Color(1, 1, 1, 1)}, {0.6f, Color::Hex(0xff8a20)}, {1.0f, Color(1, 0.4f, 0.1f, 0)}};
  s.gravity = {0, -9, 0};
  s.coneAngle = 55;
  s.radius = 0.05f;
  s.maxParticles = 24;
  s.blend = ParticleBlend::Additive;
  s.lit = false;
  return s;
}

EmitterSettings KartImpactPuffSettings() {
  // A small grey puff where the kart struck.
  EmitterSettings s = Burst(6);
  s.lifetimeMin = 0.4f, s.lifetimeMax = 0.6f;
  s.speedMin = 0.6f, s.speedMax = 1.2f;
  s.sizeMin = 0.25f, s.sizeMax = 0.35f;
  s.sizeOverLifeStart = 0.7f, s.sizeOverLifeEnd = 1.8f;
  s.startColorA = Color::Hex(0xd6d8dd, 0.8f);
  s.startColorB = Color::Hex(0xb7bac2, 0.8f);
  s.colorOverLife = FadeOut(0.3f);
  s.gravity = {0, 0.5f, 0};
  s.drag = 2.5f;
  s.coneAngle = 70;
  s.radius = 0.15f;
  s.maxParticles = 8;
  s.lit = true;
  return s;
}

void AttachKartEffects(Skidpan::Kart& kart) {
  engine::SceneObject& root = kart.Object();
  if (root.GetComponent<Skidpan::KartEffects>()) return;
  engine::Scene& scene = kart.GetScene();
  engine::Transform& body = kart.visualHolder ? *kart.visualHolder.Get() : root.GetTransform();
  engine::Transform& chassis = kart.rotator ? *kart.rotator.Get() : root.GetTransform();

  // Added before its emitters, so its frame step switches them before they simulate.
  auto& fx = root.AddComponent<Skidpan::KartEffects>();

  const Vector3 upBack{0, 1, -0.55f};
  fx.exhaustParticles.particles = {&AddEmitter(scene, body, "fxExhaust", kPipeTop, upBack, KartExhaustSettings())};
  fx.exhaustBoostReadyParticles.particles = {
      &AddEmitter(scene, body, "fxExhaustReady", kPipeTop, upBack, KartExhaustReadySettings()),
      &AddEmitter(scene, body, "fxReadySparks", kPipeTop, {0, 1, -0.3f}, KartReadySparkSettings())};
  fx.boostParticles.particles = {
      &AddEmitter(scene, body, "fxBoostFlame", kPipeTop, {0, 0.45f, -1}, KartBoostFlameSettings()),
      &AddEmitter(scene, body, "fxBoostJet", kRearCentre, {0, 0.08f, -1}, KartBoostJetSettings())};

  auto& start = AddEmitter(scene, body, "fxBoostStart", kRearCentre, {0, 0.15f, -1}, KartBoostStartSettings());
  AddEmitter(scene, start.GetTransform(), "fxBoostStartPuff", {}, {0, 0, 1}, KartBoostStartPuffSettings());
  fx.boostStartParticles = &start;

  // Authored on the left, spraying back, out and up; mirrored to the drift side.
  for (int level = 1; level <= 3; ++level) {
    std::string name = "fxDriftBoost" + std::to_string(level);
    auto& e = AddEmitter(scene, chassis, name.c_str(), kRearTyre, {-0.55f, 0.45f, -1}, KartDriftBoostSettings(level));
    fx.driftBoostParticles.push_back(std::make_unique<Skidpan::ConditionalParticle>(&e));
  }

  auto& impact = AddEmitter(scene, root.GetTransform(), "fxImpact", {}, {0, 0, 1}, KartImpactSettings());
  AddEmitter(scene, impact.GetTransform(), "fxImpactPuff", {}, {0, 0, 1}, KartImpactPuffSettings());
  fx.collisionParticles = &impact;

  // The bursts come from the kart's events; a destroyed component reads as null.
  engine::Ref<Skidpan::KartEffects> ref = &fx;
  kart.boostStartEvent.AddListener([ref] {
    if (auto* f = ref.Get()) f->PlayBoostStartParticles();
  });
  kart.collisionEvent.AddListener([ref](Vector3 pos, Vector3 vel) {
    if (auto* f = ref.Get()) f->PlayCollisionParticles(pos, vel);
  });
}

}  // namespace content
