/*
 * Turns the contact and velocity written into a wheel into a spin rate, a roll angle and the pose
 * of its model. OnCreate comes first because it caches the transform, the kart and the side sign
 * that OnFrame relies on. SetContactPoint and SetSurface hold the contact between frames. Within
 * OnFrame the order matters: spin feeds roll, and extension gives an airborne wheel the contact
 * point that sets drop and tilt.
 */
#include "kart/KartWheel.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "kart/Kart.h"
#include "kart/TerrainSurface.h"

namespace Skidpan {

using engine::Quaternion;
using engine::Vector3;
namespace math = engine::math;

void KartWheel::OnCreate() {
  tr = &GetTransform();
  kartParent = tr->Root().Object().GetComponent<Kart>();
  // The small margin makes a wheel at x = 0, or a hair left of it, count as right-hand (1).
  flippedSideFactor = tr->LocalPosition().x <= -0.01f ? -1 : 1;
}

Vector3 KartWheel::ContactPoint() const {
  return tr ? tr->TransformPoint(localContactPoint) : localContactPoint;
}

void KartWheel::SetContactPoint(Vector3 world) {
  localContactPoint = tr ? tr->InverseTransformPoint(world) : world;
}

void KartWheel::SetSurface(GroundSurface* surface) {
  SetSurface(surface, dynamic_cast<TerrainSurface*>(surface));
}

void KartWheel::SetSurface(GroundSurface* surface, TerrainSurface* terrain) {
  if (!surface) {
    surfaceProps = nullptr;
    surfaceFriction = 1;
    surfaceSpeed = 1;
    return;
  }
  Vector3 pos = GetTransform().Position();
  // The terrain branch searches for the dominant preset once and passes it on; the position
  // overloads would repeat that search for friction and for speed.
  if (terrain) {
    surfaceProps = terrain->GetDominantGroundSurfaceAtPoint(pos);
    surfaceFriction = terrain->GetFriction(surfaceProps);
    surfaceSpeed = terrain->GetSpeed(surfaceProps);
  } else {
    surfaceProps = surface->props;
    surfaceFriction = surface->GetFriction(pos);
    surfaceSpeed = surface->GetSpeed(pos);
  }
}

void KartWheel::OnFrame() {
  if (!kartParent || !tr || !presented) return;
  const float frameTime = GetTime().deltaTime;
  const Kart& kart = *kartParent;

  // 1. Spin rate.
  if (kart.burnout) {
    rotationRate = driven ? burnoutRotateSpeed * float(flippedSideFactor) : 0.0f;
  } else {
    // The floor on the circumference keeps a zero radius from dividing by zero. Radius 1 at 10 m/s
    // gives 10 / 6.283 * 314.159, about 500.
    rotationRate =
        localVel.z / std::max(2 * engine::kPi * radius, 0.001f) * 314.15927f * float(flippedSideFactor);
  }
  // 2. Roll angle (the side factor applies twice, so all wheels roll alike).
  rotAngle = math::Repeat(rotAngle - rotationRate * frameTime * float(flippedSideFactor), 360.0f);
  // 3. Steering offset.
  steerAngle = tr->Forward() * (kart.GetVisualSteer() * float(flippedSideFactor) * -steerAmount);
  // 4. Extension.
  if (grounded)
    extendDistance = contactDistance;
  else
    extendDistance = math::Lerp(extendDistance, suspensionDistance, airExtendRate * frameTime);
  // 5. Contact point.
  Vector3 c = grounded ? ContactPoint() : tr->TransformPoint({0, -extendDistance, 0});
  // 6. Visual wheel.
  if (visualWheel) {
    float r = suspensionDistance > 0
                  ? math::Clamp01(Vector3::Distance(tr->Position(), c) / std::max(suspensionDistance, 0.01f))
                  : 1.0f;
    // With travel 1, radius 0.3 and the contact 0.8 away, r is 0.8 and the drop 0.5; a contact
    // nearer than the radius gives no drop.
    float drop = math::Clamp(r * suspensionDistance - radius, 0, suspensionDistance);
    visualWheel->SetLocalPosition({0, -drop * math::Clamp01(maxExtension), 0});
    Vector3 axle =
        tr->Right() * float(flippedSideFactor) + tr->Up() * (compressionTiltAmount * (0.5f - r)) + steerAngle;
    float a = rotAngle * engine::kDeg2Rad;
    Vector3 rollUp = tr->TransformDirection({0, std::sin(a), std::cos(a)});
    visualWheel->SetRotation(Quaternion::LookRotation(axle, rollUp));
  }
  // 7. Sliding.
  sliding =
      grounded && ((kart.drifting && kart.driftDir != 0) || (driven && kart.burnout) || kart.spinningOut ||
                   (surfaceProps && surfaceProps->alwaysSlide && localVel.Magnitude() >= kart.autoStopSpeed));
}

}  // namespace Skidpan
