#pragma once
// Two small records that switch particle emitters on and off from a yes/no
// condition, once a frame: ConditionalParticle drives one emitter,
// ConditionalParticles a group. A missing emitter is skipped; the condition
// starts as always false.
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/render/ParticleEmitter.h"

namespace Skidpan {

using ParticleCondition = std::function<bool()>;

struct ConditionalParticle {
  ConditionalParticle() = default;
  explicit ConditionalParticle(engine::Ref<engine::ParticleEmitter> part) : particles(part) {}

  ParticleCondition condition = [] { return false; };
  engine::Ref<engine::ParticleEmitter> particles;

  // Starts the emitter (children included) when the condition holds and it is
  // not emitting; stops it (live particles finish) when the condition fails.
  void Update();
};

struct ConditionalParticles {
  ConditionalParticles() = default;
  explicit ConditionalParticles(std::vector<engine::Ref<engine::ParticleEmitter>> parts)
      : particles(std::move(parts)) {}

  ParticleCondition condition = [] { return false; };
  std::vector<engine::Ref<engine::ParticleEmitter>> particles;

  // As ConditionalParticle::Update for each emitter in order, the condition
  // evaluated anew for each.
  void Update();
};

// One emitter's switch: the shared rule of both records.
void SwitchEmitter(engine::ParticleEmitter* emitter, const ParticleCondition& condition);

}  // namespace Skidpan
