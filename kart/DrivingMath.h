/*
 * Computes target speed, steering, grip, suspension and drive values for the kart from plain
 * numbers, holding no state. TargetInput picks the TopSpeed, both feed TargetSpeed, and that
 * result joins Gains and SlopeGain in DriveAcceleration. Forward speeds and targets are signed,
 * negative meaning reverse, so comparing signs tells driving from braking.
 */
#pragma once
// The scalar formulas of the kart's driving forces, as plain functions so the
// physics step reads straight and each rule can be checked on its own.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace Skidpan::driving {

namespace m = engine::math;

// clamp(accel + reserve x boostDrive, 0, 1) - brake.
inline float TargetInput(float accel, float brake, float reserve, float boostDrive) {
  // The brake comes off after the clamp: full accelerator and full brake give 0, the brake alone
  // gives -1, which asks for reverse.
  return m::Clamp(accel + reserve * boostDrive, 0, 1) - brake;
}
inline float TopSpeed(float targetInput, float maxSpeed, float maxReverseSpeed) {
  return targetInput >= 0 ? maxSpeed : -maxReverseSpeed;
}
inline float BoostFactor(float reserve) { return m::Clamp(reserve, 0, 1); }
inline float TargetSpeed(float groundSpeed, float targetInput, float topSpeed, float boostFactor,
                         float boostSpeedAdd) {
  // The sign comes from topSpeed, hence the absolute input: -0.5 with topSpeed -10 and groundSpeed
  // 1 gives -5. Boost adds forward speed either way.
  return groundSpeed * (std::fabs(targetInput) * topSpeed + boostFactor * boostSpeedAdd);
}

// Burnout with a +-0.1 m/s hysteresis around the speed limit.
inline bool NextBurnout(bool burnout, bool grounded, float lvz, float limit, float accel, float brake) {
  bool inputs = accel > 0.9f && brake > 0.9f;
  // With a limit of 2, a burnout starts below 1.9 and holds until 2.1, so it doesn't flicker at
  // the limit.
  if (burnout) return grounded && std::fabs(lvz) < limit + 0.1f && inputs;
  return grounded && std::fabs(lvz) < limit - 0.1f && inputs;
}

inline float SteerLimit(float lvz, float maxSteer, float minSteer, float steerSpeedLimit) {
  // Goes from maxSteer at rest to minSteer at steerSpeedLimit; the floor avoids dividing by zero.
  return m::Lerp(maxSteer, minSteer, std::fabs(lvz) / std::max(steerSpeedLimit, 0.01f));
}
inline float BrakeSteerBoost(float targetInput, float lvz, float brakeSteerIncrease) {
  // Extra steering only while the input opposes the motion and isn't practically zero.
  return (m::Sign(targetInput) != m::Sign(lvz) && std::fabs(targetInput) > 0.001f) ? 1 + brakeSteerIncrease
                                                                                   : 1.0f;
}
inline float DriftAngle(float steerInput, int driftDir, float minDriftAngle, float maxDriftAngle) {
  // For driftDir 1, steering 1 gives the maximum angle, 0 the midpoint and -1 the minimum.
  return m::Lerp(minDriftAngle, maxDriftAngle, std::fabs((steerInput + float(driftDir)) * 0.5f));
}
inline float LowSpeedFade(float lvz, float steerSlowLimit) {
  // A limit of 0 or less turns the fade off.
  return steerSlowLimit > 0 ? m::Clamp(std::fabs(lvz) / std::max(steerSlowLimit, 0.01f), 0, 1) : 1.0f;
}

// Lateral grip scale: 1 - loss, at most 0.9.
inline float GripScale(float gripLossInput, float velMag, float brakeSlipAmount) {
  // The loss reaches full strength at 10 m/s: input 1 at 5 m/s with slip 0.6 gives 0.7.
  return m::Clamp(1 - gripLossInput * m::Clamp(velMag * 0.1f, 0, 1) * brakeSlipAmount, 0, 0.9f);
}
inline float DriftSwing(float driftSwingForce, float driftSwingTime, int driftDir) {
  // Pushes to the side opposite driftDir and fades over the last second: force 0.1, time 0.5,
  // direction 1 gives -5.
  return driftSwingForce * m::Clamp(driftSwingTime, 0, 1) * float(driftDir) * -100.0f;
}

// Suspension spring acceleration along the ground normal.
inline float Spring(float lvy, float compression, float jumpTime, float springForce, float springDampening,
                    float dampMin, float dampMax, float compressionSpringFactor) {
  float k = jumpTime == 0 ? 1.0f : 0.0f;
  // During a hop the upper bound drops to 0, so rising isn't damped and the spring doesn't fight
  // the hop. Sinking still strengthens it.
  float damp = m::Clamp(lvy, dampMin, dampMax * k);
  return springForce * (1 - compression * m::Clamp(compressionSpringFactor, 0, 1) - damp * springDampening);
}
inline float GroundStick(float compression, float groundStickForce, float groundStickCompression,
                         float normalDotGravity) {
  // Acts only once compression passes the threshold, and vanishes on a vertical wall.
  return groundStickForce * m::Clamp(compression - groundStickCompression, 0, 1) *
         m::Clamp(normalDotGravity, 0, 1);
}

// Multipliers for DriveAcceleration; 1 leaves the drive unchanged.
struct DriveGains {
  float accelerationGain, brakeGain, coastGain;
};
inline DriveGains Gains(float T, float lvz, float targetInput, float acceleration, float boostFactor,
                        float boostAccelAdd, float brakeForce, float coastingFriction) {
  DriveGains g{};
  // Full acceleration applies only when gaining speed in the present direction, such as T 20 at 10
  // m/s.
  g.accelerationGain = (std::fabs(T) > std::fabs(lvz) && m::StrictSign(T) == m::StrictSign(lvz))
                           ? acceleration + boostFactor * boostAccelAdd
                           : 1.0f;
  g.brakeGain = m::Sign(targetInput) == m::Sign(lvz) ? 1.0f : brakeForce;
  // Coasting friction needs zero input; being over the target in the same direction keeps the gain
  // at 1.
  if (targetInput != 0)
    g.coastGain = 1;
  else
    g.coastGain =
        (std::fabs(lvz) > std::fabs(T) && m::StrictSign(T) == m::StrictSign(lvz)) ? 1.0f : coastingFriction;
  return g;
}
// slopeFriction + 1 - dot(forward x sign(T), gravity up), clamped to 0..1.
inline float SlopeGain(float slopeFriction, float forwardDotGravityTimesSign) {
  // With slopeFriction 0.2 a climb with dot 0.5 leaves 0.7; downhill is capped at 1.
  return m::Clamp(slopeFriction + 1 - forwardDotGravityTimesSign, 0, 1);
}
// The scalar drive acceleration along forward.
inline float DriveAcceleration(float T, float lvz, const DriveGains& g, float friction, float slopeGain) {
  // Proportional to the speed gap, so zero at the target: T 20 at 15 m/s with acceleration gain 4
  // and the rest 1 gives 20.
  return (T - lvz) * g.accelerationGain * friction * g.brakeGain * g.coastGain * slopeGain;
}

}  // namespace Skidpan::driving
