/*
 * Simulates one emitter's particles on the CPU, in an unordered vector capped by the settings.
 * Each frame Simulate ages, removes and moves the live particles, then adds the step's bursts and
 * steady births through Birth, and last records the emitter position and bounding box. Play and
 * Stop set the flags and cycle clock that the next step reads, while Emit adds particles at once.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

void ParticleEmitter::OnCreate() {
  // Each emitter draws its own sequence, seeded from the world's presentation
  // stream (particles never shift the simulation's random numbers).
  random_.Seed(uint64_t(GetWorld().presentationRandom.NextU32()) * 2654435761ull + 17);
  particles_.reserve(size_t(std::max(0, settings.maxParticles)));
}

void ParticleEmitter::OnStart() {
  if (!commanded_ && settings.playOnStart) PlaySelf();
}

void ParticleEmitter::OnFrame() { Simulate(GetTime().deltaTime); }

// Restarts the cycle without touching live particles. Forgetting the last position keeps the first
// births from being strung out between an old position and the present one.
void ParticleEmitter::PlaySelf() {
  commanded_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  emitCarry_ = 0;
  hasLastPosition_ = false;
}

void ParticleEmitter::StopSelf(bool clear) {
  commanded_ = true;
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleEmitter::Play(bool withChildren) {
  if (!withChildren) return PlaySelf();
  std::vector<ParticleEmitter*> all;
  Object().GetComponentsInChildren<ParticleEmitter>(all, true);
  for (auto* e : all) e->PlaySelf();
}

void ParticleEmitter::Stop(bool withChildren, bool clear) {
  if (!withChildren) return StopSelf(clear);
  std::vector<ParticleEmitter*> all;
  Object().GetComponentsInChildren<ParticleEmitter>(all, true);
  for (auto* e : all) e->StopSelf(clear);
}

// Age 0 and path fraction 1 put these births at the emitter's present position. A count of zero or
// less adds nothing.
void ParticleEmitter::Emit(int count) {
  for (int i = 0; i < count; ++i) Birth(0, 1);
}

// Walks keys in ascending t and holds the end colours outside them. With keys at 0.2 and 0.6, a
// particle at 0.4 of its life gets an even mix of the two.
Color ParticleEmitter::ColorAt(const Particle& p) const {
  const auto& keys = settings.colorOverLife;
  if (keys.empty()) return p.color;
  float t = p.lifetime > 0 ? math::Clamp01(p.age / p.lifetime) : 1.0f;
  if (t <= keys.front().t) return p.color * keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].t) {
      float span = keys[i].t - keys[i - 1].t;
      float f = span > 0 ? (t - keys[i - 1].t) / span : 1.0f;
      return p.color * Color::Lerp(keys[i - 1].color, keys[i].color, f);
    }
  return p.color * keys.back().color;
}

float ParticleEmitter::SizeAt(const Particle& p) const {
  float t = p.lifetime > 0 ? math::Clamp01(p.age / p.lifetime) : 1.0f;
  return p.size * math::LerpUnclamped(settings.sizeOverLifeStart, settings.sizeOverLifeEnd, t);
}

// Adds one particle that has already lived preAge seconds, born at fraction along (0..1) of the
// emitter's path over this step. The order of the random draws is part of the repeatable sequence:
// adding or moving one changes the particles after it.
void ParticleEmitter::Birth(float preAge, float along) {
  if (int(particles_.size()) >= settings.maxParticles) return;
  const EmitterSettings& s = settings;
  Vector3 dir{0, 0, 1};
  Vector3 offset{};
  switch (s.shape) {
    case EmitterShape::Point:
      break;
    case EmitterShape::Sphere: {
      // A uniform z with a uniform angle spreads directions evenly over the sphere, with no
      // crowding at the poles.
      float z = random_.Range(-1.0f, 1.0f), a = random_.Range(0.0f, 2 * kPi);
      float r = std::sqrt(std::max(0.0f, 1 - z * z));
      dir = {r * std::cos(a), r * std::sin(a), z};
      // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a draw
      // of 0.125 lands at half the radius.
      offset = dir * (s.radius * std::cbrt(random_.Value()));
      break;
    }
    case EmitterShape::Cone: {
      float cosMax = std::cos(std::clamp(s.coneAngle, 0.0f, 180.0f) * kDeg2Rad);
      // Drawing the cosine rather than the angle spreads directions evenly over the cone's cap.
      float c = random_.Range(cosMax, 1.0f), a = random_.Range(0.0f, 2 * kPi);
      float sn = std::sqrt(std::max(0.0f, 1 - c * c));
      dir = {sn * std::cos(a), sn * std::sin(a), c};
      // Area grows with the square of the radius, so a draw of 0.25 lands at half the radius of
      // the base disc.
      float rr = s.radius * std::sqrt(random_.Value());
      float b = random_.Range(0.0f, 2 * kPi);
      offset = {rr * std::cos(b), rr * std::sin(b), 0};
      break;
    }
  }
  Particle p{};
  float speed = random_.Range(s.speedMin, s.speedMax);
  p.lifetime = std::max(0.001f, random_.Range(s.lifetimeMin, s.lifetimeMax));
  p.size = random_.Range(s.sizeMin, s.sizeMax);
  p.rotationDeg = random_.Range(0.0f, 360.0f);
  p.spinDeg = random_.Range(s.spinMin, s.spinMax);
  p.color = Color::Lerp(s.startColorA, s.startColorB, random_.Value());
  p.age = preAge;
  if (s.space == SimulationSpace::Local) {
    p.position = offset + dir * (speed * preAge);
    p.velocity = dir * speed;
  } else {
    const Transform& t = GetTransform();
    Vector3 here = t.Position();
    // If the emitter moved from x = 0 to x = 4 in this step, a birth with along 0.25 starts at x =
    // 1, so a fast emitter leaves a trail and not clumps.
    Vector3 origin = hasLastPosition_ ? Vector3::LerpUnclamped(lastPosition_, here, along) : here;
    p.velocity = t.TransformDirection(dir) * speed;
    p.position = origin + t.TransformDirection(offset) + p.velocity * preAge;
  }
  particles_.push_back(p);
}

void ParticleEmitter::Simulate(float dt) {
  if (dt < 0) dt = 0;
  const EmitterSettings& s = settings;
  Vector3 gravity = s.gravity;
  // Local particles move in the emitter's frame, so world gravity is turned into that frame at
  // each step.
  if (s.space == SimulationSpace::Local) gravity = GetTransform().InverseTransformDirection(gravity);
  // Clamped so that a long step stops a particle instead of reversing it: drag 4 with dt 0.5 would
  // give -1.
  float keep = std::max(0.0f, 1.0f - s.drag * dt);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so the moved one is still stepped in this
      // pass.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotationDeg += p.spinDeg * dt;
    ++i;
  }

  if (emitting_ && dt > 0) {
    float prev = cycleTime_;
    float now = prev + dt;
    float duration = std::max(0.001f, s.duration);
    // The window includes its start but not its end, so a burst at 0.5 fires once across the steps
    // 0.4 to 0.5 and 0.5 to 0.6.
    auto fireBursts = [&](float from, float to) {
      for (const auto& b : s.bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
    };
    fireBursts(prev == 0 ? -1.0f : prev, std::min(now, duration));
    int n = 0;
    // The fraction carries over: at 10 per second and steps of 0.016 s, the seventh step reaches
    // 1.12, births one and keeps 0.12.
    emitCarry_ += std::max(0.0f, s.rateOverTime) * dt;
    n = int(emitCarry_);
    emitCarry_ -= float(n);
    for (int i = 0; i < n; ++i) {
      // Four births get along 0.25, 0.5, 0.75 and 1, with ages from 0.75 dt down to 0. The ageing
      // loop has already run, so preAge supplies their part of this step.
      float along = float(i + 1) / float(n);
      Birth((1 - along) * dt, along);
    }
    if (now >= duration) {
      if (s.looping) {
        // A 5 s cycle that reaches 5.2 carries on at 0.2, and the new cycle's bursts before 0.2
        // fire in this same step.
        now = std::fmod(now - duration, duration);
        fireBursts(-1.0f, now);
      } else {
        emitting_ = false;
      }
    }
    cycleTime_ = now;
  }
  // Stored after the births, which need the previous step's position.
  lastPosition_ = GetTransform().Position();
  hasLastPosition_ = true;

  if (particles_.empty()) {
    bounds_ = {};
    return;
  }
  Vector3 mn = particles_[0].position, mx = mn;
  float biggest = 0;
  for (const Particle& p : particles_) {
    mn = Vector3::Min(mn, p.position);
    mx = Vector3::Max(mx, p.position);
    biggest = std::max(biggest, p.size);
  }
  // A turned quad's corner lies 0.707 of its side from the centre, so 0.75 covers any rotation.
  // Size over life is linear, so its larger end is the limit.
  float grow = biggest * std::max(std::fabs(s.sizeOverLifeStart), std::fabs(s.sizeOverLifeEnd)) * 0.75f;
  bounds_ = Bounds::FromMinMax(mn - Vector3(grow, grow, grow), mx + Vector3(grow, grow, grow));
}

}  // namespace engine
