#pragma once
// drivers/: computer drivers. Waypoint chains (BasicWaypoint) and the input
// sources that drive a kart along them by computing the same accelerate, brake
// and steer targets a player would give.
// Depends on: engine/core, kart/ (Kart: rotator, velMag), input/ (KartInput,
// which hands the targets to the kart's setters).
// Does not: touch the kart's physics, pick waypoints by distance, or drift and
// boost (the drifting follower builds on the same rule, FollowerRule.h).
#include "drivers/BasicWaypoint.h"
#include "drivers/FollowerRule.h"
#include "engine/core/Handle.h"
#include "input/KartInput.h"

namespace engine {
class Transform;
}

namespace Skidpan {

// Heads for targetPoint, takes the next waypoint on arrival, slows down when
// the waypoint is behind and backs out after being slow for too long.
class BasicWaypointFollower : public KartInput {
 public:
  // Creation step: the base lookups, then this object's transform.
  void OnCreate() override;
  // Physics step: the steering rule on the step's poses, then the targets go to
  // the kart for its next step. Deciding here, not per frame, keeps a computer
  // driver's race the same at any frame rate.
  void OnPhysicsStep() override;
  // Nothing per frame: the targets were handed over in the physics step.
  void OnFrame() override {}

  engine::Ref<BasicWaypoint> targetPoint;  // waypoint driven at; may be set at any time
  float steerAmount = 10;
  float maxBrake = 0.2f;
  float minAccel = 0.5f;
  float reverseSpeedLimit = 5;     // m/s
  float reverseTimeThreshold = 3;  // s
  float reverseDuration = 1;       // s

  bool Reversing() const { return reversing; }
  float ReverseTime() const { return reverseTime; }
  float ReverseSteer() const { return reverseSteer; }

 protected:
  engine::Transform* tr = nullptr;  // own transform, the kart object's position
  bool reversing = false;
  float reverseTime = 0;
  float reverseSteer = 1;
};

}  // namespace Skidpan
