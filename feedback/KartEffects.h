#pragma once
// KartEffects: switches a kart's particle emitters from its state every frame
// (exhaust while no boost is ready, another exhaust while one is ready, boost
// flames while reserve remains, one drift boost emitter per charged level
// mirrored to the drift side) and plays the boost start and impact bursts when
// the scene's event listeners call it. Depends on kart/ and engine/render's
// ParticleEmitter. It builds no emitters and listens to no event itself: the
// emitters, their poses and the wiring are scene data (content/kart_feedback).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleEmitter.h"
#include "feedback/KartEffectsConditionalParticles.h"
#include "kart/Kart.h"

namespace Skidpan {

class KartEffects : public engine::Component {
 public:
  ConditionalParticles exhaustParticles;            // while no boost is ready
  ConditionalParticles exhaustBoostReadyParticles;  // while a boost is ready
  ConditionalParticles boostParticles;              // while boost reserve remains
  engine::Ref<engine::ParticleEmitter> boostStartParticles;
  // One emitter per drift boost level, in level order; an element may be null.
  std::vector<std::unique_ptr<ConditionalParticle>> driftBoostParticles;
  bool moveParticlesWithDrift = true;
  engine::Ref<engine::ParticleEmitter> collisionParticles;

  // Listener for the kart's boost start: one burst, if there is an emitter.
  void PlayBoostStartParticles();
  // Listener for the kart's impacts (contact point, relative velocity): the
  // burst plays at pos facing along dir.
  void PlayCollisionParticles(engine::Vector3 pos, engine::Vector3 dir);
  // Index of that very record in driftBoostParticles; -1 when null or absent.
  int FindDriftBoostParticleIndex(const ConditionalParticle* particle) const;

  void OnCreate() override;
  void OnFrame() override;

  Kart* TheKart() const { return theKart.Get(); }

 private:
  engine::Ref<Kart> theKart;
  std::vector<engine::Vector3> driftBoostStartPositions;
  std::vector<engine::Quaternion> driftBoostStartRotations;
};

}  // namespace Skidpan
