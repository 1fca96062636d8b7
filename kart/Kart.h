#pragma once
// kart: the simulation of one kart — tuning and state, control setters, the
// frame step (hop, drift and boost buttons), the ordered physics step (ground
// detection, driving forces, drift, boost and hop, visual pose), spin-out,
// wall and kart contacts, hazards and boost pads, wheels and surfaces, and the
// tuning presets.
// Depends on: engine/core (objects, transforms, routines, events), engine/physics
// (rigid body, ray and sphere casts, contacts).
// Does not: read input devices, play sounds, draw, or know about races and items;
// those read the kart's state and call its setters and operations.
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "kart/Events.h"
#include "kart/GroundLookup.h"
#include "kart/GroundSurface.h"
#include "kart/KartTuning.h"
#include "kart/KartWheel.h"
#include "kart/Markers.h"
#include "kart/TransformRef.h"
#include "kart/WallCollision.h"

namespace Skidpan {

enum class KartBoostType : int { DriftAuto = 0, DriftManual = 1, Manual = 2 };

class Kart : public engine::Component {
 public:
  enum class GravityMode : int { Initial = 0, NearestSurface = 1, LastSetDirection = 2 };
  using SpinAxis = Skidpan::SpinAxis;

  Kart();
  ~Kart() override;

  // ---- tuning (class defaults, units and ranges in KartTuning.h) ----
  SKIDPAN_TUNING_FIELDS(SKIDPAN_TUNING_DECLARE_FIELD)

  // ---- public state ----
  bool active = true;                 // false: the setters store neutral controls
  engine::Ref<engine::Rigidbody> rb;  // looked up on creation
  TransformRef rotator;               // logical orientation node
  TransformRef visualHolder;          // visible body node, posed for looks
  engine::Vector3 forwardDir{};       // rotator axes, refreshed every physics step
  engine::Vector3 upDir{};
  engine::Vector3 rightDir{};
  engine::Vector3 localVel{};  // rotator frame, relative to the ground
  float velMag = 0;
  bool spinningOut = false;
  std::vector<engine::Ref<KartWheel>> wheels;
  bool grounded = false;
  bool airGrounded = false;
  engine::Vector3 currentGravityDir{0, 1, 0};
  bool drifting = false;
  int driftDir = 0;  // -1 left, +1 right, 0 no side yet
  bool burnout = false;
  int boostCount = 0;
  float boostTime = 0;
  float boostReserve = 0;

  KartEvent jumpEvent;
  KartEvent landEvent;
  KartEvent boostStartEvent;
  KartEvent boostFailEvent;
  Events::DoubleVector3 collisionEvent;  // (contact point, relative velocity)
  KartEvent spinOutEvent;

  // ---- engine steps ----
  void OnCreate() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnContactBegin(const engine::Collision& col) override;
  void OnContactStay(const engine::Collision& col) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // ---- control setters ----
  void SetAccel(float accel);
  void SetBrake(float brake);
  void SetSteer(float steer);
  void SetDrift(bool drift);
  void SetBoost(bool boostIn);

  // ---- boost, drift and spin-out ----
  void AddBoost(float boostToAdd);
  void AddBoost(float boostToAdd, float pushForce);
  void EndDriftBoost();
  void CancelDriftBoost(bool failed);
  void CancelDrift();
  void EmptyBoostReserve();
  void SpinOut(SpinAxis spinType, int spinCount);

  // ---- queries ----
  float GetBoostValue() const;
  bool IsBoostReady() const;
  float GetVisualSteer() const { return visualSteer; }
  float GetJumpedAirTime() const { return jumped ? airTime : 0.0f; }
  bool IsWheelSliding() const;
  GroundSurfacePresetRef GetWheelSurface() const { return GetWheelSurface(false); }
  GroundSurfacePresetRef GetWheelSurface(bool onlySliding) const;

  // ---- ground detection ----
  void GroundCheck();
  void ClearGroundHits();
  bool EvaluateGroundHits(const std::vector<engine::RaycastHit>& hits, engine::RaycastHit& hit) const;
  engine::Routine EvaluateNearestSurfacePoint();

  // ---- read-only views of private state (display, tests, the kart lab) ----
  float AirTime() const { return airTime; }
  float TargetTurnSpeed() const { return targetTurnSpeed; }
  float TargetInput() const { return targetInput; }
  float Compression() const { return compression; }
  engine::Vector3 GroundNormal() const { return groundNormal; }
  engine::Vector3 RawGroundNormal() const { return rawGroundNormal; }
  engine::Vector3 GroundVel() const { return groundVel; }
  engine::Vector3 GroundAngVel() const { return groundAngVel; }
  engine::Vector3 LocalAccel() const { return localAccel; }
  float MaxGroundFriction() const { return maxGroundFriction; }
  float MaxGroundSpeed() const { return maxGroundSpeed; }
  float WallBounceTurn() const { return wallBounceTurn; }
  float WallHitTime() const { return wallHitTime; }
  float JumpTime() const { return jumpTime; }
  bool Jumped() const { return jumped; }
  bool LeftGroundJump() const { return leftGroundJump; }
  bool BoostFailed() const { return boostFailed; }
  bool BoostPadUsed() const { return boostPadUsed; }
  float BoostPadTimer() const { return boostPadTimer; }
  float DriftSwingTime() const { return driftSwingTime; }
  bool DriftReleased() const { return driftReleased; }
  bool ValidBoost() const { return validBoost; }
  float AccelInput() const { return accelInput; }
  float BrakeInput() const { return brakeInput; }
  float SteerInput() const { return steerInput; }
  bool DriftButton() const { return driftButton; }
  bool DriftButtonDown() const { return driftButtonDown; }
  bool BoostButton() const { return boostButton; }
  bool BoostButtonDown() const { return boostButtonDown; }
  engine::Vector3 SpinForward() const { return spinForward; }
  engine::Vector3 SpinUp() const { return spinUp; }
  engine::Vector3 SpinOffset() const { return spinOffset; }
  engine::Vector3 TargetForward() const { return targetForward; }
  float ForwardTilt() const { return forwardTilt; }
  float SideTilt() const { return sideTilt; }
  engine::Vector3 NearestSurfacePoint() const { return nearestSurfacePoint; }
  bool IsGravityCasting() const { return isGravityCasting; }
  const engine::Vector3* CornerCastPoints() const { return cornerCastPoints; }
  const std::vector<engine::Vector3>& StableWheelPoints() const { return stableWheelPoints; }
  const WallCollision* WallDetector() const { return wallDetector.get(); }
  const std::vector<engine::ContactPoint>& CollisionContacts() const { return collisionContacts; }

 private:
  // Physics-step phases, in order (KartPhysicsStep.cpp).
  bool StepGuard() const;
  void SurfaceSearchUpkeep();
  void ApplyGravity();
  void UpdateMotionFrame();
  void UpdateDriveInput();
  void UpdateTimers(float dt);
  void AlignToGround(float dt);
  void UpdateBurnoutAndTargetSpeed();
  void UpdateTurnCommand(float dt);
  void UpdateVisualSteer(float dt);
  void ApplyLateralGrip();
  void ApplyContactForces(bool wasGrounded, float dt);
  void ApplyAirForces(float dt);
  void UpdateBoost(float dt);
  void UpdateVisualPose(float dt);
  void CapFallSpeed();
  void ApplyHopPush();
  // Parts of the phases.
  void ApplyDriveForce(float friction, bool withAutoStop);
  void ApplyLandingBoost();
  void FrameHopStart();
  void FrameDriftStart();
  void FrameButtons();
  void DriftButtonUpkeep();
  bool DriftHasSide() const { return drifting && driftDir != 0; }
  void AddAcceleration(engine::Vector3 a);
  void AddVelocityChange(engine::Vector3 dv);
  engine::Vector3 BodyVelocity() const;
  WallCollisionProps PropsFor(const engine::ContactPoint& c) const;
  engine::Routine SpinSequence(SpinAxis axis, int spinAmount);
  int CastRay(engine::Vector3 origin, engine::Vector3 dir, float length);
  // A wheel probe's hits, kept for the step's kart ray from that wheel.
  void KeepProbe(int wheel, float length, int count);
  int ProbeAgain(int wheel, engine::Vector3 origin, engine::Vector3 dir, float length);  // -1: not the same ray
  void GatherGroundRegion(int firstWheel, int lastWheel);
  bool SphereCast(engine::Vector3 origin, engine::Vector3 dir, engine::RaycastHit& hit);

  engine::Transform* tr = nullptr;
  engine::PhysicsWorld* physics = nullptr;
  int curCornerCast = 0;
  int lastGroundedCorner = 0;
  engine::Vector3 cornerCastPoints[4]{};
  std::vector<engine::ContactPoint> collisionContacts;
  engine::Vector3 localVelPrev{};
  engine::Vector3 localAccel{};
  float targetInput = 0;
  float maxGroundFriction = 1;
  float maxGroundSpeed = 1;
  float targetTurnSpeed = 0;
  float visualSteer = 0;
  float forwardTilt = 0;
  float sideTilt = 0;
  engine::Vector3 spinForward{0, 0, 1};
  engine::Vector3 spinUp{0, 1, 0};
  engine::Vector3 spinOffset{0, 0, 0};
  std::vector<engine::RaycastHit> groundHits;
  struct ProbeRay {
    engine::Vector3 origin, dir;  // the wheel's probe
    engine::Vector3 kartOrigin;   // the kart ray's start under the wheel's stable point
    float length = 0;
    int count = 0;
    bool kept = false;
  };
  std::vector<ProbeRay> probeRays;             // per wheel, this step's rays
  std::vector<engine::RaycastHit> probeHits;   // groundHits.size() per wheel
  mutable GroundLookup groundLookup;  // types of the colliders the ground rays hit
  engine::QueryRegion groundRegion;   // what this step's ground rays can reach, gathered once
  int curWheelCast = 0;
  int lastGroundedWheel = 0;
  std::vector<engine::Vector3> stableWheelPoints;
  float compression = 0;
  engine::Vector3 groundNormal{0, 1, 0};
  engine::Vector3 rawGroundNormal{0, 0, 0};
  engine::Vector3 groundVel{0, 0, 0};
  engine::Vector3 groundAngVel{0, 0, 0};
  float jumpTime = 0;
  bool jumped = false;
  bool leftGroundJump = false;
  float airTime = 0;
  bool isGravityCasting = false;
  bool driftReleased = false;
  float driftSwingTime = 0;
  engine::Vector3 targetForward{0, 0, 1};
  bool boostFailed = false;
  bool boostPadUsed = false;
  float boostPadTimer = 0;
  bool validBoost = true;
  float wallBounceTurn = 0;
  float wallHitTime = 0;
  std::unique_ptr<WallCollision> wallDetector;
  float accelInput = 0;
  float brakeInput = 0;
  float steerInput = 0;
  bool driftButton = false;
  bool driftButtonDown = false;
  bool boostButton = false;
  bool boostButtonDown = false;
  float lastLandTime = 0;
  engine::Vector3 nearestSurfacePoint{0, 0, 0};
  int curGravityCasts = 0;

  // Values computed once per physics step and shared by its phases.
  float stepTopSpeed = 0;
  float stepBoostFactor = 0;
  float stepTargetSpeed = 0;
  float stepDt = 0.02f;
  engine::RoutineId gravityRoutine = 0;

  friend struct KartTestAccess;
};

}  // namespace Skidpan
