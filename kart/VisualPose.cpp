// The visible body pose: visual steer, drift yaw, lean, pitch and wheelie,
// pivoting about the wheel edges, the spin-out pose and damping, and after it
// the heading turn of the rotator.
#include <cmath>

#include "kart/Kart.h"

namespace Skidpan {

using engine::Quaternion;
using engine::Vector3;
namespace math = engine::math;

void Kart::UpdateVisualSteer(float dt) {
  float target;
  if (DriftHasSide()) {
    target = -steerInput - float(driftDir);
  } else {
    target = steerInput * math::Clamp(visualSteerSpeedLimit / std::max(std::fabs(localVel.z), 0.001f), 0, 1);
  }
  visualSteer = math::Lerp(visualSteer, target, visualSteerRate * 100 * dt);
}

void Kart::UpdateVisualPose(float dt) {
  engine::Transform& vis = *visualHolder;
  const float lvz = localVel.z;

  // 1. Drift yaw target.
  if (DriftHasSide()) {
    float a = visualDriftFactor *
              math::Lerp(minDriftAngle, maxDriftAngle, std::fabs((steerInput + float(driftDir)) * 0.5f)) *
              float(driftDir);
    targetForward = {std::sin(a), 0, std::cos(a)};
  } else if (!grounded && canDrift && driftButton && lvz >= minDriftSpeed) {
    float a = minDriftAngle * steerInput * visualDriftAirFactor;
    targetForward = {std::sin(a), 0, std::cos(a)};
  } else {
    targetForward = {0, 0, 1};
  }

  // 2. Pitch term: wheelie above a reserve of 1, and acceleration.
  forwardTilt =
      math::Clamp(boostReserve - 1, 0, 1) * boostWheelie + math::Clamp(localAccel.z, -1, 1) * accelTiltAmount;

  // 3. Lean, degrees.
  sideTilt = math::Lerp(sideTilt,
                        math::Clamp(targetTurnSpeed, -1, 1) * turnTiltAmount *
                                math::Clamp(velMag / std::max(0.01f, turnTiltReferenceSpeed), 0, 1) *
                                math::Sign(lvz) +
                            math::Clamp(localAccel.x, -1, 1) * accelTiltAmount,
                        turnTiltRate * 100 * dt);

  // 4.
  targetForward.y += forwardTilt;

  if (spinningOut) {
    // 5. Spin pose and damping; no heading turn.
    vis.SetLocalRotation(
        Quaternion::Blend(vis.LocalRotation(), Quaternion::LookRotation(spinForward, spinUp), dt * 20));
    vis.SetLocalPosition(vis.LocalPosition() +
                         (spinOffset - vis.LocalPosition()) * math::Clamp(dt * 20, 0, 1));
    const Vector3 v = BodyVelocity();
    AddAcceleration({-v.x * spinDecel, 0, -v.z * spinDecel});
    return;
  }

  // 6.1 Rotation: roll first (in the body's frame), then the look rotation.
  Quaternion target = Quaternion::LookRotation(targetForward, Vector3::Up()) *
                      Quaternion::AngleAxis(-sideTilt, Vector3::Forward());
  Quaternion R = Quaternion::Blend(vis.LocalRotation(), target, visualRotationRate * 100 * dt);
  vis.SetLocalRotation(R);

  // 6.2 Pivot about the lower edge.
  const Vector3 f = R * Vector3::Forward();
  const Vector3 g = Vector3{0, f.y, f.z}.Normalized();
  const Vector3 r = R * Vector3::Right();
  const float pitch = std::atan2(g.y, g.z);
  const float roll = std::atan2(r.y, r.x);
  const float K = std::tan(pitch) * (pitch > 0 ? backLength : frontLength);
  const float A = std::tan(roll) * sideWidth * 0.5f;
  const float h = invertTurnTiltHeightOffset ? -1.0f : 1.0f;

  // 6.3
  vis.SetLocalPosition(
      {-2 * std::fabs(targetForward.z) * turnTiltSideOffsetFactor * A, std::fabs(K) + std::fabs(A) * h, -K});
  // 6.4
  if (localTiltOffsetCompensation != 0)
    vis.SetPosition(vis.Position() - vis.Up() * std::fabs(A) * localTiltOffsetCompensation);

  // Heading turn of the rotator.
  rotator->Rotate({0, (targetTurnSpeed + wallBounceTurn) * 100 * dt, 0}, engine::Space::Self);
}

}  // namespace Skidpan
