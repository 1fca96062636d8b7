#pragma once
// The computer karts' driver: the basic follower's steering rule aimed at a
// point that slides towards the following waypoint (smooth corner cutting),
// plus the drift button held through sharp turns at speed, so the kart's own
// drift and boost rules apply as for the player. Backing out releases a drift.
#include "drivers/BasicWaypoint.h"
#include "drivers/DriftRule.h"
#include "drivers/FollowerRule.h"
#include "engine/core/Handle.h"
#include "input/KartInput.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace Skidpan {

class BasicWaypointFollowerDrift : public KartInput {
 public:
  // Creation step: base lookups, own transform, body and kart; nextPoint from targetPoint.
  void OnCreate() override;
  // Before the first frame (when the start hold enables it): nextPoint again.
  void OnStart() override;
  // Physics step: the rule on the step's poses (so a race is the same at any
  // frame rate); the targets go to the kart for its next step.
  void OnPhysicsStep() override;
  void OnFrame() override {}

  engine::Ref<BasicWaypoint> targetPoint;  // waypoint driven at
  engine::Ref<BasicWaypoint> nextPoint;    // always targetPoint's nextPoint
  float steerAmount = 10;
  float maxBrake = 0.2f;
  float minAccel = 0.5f;
  float reverseSpeedLimit = 5;     // m/s
  float reverseTimeThreshold = 3;  // s
  float reverseDuration = 1;       // s
  float driftStartThreshold = 1;
  float driftEndThreshold = 0.2f;
  float driftSpeedMultiplier = 0.02f;  // per m/s
  float driftSpeedMultiplierCap = 2;
  float distanceAdvanceFactor = 0.05f;  // per m: the aim starts sliding 20 m out

  // After the kart was put somewhere else (a respawn): targets the waypoint
  // after the one nearest to the kart, searching the chain from the current
  // target, and leaves any backing out or drift.
  void RetargetNearest();

  bool Reversing() const { return reversing; }
  float ReverseTime() const { return reverseTime; }
  // The aim point of the last step that ran (for tests and debug drawing).
  engine::Vector3 LastAim() const { return lastAim_; }

 protected:
  engine::Transform* tr = nullptr;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<Kart> kart;
  bool reversing = false;
  float reverseTime = 0;
  float reverseSteer = 1;

 private:
  engine::Vector3 lastAim_;
};

}  // namespace Skidpan
