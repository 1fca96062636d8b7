// The kart's contact and trigger reactions: impact events, the wall reaction
// (drift loss, yaw kick away from the wall, drag), hazards and boost pads. The
// physics solver resolves the collision itself; these reactions add to it.
#include <cmath>

#include "engine/core/SceneObject.h"
#include "kart/F.h"
#include "kart/Kart.h"

namespace Skidpan {

using engine::Vector3;

// Chooses the up vector for the wall test: the kart's own up, which tilts with it, or the current
// gravity direction, which does not follow the body.
WallCollisionProps Kart::PropsFor(const engine::ContactPoint& c) const {
  Vector3 up = localUpWallDotComparison ? upDir : currentGravityDir;
  return WallCollisionProps(c, up, wallCollisionProps.wallDotLimit, wallCollisionProps.wallMask,
                            wallCollisionProps.wallTag);
}

void Kart::OnContactBegin(const engine::Collision& col) {
  if (collisionContacts.empty() || !wallDetector) return;
  int n = col.GetContacts(collisionContacts.data(), int(collisionContacts.size()));
  bool hit = false;
  const float relSpeed = col.relativeVelocity.Magnitude();
  for (int i = 0; i < n; ++i) {
    const engine::ContactPoint& c = collisionContacts[size_t(i)];
    engine::SceneObject* other = c.otherCollider ? &c.otherCollider->Object() : nullptr;
    if (other && !spinningOut)
      if (Hazard* hazard = other->GetComponent<Hazard>()) SpinOut(hazard->spinAxis, hazard->spinCount);
    // While wallHitTime is non-zero, further impacts are ignored, including later contacts in this
    // same loop. The hazard check stands above this line so that hazards still act during that
    // time.
    if (wallHitTime != 0) continue;
    if (!(relSpeed > minWallHitSpeed)) continue;
    WallCollisionProps props = PropsFor(c);
    bool isKart = other && F::IsKart(*other);
    bool isProjectile = other && F::IsSpawnedProjectileItem(*other);
    // A kart counts whatever the wall test says. A wall counts once per call, and a projectile
    // that is not a kart never does.
    if ((!hit && wallDetector->WallTest(props) && !isProjectile) || isKart) {
      wallHitTime = wallHitDuration;
      collisionEvent.Invoke(c.point, col.relativeVelocity);
      hit = true;
    }
  }
}

void Kart::OnContactStay(const engine::Collision& col) {
  if (!rotator || collisionContacts.empty() || !wallDetector) return;
  int n = col.GetContacts(collisionContacts.data(), int(collisionContacts.size()));
  for (int i = 0; i < n; ++i) {
    const engine::ContactPoint& c = collisionContacts[size_t(i)];
    engine::SceneObject* other = c.otherCollider ? &c.otherCollider->Object() : nullptr;
    WallCollisionProps props = PropsFor(c);
    if (!wallDetector->WallTest(props)) continue;
    if (other && (F::IsKart(*other) || F::IsSpawnedProjectileItem(*other))) continue;

    if (wallCollisionCancelsDrift) {
      CancelDrift();
      CancelDriftBoost(true);
    }
    if (wallCollisionCancelsBoost) EmptyBoostReserve();

    // Yaw kick away from the wall side that was touched.
    float x = rotator->InverseTransformPoint(c.point).x;
    // A touch on the right gives -1, on the left +1. For example, at relative speed 10, forwardDir
    // · normal = -0.5 and wallBounceTurnAmount 0.5, the kick is -2.5 on the right and 2.5 on the
    // left.
    float side = x > 0 ? -1.0f : 1.0f;
    float k =
        col.relativeVelocity.Magnitude() * -Vector3::Dot(forwardDir, c.normal) * side * wallBounceTurnAmount;
    // Only a stronger kick replaces the stored one, so repeated stay calls do not add up: -2.5
    // replaces 1 but not -3.
    if (std::fabs(k) > std::fabs(wallBounceTurn)) wallBounceTurn = k;

    if (grounded && !spinningOut) {
      Vector3 v = BodyVelocity();
      // The drag grows with speed along world x and z; y is left out so that falling is not
      // slowed.
      AddAcceleration({-v.x * wallFriction, 0, -v.z * wallFriction});
    }
    break;  // one wall contact per step
  }
}

void Kart::OnTriggerEnter(engine::Collider& other) {
  if (spinningOut) return;
  if (Hazard* hazard = other.Object().GetComponent<Hazard>()) SpinOut(hazard->spinAxis, hazard->spinCount);
}

void Kart::OnTriggerStay(engine::Collider& other) {
  BoostPad* pad = other.Object().GetComponent<BoostPad>();
  if (!canBoost || !grounded || !pad || spinningOut) return;
  // A pad that is not continuous fires again only after the kart has left a pad trigger, which
  // clears boostPadUsed, and boostPadTimer is back at zero.
  if ((boostPadUsed || boostPadTimer != 0) && !pad->continuous) return;
  if (pad->continuous) {
    if (!boostPadUsed) boostStartEvent.Invoke();
    // Scaling by the fixed step makes boostAmount a rate per second: 10 with a 0.02 s step adds
    // 0.2 per call.
    AddBoost(pad->boostAmount * GetTime().fixedDeltaTime);
  } else {
    AddBoost(pad->boostAmount, pad->boostForce);
    boostStartEvent.Invoke();
  }
  boostPadUsed = true;
  boostPadTimer = pad->delayInterval;
}

void Kart::OnTriggerExit(engine::Collider& other) {
  if (other.Object().GetComponent<BoostPad>()) boostPadUsed = false;
}

}  // namespace Skidpan
