// Driving forces: gravity, the kart-frame motion values, drive input, timers,
// ground alignment and re-levelling, burnout, steering, lateral grip,
// suspension and ground stick, drive force and auto-stop, the land event and
// the fall-speed cap. Every force is an acceleration (mass-independent).
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "kart/DrivingMath.h"
#include "kart/Kart.h"

namespace Skidpan {

using engine::Quaternion;
using engine::Vector3;
namespace math = engine::math;
namespace drv = driving;

void Kart::ApplyGravity() { AddAcceleration(currentGravityDir * gravityAdd); }

// Later force steps read these values, so this must come first. localVel has x right, y up and z
// forward; localAccel is the change per step, not divided by time.
void Kart::UpdateMotionFrame() {
  const Vector3 v = BodyVelocity();
  velMag = v.Magnitude();
  localVelPrev = localVel;
  localVel = rotator->InverseTransformDirection(v);
  localAccel = localVel - localVelPrev;
  forwardDir = rotator->Forward();
  upDir = rotator->Up();
  rightDir = rotator->Right();
}

void Kart::UpdateDriveInput() {
  targetInput = drv::TargetInput(accelInput, brakeInput, boostReserve, boostDrive);
  stepTopSpeed = drv::TopSpeed(targetInput, maxSpeed, maxReverseSpeed);
  // Taken before the brake can empty the reserve below, so this step still drives with the old
  // boost factor.
  stepBoostFactor = drv::BoostFactor(boostReserve);
  if (brakeInput > 0.1f) {
    if (brakeCancelsBoost) EmptyBoostReserve();
    if (brakeCancelsDrift) CancelDrift();
  }
}

void Kart::UpdateTimers(float dt) {
  // Clamped to exactly 0 because the contact and spring code compare jumpTime with 0.
  jumpTime = std::max(0.0f, jumpTime - dt);
  driftSwingTime = std::max(0.0f, driftSwingTime - dt);
  // Decays by a share of what is left: a rate of 5 at 0.02 s removes a tenth each step.
  wallBounceTurn = math::Lerp(wallBounceTurn, 0, wallBounceTurnDecayRate * dt);
  wallHitTime = std::max(0.0f, wallHitTime - dt);
  boostPadTimer = std::max(0.0f, boostPadTimer - dt);
}

void Kart::AlignToGround(float dt) {
  engine::Transform& rot = *rotator;
  Quaternion target =
      Quaternion::LookRotation(Vector3::ProjectOnPlane(forwardDir, groundNormal).Normalized(), groundNormal);
  const Vector3 v = BodyVelocity();
  // Speed times the dot product is the speed along the ground normal. Moving away from the surface
  // raises the blend; moving into it is negative and falls to minRotationRate.
  float blend = math::Clamp(rotationRateFactor * velMag * Vector3::Dot(v.Normalized(), groundNormal),
                            minRotationRate, maxRotationRate);
  rot.SetRotation(Quaternion::Blend(rot.Rotation(), target, blend));
  // Carries the kart round with turning ground; the angular velocity is in radians and Rotate
  // takes degrees.
  if (groundAngVel != Vector3{}) rot.Rotate(groundAngVel * engine::kRad2Deg * dt, engine::Space::World);
  rot.SetLocalPosition({0, 0, 0});
}

void Kart::UpdateBurnoutAndTargetSpeed() {
  burnout = drv::NextBurnout(burnout, grounded, localVel.z, burnoutSpeedLimit, accelInput, brakeInput);
  // A burnout replaces the whole target speed, including any boost part.
  stepTargetSpeed =
      burnout ? burnoutSpeed
              : drv::TargetSpeed(maxGroundSpeed, targetInput, stepTopSpeed, stepBoostFactor, boostSpeedAdd);
}

void Kart::UpdateTurnCommand(float dt) {
  const float lvz = localVel.z;
  float turnTarget;
  if (burnout) {
    turnTarget = steerInput;
  } else {
    const float steerLimit = drv::SteerLimit(lvz, maxSteer, minSteer, steerSpeedLimit);
    const float brakeBoost = drv::BrakeSteerBoost(targetInput, lvz, brakeSteerIncrease);
    if (DriftHasSide()) {
      // driftDir fixes the side of the turn, so steering only moves it between the least and
      // greatest drift angle.
      turnTarget = steerLimit * drv::DriftAngle(steerInput, driftDir, minDriftAngle, maxDriftAngle) *
                   float(driftDir) * brakeBoost;
    } else {
      float s = steerLimit * steerInput;
      float airFactor;
      if (grounded) {
        // Steering flips when rolling backwards, unless dontInvertSteerReverseAccel is set and the
        // accelerator is pressed.
        float direction = (dontInvertSteerReverseAccel && accelInput > 0) ? 1.0f : math::Sign(lvz);
        s *= direction * drv::LowSpeedFade(lvz, steerSlowLimit);
        airFactor = 1;
      } else {
        // A hop that hasn't yet left the ground check keeps full steering.
        airFactor = (jumped && airGrounded && !leftGroundJump) ? 1.0f : airSteer;
      }
      turnTarget = s * airFactor * brakeBoost;
    }
  }
  // Eased towards the target: a steerRate of 0.1 at 0.02 s covers a fifth of the gap per step.
  targetTurnSpeed = math::Lerp(targetTurnSpeed, turnTarget, steerRate * 100 * dt);
}

void Kart::ApplyLateralGrip() {
  // The pedal that opposes the motion costs grip: the brake going forward, the accelerator going
  // backward.
  const float gripLossInput = localVel.z > 0 ? brakeInput : accelInput;
  const float gripScale = drv::GripScale(gripLossInput, velMag, brakeSlipAmount);
  const float swing = drv::DriftSwing(driftSwingForce, driftSwingTime, driftDir);
  float lateral;
  if (grounded || (jumped && airGrounded && !leftGroundJump)) {
    const float g = grounded ? maxGroundFriction : 1.0f;
    // Opposes sideways speed: 2 m/s to the right with scale 0.9, friction 10 and ground friction 1
    // gives -18, before any swing.
    lateral = swing - gripScale * localVel.x * sidewaysFriction * g;
  } else {
    // Air grip fades as the right axis lines up with gravity, reaching zero with the kart on its
    // side.
    lateral = swing - gripScale * localVel.x * airSidewaysFriction *
                          (1 - std::fabs(Vector3::Dot(rightDir, currentGravityDir)));
  }
  AddAcceleration(rightDir * lateral);
}

void Kart::ApplyContactForces(bool wasGrounded, float dt) {
  const float lvy = localVel.y;
  if (grounded) {
    const float spring = drv::Spring(lvy, compression, jumpTime, springForce, springDampening,
                                     springDampVelMin, springDampVelMax, compressionSpringFactor);
    AddAcceleration(groundNormal * spring);
    // While the hop push lasts, landing logic and ground stick wait; they would end the hop or
    // pull against it.
    if (jumpTime == 0) {
      ApplyLandingBoost();
      jumped = false;
      AddAcceleration(-groundNormal * drv::GroundStick(compression, groundStickForce, groundStickCompression,
                                                       Vector3::Dot(groundNormal, currentGravityDir)));
    }
    airTime = 0;
    if (!spinningOut) ApplyDriveForce(maxGroundFriction, true);
    const float sceneTime = GetTime().TimeSinceLevelLoad();
    // Needs an airborne previous step, 0.2 s since the last landing and a descent faster than 1
    // m/s, so small bumps raise no event.
    if (!wasGrounded && sceneTime - lastLandTime >= 0.2f && lvy < -1) {
      lastLandTime = sceneTime;
      landEvent.Invoke();
    }
  } else if (airGrounded) {
    if (jumped && jumpTime == 0)
      AddAcceleration(-groundNormal * jumpStickForce *
                      math::Clamp(Vector3::Dot(groundNormal, currentGravityDir), 0, 1));
  } else {
    engine::Transform& rot = *rotator;
    Quaternion level = Quaternion::LookRotation(
        Vector3::ProjectOnPlane(forwardDir, currentGravityDir).Normalized(), currentGravityDir);
    rot.SetRotation(Quaternion::Blend(rot.Rotation(), level, airFlattenRate * 100 * dt));
    rot.SetLocalPosition({0, 0, 0});
    // Neither ground check holds now, so a hop counts as having really left the ground, which
    // ApplyLandingBoost requires.
    leftGroundJump = true;
  }
}

void Kart::ApplyDriveForce(float friction, bool withAutoStop) {
  const float T = stepTargetSpeed;
  const float lvz = localVel.z;
  const drv::DriveGains g = drv::Gains(T, lvz, targetInput, acceleration, stepBoostFactor, boostAccelAdd,
                                       brakeForce, coastingFriction);
  // The sign of T makes the direction of intended travel count, so reversing uphill is slowed like
  // driving uphill.
  const float slope =
      drv::SlopeGain(slopeFriction, Vector3::Dot(forwardDir * math::Sign(T), currentGravityDir));
  AddAcceleration(forwardDir * drv::DriveAcceleration(T, lvz, g, friction, slope));

  if (withAutoStop && std::fabs(targetInput) < 0.001f && velMag < autoStopSpeed &&
      Vector3::Dot(groundNormal, currentGravityDir) > autoStopNormalDotLimit) {
    // Damps the remaining motion, then cancels the pull of gravity along the slope so a parked
    // kart doesn't creep. Engine gravity counts only if the body uses it.
    AddAcceleration(-BodyVelocity() * autoStopForce);
    Vector3 engineGravity = (rb && rb->useGravity && physics) ? physics->gravity : Vector3{};
    AddAcceleration(-Vector3::ProjectOnPlane(engineGravity + currentGravityDir * gravityAdd, groundNormal));
  }
}

void Kart::ApplyAirForces(float dt) {
  if (grounded) return;
  airTime += dt;
  // No auto-stop in the air, since it works against a ground normal.
  if (airDriveFriction > 0 && !spinningOut) ApplyDriveForce(airDriveFriction, false);
}

void Kart::CapFallSpeed() {
  // A soft cap: falling at 25 with a limit of 20 gives an upward acceleration of 5 rather than
  // setting the velocity.
  if (!grounded && localVel.y < -maxFallSpeed)
    AddAcceleration(currentGravityDir * (-maxFallSpeed - localVel.y));
}

}  // namespace Skidpan
