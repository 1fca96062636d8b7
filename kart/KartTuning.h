#pragma once
// The kart's tuning fields, the one place their names, types, class defaults,
// units and sane ranges are written. Kart declares its tuning from these lists
// and each preset record (KartPresets.h) holds the fields of one list, so the
// two cannot disagree. Preset files are checked against the ranges when read:
// lo and hi bound a number (every component of a vector); they mean nothing
// for flags, masks, modes and the wall detection record. A range up to
// infinity accepts "infinity" in a file.
//
// X(type, name, default, lo, hi)
#include <limits>

#define SKIDPAN_TUNING_INF std::numeric_limits<float>::infinity()

// clang-format off
#define SKIDPAN_DIMENSIONS_FIELDS(X)                                              \
  X(float, rotationRateFactor, 10, 0, 1000)                                       \
  X(float, minRotationRate, 0.1f, 0, 100)                                         \
  X(float, maxRotationRate, 0.3f, 0, 100)                                         \
  X(float, visualRotationRate, 0.1f, 0, 100)         /* x 100 x dt per step */    \
  X(float, airFlattenRate, 0.01f, 0, 100)            /* x 100 x dt per step */    \
  X(float, frontLength, 1, 0.01f, 100)               /* m, visual pitch pivot */  \
  X(float, backLength, 1, 0.01f, 100)                                             \
  X(float, sideWidth, 1, 0.01f, 100)                 /* m, visual roll pivot */   \
  X(engine::Vector3, cornerCastSize, (engine::Vector3{1, 0, 1}), -100, 100)   /* local */ \
  X(engine::Vector3, cornerCastOffset, (engine::Vector3{0, 0, 0}), -100, 100) /* local */ \
  X(bool, oneCornerCastPerFrame, false, 0, 0)                                     \
  X(float, cornerCastDistance, 1, 0, 1000)           /* m */                      \
  X(int, maxCollisionContactPoints, 8, 0, 64)        /* sizes a buffer */         \
  X(float, spinRate, 10, 0, 1000)                    /* rad/s */                  \
  X(float, spinHeight, 1, -100, 100)                 /* m */

#define SKIDPAN_SPEED_FIELDS(X)                                    \
  X(float, maxSpeed, 30, 0, 500)                 /* m/s */         \
  X(float, maxReverseSpeed, 10, 0, 500)          /* m/s */         \
  X(float, acceleration, 1, 0, 1000)                               \
  X(float, brakeForce, 1.5f, 0, 1000)                              \
  X(float, coastingFriction, 0.5f, 0, 1000)                        \
  X(float, slopeFriction, 0.5f, 0, 1000)                           \
  X(float, airDriveFriction, 0, 0, 1000)                           \
  X(float, autoStopSpeed, 1, 0, 500)             /* m/s */         \
  X(float, autoStopForce, 1, 0, 1000)                              \
  X(float, autoStopNormalDotLimit, 0.9f, -1, 1)                    \
  X(float, maxFallSpeed, 30, 0, 1000)            /* m/s */         \
  X(float, spinDecel, 1, 0, 1000)

#define SKIDPAN_STEER_FIELDS(X)                                                        \
  X(float, steerRate, 1, 0, 1000)                /* x 100 x dt per step */             \
  X(float, maxSteer, 1, 0, 100)                  /* 1 = 100 degrees per second */      \
  X(float, minSteer, 0.5f, 0, 100)                                                     \
  X(float, airSteer, 0.5f, 0, 100)                                                     \
  X(float, steerSpeedLimit, 30, 0, 500)          /* m/s */                             \
  X(float, steerSlowLimit, 5, -500, 500)         /* m/s; <= 0 disables the fade */     \
  X(float, brakeSteerIncrease, 0.5f, 0, 100)                                           \
  X(bool, dontInvertSteerReverseAccel, true, 0, 0)                                     \
  X(float, visualSteerRate, 0.1f, 0, 100)                                              \
  X(float, visualSteerSpeedLimit, 10, 0, 500)    /* m/s */                             \
  X(float, turnTiltAmount, 0, -100, 100)                                               \
  X(float, turnTiltReferenceSpeed, 20, 0.01f, 500) /* m/s */                           \
  X(float, turnTiltRate, 1, 0, 1000)                                                   \
  X(float, turnTiltSideOffsetFactor, 1, -100, 100)                                     \
  X(bool, invertTurnTiltHeightOffset, false, 0, 0)                                     \
  X(float, localTiltOffsetCompensation, 0, -100, 100)                                  \
  X(float, accelTiltAmount, 0, -100, 100)                                              \
  X(float, sidewaysFriction, 10, 0, 1000)                                              \
  X(float, airSidewaysFriction, 5, 0, 1000)                                            \
  X(float, brakeSlipAmount, 0, 0, 100)

#define SKIDPAN_SUSPENSION_FIELDS(X)                   \
  X(float, springForce, 50, 0, 10000)                  \
  X(float, springDampening, 0.1f, 0, 100)              \
  X(float, springDampVelMin, -1, -1000, 1000)          \
  X(float, springDampVelMax, 1, -1000, 1000)           \
  X(float, compressionSpringFactor, 0.5f, 0, 100)      \
  X(float, groundStickForce, 100, 0, 10000)            \
  X(float, groundStickCompression, 0.5f, 0, 100)

#define SKIDPAN_WHEELS_FIELDS(X)                                     \
  X(engine::LayerMask, wheelCastMask, 1u, 0, 0)                      \
  X(int, maxWheelCastHits, 2, 1, 64)             /* sizes a buffer */ \
  X(bool, oneWheelCastPerFrame, false, 0, 0)                         \
  X(float, groundNormalSmoothRate, 10, 0, 1000)  /* per second */

#define SKIDPAN_JUMP_FIELDS(X)                        \
  X(bool, canJump, true, 0, 0)                        \
  X(float, jumpForce, 100, 0, 10000)                  \
  X(float, jumpDuration, 0.1f, 0, 10)     /* s */     \
  X(float, jumpStickForce, 10, 0, 10000)              \
  X(float, airJumpTimeLimit, 0.1f, 0, 10) /* s */

#define SKIDPAN_GRAVITY_FIELDS(X)                                                         \
  X(float, gravityAdd, -10, -1000, 1000)         /* m/s^2 along currentGravityDir */      \
  X(engine::Vector3, gravityDir, (engine::Vector3{0, 1, 0}), -1000, 1000)                 \
  X(bool, gravityIsGroundNormal, false, 0, 0)                                             \
  X(Kart::GravityMode, airGravityMode, Kart::GravityMode::Initial, 0, 0)                  \
  X(int, gravityCastLayers, 8, 2, 64)            /* rings of the nearest-surface sweep */ \
  X(int, gravityCastSegments, 8, 1, 64)          /* casts per ring */                     \
  X(float, gravityCastRadius, 2, 0, 100)         /* m */                                  \
  X(float, gravityCastDistance, 1000, 0, 10000)  /* m */                                  \
  X(int, gravityCastsPerFrame, 10, 0, 1000)      /* per physics step; 0 turns it off */   \
  X(bool, drawGravityCastGizmos, false, 0, 0)

#define SKIDPAN_DRIFT_FIELDS(X)                                \
  X(bool, canDrift, true, 0, 0)                                \
  X(bool, canDriftInAir, true, 0, 0)                           \
  X(float, minDriftAngle, 0.5f, 0, 10)                         \
  X(float, maxDriftAngle, 1.5f, 0, 10)                         \
  X(float, visualDriftFactor, 0.5f, -10, 10)                   \
  X(float, visualDriftAirFactor, 0.5f, -10, 10)                \
  X(float, driftSwingDuration, 0.5f, 0, 10)      /* s */       \
  X(float, driftSwingForce, 1, 0, 1000)                        \
  X(float, minDriftSpeed, 5, 0, 500)             /* m/s */     \
  X(bool, wallCollisionCancelsDrift, true, 0, 0)               \
  X(bool, brakeCancelsDrift, false, 0, 0)                      \
  X(float, burnoutSpeed, 1, 0, 500)              /* m/s */     \
  X(float, burnoutSpeedLimit, 5, 0, 500)         /* m/s */

#define SKIDPAN_BOOST_FIELDS(X)                                                         \
  X(KartBoostType, boostType, KartBoostType::DriftAuto, 0, 0)                           \
  X(bool, canBoost, true, 0, 0)                                                         \
  X(float, boostSpeedAdd, 10, 0, 500)            /* m/s at full reserve */              \
  X(float, boostAccelAdd, 1, 0, 1000)                                                   \
  X(float, boostDrive, 1, 0, 1000)                                                      \
  X(float, boostPower, 1, 0, 1000)                                                      \
  X(int, maxBoosts, 3, 0, 100)                                                          \
  X(float, autoBoostInterval, 1, 0, 100)         /* s */                                \
  X(float, driftManualBoostLimit, 0.5f, 0, 100)                                         \
  X(bool, driftManualFailCancel, true, 0, 0)                                            \
  X(float, boostRate, 1, 0, 1000)                /* per second */                       \
  X(float, boostBurnRate, 1, 0, 1000)            /* per second */                       \
  X(float, boostGroundPush, 10, 0, 1000)         /* m/s^2 at full reserve */            \
  X(float, boostAirPush, 5, 0, 1000)             /* m/s^2 at full reserve */            \
  X(float, airLandBoost, 2, 0, 1000)                                                    \
  X(float, driftBoostAdd, 1, 0, 1000)            /* Manual amount per second of drift */\
  X(float, boostAmount, 10, 0, 1000)                                                    \
  X(float, boostAmountLimit, 10, 0, 1000)                                               \
  X(float, boostReserveLimit, SKIDPAN_TUNING_INF, 0, SKIDPAN_TUNING_INF)                \
  X(bool, brakeCancelsBoost, true, 0, 0)                                                \
  X(bool, wallCollisionCancelsBoost, false, 0, 0)                                       \
  X(float, boostWheelie, 0.5f, -10, 10)

#define SKIDPAN_WALLS_FIELDS(X)                                                  \
  X(float, wallFriction, 5, 0, 1000)                                             \
  X(float, wallBounceTurnAmount, 0.5f, -100, 100)                                \
  X(float, wallBounceTurnDecayRate, 20, 0, 1000)   /* per second */              \
  X(float, minWallHitSpeed, 5, 0, 500)             /* m/s */                     \
  X(float, wallHitDuration, 0.5f, 0, 100)          /* s */                       \
  X(WallDetectProps, wallCollisionProps, WallDetectProps::Default(), 0, 0)       \
  X(bool, localUpWallDotComparison, true, 0, 0)

// Every tuning field of the kart, list after list.
#define SKIDPAN_TUNING_FIELDS(X) \
  SKIDPAN_DIMENSIONS_FIELDS(X)   \
  SKIDPAN_SPEED_FIELDS(X)        \
  SKIDPAN_STEER_FIELDS(X)        \
  SKIDPAN_SUSPENSION_FIELDS(X)   \
  SKIDPAN_WHEELS_FIELDS(X)       \
  SKIDPAN_JUMP_FIELDS(X)         \
  SKIDPAN_GRAVITY_FIELDS(X)      \
  SKIDPAN_DRIFT_FIELDS(X)        \
  SKIDPAN_BOOST_FIELDS(X)        \
  SKIDPAN_WALLS_FIELDS(X)

#define SKIDPAN_TUNING_DECLARE_FIELD(type, name, def, lo, hi) type name = def;
// clang-format on
