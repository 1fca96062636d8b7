#pragma once
// The ten tuning preset records of a kart (dimensions, speed, steering,
// suspension, wheels, jump, gravity, drift, boost, walls). Each field has the
// name, type, unit and class default of the Kart field it copies to and from.
// One field list per record drives the struct, the copies and the JSON form.
#include <limits>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "kart/Kart.h"
#include "kart/WallCollision.h"

namespace Skidpan {

// clang-format off
// X(type, name, default)
#define SKIDPAN_DIMENSIONS_FIELDS(X)                                \
  X(float, rotationRateFactor, 10)                                  \
  X(float, minRotationRate, 0.1f)                                   \
  X(float, maxRotationRate, 0.3f)                                   \
  X(float, visualRotationRate, 0.1f)                                \
  X(float, airFlattenRate, 0.01f)                                   \
  X(float, frontLength, 1)                                          \
  X(float, backLength, 1)                                           \
  X(float, sideWidth, 1)                                            \
  X(engine::Vector3, cornerCastSize, (engine::Vector3{1, 0, 1}))    \
  X(engine::Vector3, cornerCastOffset, (engine::Vector3{0, 0, 0}))  \
  X(bool, oneCornerCastPerFrame, false)                             \
  X(float, cornerCastDistance, 1)                                   \
  X(int, maxCollisionContactPoints, 8)                              \
  X(float, spinRate, 10)                                            \
  X(float, spinHeight, 1)

#define SKIDPAN_SPEED_FIELDS(X)        \
  X(float, maxSpeed, 30)               \
  X(float, maxReverseSpeed, 10)        \
  X(float, acceleration, 1)            \
  X(float, brakeForce, 1.5f)           \
  X(float, coastingFriction, 0.5f)     \
  X(float, slopeFriction, 0.5f)        \
  X(float, airDriveFriction, 0)        \
  X(float, autoStopSpeed, 1)           \
  X(float, autoStopForce, 1)           \
  X(float, autoStopNormalDotLimit, 0.9f) \
  X(float, maxFallSpeed, 30)           \
  X(float, spinDecel, 1)

#define SKIDPAN_STEER_FIELDS(X)                 \
  X(float, steerRate, 1)                        \
  X(float, maxSteer, 1)                         \
  X(float, minSteer, 0.5f)                      \
  X(float, airSteer, 0.5f)                      \
  X(float, steerSpeedLimit, 30)                 \
  X(float, steerSlowLimit, 5)                   \
  X(float, brakeSteerIncrease, 0.5f)            \
  X(bool, dontInvertSteerReverseAccel, true)    \
  X(float, visualSteerRate, 0.1f)               \
  X(float, visualSteerSpeedLimit, 10)           \
  X(float, turnTiltAmount, 0)                   \
  X(float, turnTiltReferenceSpeed, 20)          \
  X(float, turnTiltRate, 1)                     \
  X(float, turnTiltSideOffsetFactor, 1)         \
  X(bool, invertTurnTiltHeightOffset, false)    \
  X(float, localTiltOffsetCompensation, 0)      \
  X(float, accelTiltAmount, 0)                  \
  X(float, sidewaysFriction, 10)                \
  X(float, airSidewaysFriction, 5)              \
  X(float, brakeSlipAmount, 0)

#define SKIDPAN_SUSPENSION_FIELDS(X)       \
  X(float, springForce, 50)                \
  X(float, springDampening, 0.1f)          \
  X(float, springDampVelMin, -1)           \
  X(float, springDampVelMax, 1)            \
  X(float, compressionSpringFactor, 0.5f)  \
  X(float, groundStickForce, 100)          \
  X(float, groundStickCompression, 0.5f)

#define SKIDPAN_WHEELS_FIELDS(X)            \
  X(engine::LayerMask, wheelCastMask, 1u)   \
  X(int, maxWheelCastHits, 2)               \
  X(bool, oneWheelCastPerFrame, false)      \
  X(float, groundNormalSmoothRate, 10)

#define SKIDPAN_JUMP_FIELDS(X)     \
  X(bool, canJump, true)           \
  X(float, jumpForce, 100)         \
  X(float, jumpDuration, 0.1f)     \
  X(float, jumpStickForce, 10)     \
  X(float, airJumpTimeLimit, 0.1f)

#define SKIDPAN_GRAVITY_FIELDS(X)                                   \
  X(float, gravityAdd, -10)                                         \
  X(engine::Vector3, gravityDir, (engine::Vector3{0, 1, 0}))        \
  X(bool, gravityIsGroundNormal, false)                             \
  X(Kart::GravityMode, airGravityMode, Kart::GravityMode::Initial)  \
  X(int, gravityCastLayers, 8)                                      \
  X(int, gravityCastSegments, 8)                                    \
  X(float, gravityCastRadius, 2)                                    \
  X(float, gravityCastDistance, 1000)                               \
  X(int, gravityCastsPerFrame, 10)                                  \
  X(bool, drawGravityCastGizmos, false)

#define SKIDPAN_DRIFT_FIELDS(X)               \
  X(bool, canDrift, true)                     \
  X(bool, canDriftInAir, true)                \
  X(float, minDriftAngle, 0.5f)               \
  X(float, maxDriftAngle, 1.5f)               \
  X(float, visualDriftFactor, 0.5f)           \
  X(float, visualDriftAirFactor, 0.5f)        \
  X(float, driftSwingDuration, 0.5f)          \
  X(float, driftSwingForce, 1)                \
  X(float, minDriftSpeed, 5)                  \
  X(bool, wallCollisionCancelsDrift, true)    \
  X(bool, brakeCancelsDrift, false)           \
  X(float, burnoutSpeed, 1)                   \
  X(float, burnoutSpeedLimit, 5)

#define SKIDPAN_BOOST_FIELDS(X)                                            \
  X(KartBoostType, boostType, KartBoostType::DriftAuto)                    \
  X(bool, canBoost, true)                                                  \
  X(float, boostSpeedAdd, 10)                                              \
  X(float, boostAccelAdd, 1)                                               \
  X(float, boostDrive, 1)                                                  \
  X(float, boostPower, 1)                                                  \
  X(int, maxBoosts, 3)                                                     \
  X(float, autoBoostInterval, 1)                                           \
  X(float, driftManualBoostLimit, 0.5f)                                    \
  X(bool, driftManualFailCancel, true)                                     \
  X(float, boostRate, 1)                                                   \
  X(float, boostBurnRate, 1)                                               \
  X(float, boostGroundPush, 10)                                            \
  X(float, boostAirPush, 5)                                                \
  X(float, airLandBoost, 2)                                                \
  X(float, driftBoostAdd, 1)                                               \
  X(float, boostAmount, 10)                                                \
  X(float, boostAmountLimit, 10)                                           \
  X(float, boostReserveLimit, std::numeric_limits<float>::infinity())      \
  X(bool, brakeCancelsBoost, true)                                         \
  X(bool, wallCollisionCancelsBoost, false)                                \
  X(float, boostWheelie, 0.5f)

#define SKIDPAN_WALLS_FIELDS(X)                                         \
  X(float, wallFriction, 5)                                             \
  X(float, wallBounceTurnAmount, 0.5f)                                  \
  X(float, wallBounceTurnDecayRate, 20)                                 \
  X(float, minWallHitSpeed, 5)                                          \
  X(float, wallHitDuration, 0.5f)                                       \
  X(WallDetectProps, wallCollisionProps, WallDetectProps::Default())    \
  X(bool, localUpWallDotComparison, true)

#define SKIDPAN_PRESET_DECLARE_FIELD(type, name, def) type name = def;
#define SKIDPAN_PRESET_VISIT_FIELD(type, name, def) f(#name, p.name, k.name);
#define SKIDPAN_PRESET_VISIT_OWN_FIELD(type, name, def) f(#name, p.name);

// Declares a preset struct; Visit(p, kart, f) calls f(name, presetField,
// kartField) and VisitFields(p, f) calls f(name, presetField), in declaration order.
#define SKIDPAN_DECLARE_PRESET(Name, FIELDS, fileStem)                           \
  struct Name {                                                                  \
    FIELDS(SKIDPAN_PRESET_DECLARE_FIELD)                                         \
    static constexpr const char* kFileStem = fileStem;                           \
    template <class P, class K, class Fn>                                        \
    static void Visit(P& p, K& k, Fn&& f) {                                      \
      FIELDS(SKIDPAN_PRESET_VISIT_FIELD)                                         \
    }                                                                            \
    template <class P, class Fn>                                                 \
    static void VisitFields(P& p, Fn&& f) {                                      \
      FIELDS(SKIDPAN_PRESET_VISIT_OWN_FIELD)                                     \
    }                                                                            \
  };

SKIDPAN_DECLARE_PRESET(KartDimensionsPreset, SKIDPAN_DIMENSIONS_FIELDS, "dimensions")
SKIDPAN_DECLARE_PRESET(KartSpeedPreset, SKIDPAN_SPEED_FIELDS, "speed")
SKIDPAN_DECLARE_PRESET(KartSteerPreset, SKIDPAN_STEER_FIELDS, "steer")
SKIDPAN_DECLARE_PRESET(KartSuspensionPreset, SKIDPAN_SUSPENSION_FIELDS, "suspension")
SKIDPAN_DECLARE_PRESET(KartWheelsPreset, SKIDPAN_WHEELS_FIELDS, "wheels")
SKIDPAN_DECLARE_PRESET(KartJumpPreset, SKIDPAN_JUMP_FIELDS, "jump")
SKIDPAN_DECLARE_PRESET(KartGravityPreset, SKIDPAN_GRAVITY_FIELDS, "gravity")
SKIDPAN_DECLARE_PRESET(KartDriftPreset, SKIDPAN_DRIFT_FIELDS, "drift")
SKIDPAN_DECLARE_PRESET(KartBoostPreset, SKIDPAN_BOOST_FIELDS, "boost")
SKIDPAN_DECLARE_PRESET(KartWallsPreset, SKIDPAN_WALLS_FIELDS, "walls")
// clang-format on

}  // namespace Skidpan
