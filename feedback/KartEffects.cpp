/*
 * Ties a kart's state to its particle emitters through small conditions that OnFrame polls.
 * OnCreate installs those conditions and captures the local poses of the drift boost emitters.
 * OnFrame then updates the three groups and, for automatic drift boosts only, the drift elements,
 * placing lit ones on the drift side. The two Play methods sit outside this loop and fire bursts
 * on call.
 */
#include "feedback/KartEffects.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Skidpan {

using engine::Quaternion;
using engine::Vector3;

void KartEffects::OnCreate() {
  theKart = GetComponent<Kart>();

  exhaustParticles.condition = [this] {
    const Kart* k = theKart.Get();
    return k && !k->IsBoostReady();
  };
  exhaustBoostReadyParticles.condition = [this] {
    const Kart* k = theKart.Get();
    return k && k->IsBoostReady();
  };
  boostParticles.condition = [this] {
    const Kart* k = theKart.Get();
    return k && k->boostReserve > 0;
  };

  const size_t n = driftBoostParticles.size();
  // Null elements keep placeholder entries, so index i means the same element in all three arrays.
  driftBoostStartPositions.assign(n, Vector3{});
  driftBoostStartRotations.assign(n, Quaternion::Identity());
  for (size_t i = 0; i < n; ++i) {
    ConditionalParticle* element = driftBoostParticles[i].get();
    if (!element) continue;
    if (engine::ParticleEmitter* e = element->particles.Get()) {
      driftBoostStartPositions[i] = e->GetTransform().LocalPosition();
      driftBoostStartRotations[i] = e->GetTransform().LocalRotation();
    }
    // Lit only while the kart's auto drift boost sits at this element's level.
    element->condition = [this, element] {
      // The index is searched anew on each call, so an element's level follows its place in the
      // vector: index 0 lights at boostCount 1, index 2 at boostCount 3.
      const Kart* k = theKart.Get();
      return k && k->boostType == KartBoostType::DriftAuto &&
             k->boostCount == FindDriftBoostParticleIndex(element) + 1;
    };
  }
}

void KartEffects::OnFrame() {
  Kart* k = theKart.Get();
  if (!k) return;

  exhaustParticles.Update();
  exhaustBoostReadyParticles.Update();
  boostParticles.Update();

  if (k->boostType != KartBoostType::DriftAuto) return;
  const float d = float(k->driftDir);
  for (size_t i = 0; i < driftBoostParticles.size(); ++i) {
    ConditionalParticle* element = driftBoostParticles[i].get();
    if (!element) continue;
    element->Update();
    engine::ParticleEmitter* e = element->particles.Get();
    // Poses captured at creation exist only for elements that were there then.
    if (!moveParticlesWithDrift || !e || i >= driftBoostStartPositions.size() || !element->condition()) continue;
    // Starting from the captured pose keeps the mirroring from building up over frames. fabs drops
    // the captured side, so d alone picks it: a captured x of -0.4 becomes 0.4 for d = 1 and -0.4
    // for d = -1.
    const Vector3 p = driftBoostStartPositions[i];
    const Quaternion q = driftBoostStartRotations[i];
    const Vector3 f = q * Vector3{0, 0, 1};
    const Vector3 u = q * Vector3{0, 1, 0};
    const Vector3 f2{std::fabs(f.x) * d, f.y, f.z};
    const Vector3 u2{std::fabs(u.x) * d, u.y, u.z};
    e->GetTransform().SetLocalPose({std::fabs(p.x) * d, p.y, p.z}, Quaternion::LookRotation(f2, u2));
  }
}

void KartEffects::PlayBoostStartParticles() {
  if (engine::ParticleEmitter* e = boostStartParticles.Get()) e->Play(true);
}

void KartEffects::PlayCollisionParticles(Vector3 pos, Vector3 dir) {
  engine::ParticleEmitter* e = collisionParticles.Get();
  if (!e) return;
  // The pose is set before Play so that the burst starts at the contact point.
  e->GetTransform().SetPosition(pos);
  e->GetTransform().SetRotation(Quaternion::LookRotation(dir.Normalized(), Vector3::Up()));
  e->Play(true);
}

int KartEffects::FindDriftBoostParticleIndex(const ConditionalParticle* particle) const {
  if (!particle) return -1;
  for (size_t i = 0; i < driftBoostParticles.size(); ++i)
    if (driftBoostParticles[i].get() == particle) return int(i);
  return -1;
}

}  // namespace Skidpan
