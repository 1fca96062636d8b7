#pragma once
// Particle emitters: a component that emits particles over time and in bursts,
// moves them (start speed, gravity, drag) in world or local space, fades their
// colour and size over their life and keeps at most `maxParticles`. The
// renderer draws them as camera-facing soft quads. Simulation runs in the frame
// step on game time, so it pauses with the game and runs headless too (tests
// read the live count without a GPU). Random numbers come from the world's
// presentation stream, so a run repeats exactly and the simulation's stream is untouched.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class SimulationSpace : uint8_t { World, Local };
enum class EmitterShape : uint8_t { Point, Sphere, Cone };
enum class ParticleBlend : uint8_t { Alpha, Additive };

struct ParticleBurst {
  float time = 0;  // s after the start of each cycle
  int count = 10;
};

struct ColorKey {
  float t = 0;  // 0..1 of a particle's life
  Color color;
};

struct EmitterSettings {
  float duration = 5.0f;       // s per cycle
  bool looping = true;         // start a new cycle at the end of one; else stop emitting
  bool playOnStart = true;     // emit from the start step
  float rateOverTime = 10.0f;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;

  float lifetimeMin = 1.0f, lifetimeMax = 1.0f;  // s
  float speedMin = 1.0f, speedMax = 1.0f;        // m/s along the shape's direction
  float sizeMin = 0.5f, sizeMax = 0.5f;          // m, quad side
  Color startColorA = Color::White();            // each particle picks between A and B
  Color startColorB = Color::White();
  std::vector<ColorKey> colorOverLife;   // multiplies the start colour; empty: constant
  float sizeOverLifeStart = 1.0f;        // size multiplier at birth ...
  float sizeOverLifeEnd = 1.0f;          // ... and at death, linear between
  Vector3 gravity{0, 0, 0};              // m/s^2, world space
  float drag = 0.0f;                     // 1/s: velocity lost per second, as a fraction
  float spinMin = 0.0f, spinMax = 0.0f;  // degrees per second about the view axis

  EmitterShape shape = EmitterShape::Cone;
  float coneAngle = 20.0f;  // degrees from the emitter's forward (+z)
  float radius = 0.1f;      // m: births are spread over this radius
  SimulationSpace space = SimulationSpace::World;
  int maxParticles = 200;  // live particles at most; births beyond it are skipped

  ParticleBlend blend = ParticleBlend::Alpha;
  bool lit = true;  // shaded by sun and ambient (smoke); unlit glows (flames)
};

struct Particle {
  Vector3 position;  // world, or local to the emitter in local space
  Vector3 velocity;
  float age;
  float lifetime;
  float size;
  float rotationDeg;
  float spinDeg;
  Color color;
};

class ParticleEmitter : public Component {
 public:
  ParticleEmitter() = default;
  explicit ParticleEmitter(EmitterSettings s) : settings(std::move(s)) {}

  EmitterSettings settings;

  // Starts emitting from the start of a cycle (children's emitters too).
  void Play(bool withChildren = true);
  // Stops emitting; live particles finish their lives unless clear is true.
  void Stop(bool withChildren = true, bool clear = false);
  bool IsEmitting() const { return emitting_; }
  // Emitting, or particles still alive.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  // Births count particles now (a burst), within the cap.
  void Emit(int count);
  void Clear() { particles_.clear(); }

  int ParticleCount() const { return int(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Box around the live particles' centres, grown by the largest size, as of
  // the last step (world space, or local in local space). Used for culling.
  const Bounds& ParticleBounds() const { return bounds_; }
  // A particle's colour and size at its age.
  Color ColorAt(const Particle& p) const;
  float SizeAt(const Particle& p) const;

  // One step of dt seconds: ages and moves particles, then emits.
  void Simulate(float dt);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void Birth(float preAge, float along);
  void PlaySelf();
  void StopSelf(bool clear);
  std::vector<Particle> particles_;
  Random random_{1};
  bool emitting_ = false;
  bool commanded_ = false;  // Play or Stop was called: the start step leaves it be
  float cycleTime_ = 0;
  float emitCarry_ = 0;
  Vector3 lastPosition_{};  // emitter position at the previous step, for spreading births
  bool hasLastPosition_ = false;
  Bounds bounds_{};
};

}  // namespace engine
