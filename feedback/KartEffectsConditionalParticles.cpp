/*
 * Both records pass their emitters to SwitchEmitter, which acts only when the condition and the
 * emitter's state disagree.
 */
#include "feedback/KartEffectsConditionalParticles.h"

namespace Skidpan {

void SwitchEmitter(engine::ParticleEmitter* emitter, const ParticleCondition& condition) {
  if (!emitter) return;
  // An empty condition counts as off; calling an empty std::function would throw.
  bool on = condition && condition();
  if (on && !emitter->IsEmitting()) {
    emitter->Play(true);
  } else if (!on && emitter->IsEmitting()) {
    emitter->Stop(true, false);
  }
}

void ConditionalParticle::Update() { SwitchEmitter(particles.Get(), condition); }

void ConditionalParticles::Update() {
  for (const auto& p : particles) SwitchEmitter(p.Get(), condition);
}

}  // namespace Skidpan
