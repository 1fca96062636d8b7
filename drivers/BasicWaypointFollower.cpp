/*
 * Steers a kart along a waypoint chain, once per physics step. Each step measures the way to the
 * target, moves the target on when it is within the radius, and lets the shared follower rule turn
 * the aim into accelerate, brake and steer values.
 */
#include "drivers/BasicWaypointFollower.h"

#include "engine/core/Transform.h"
#include "kart/Kart.h"

namespace Skidpan {

void BasicWaypointFollower::OnCreate() {
  KartInput::OnCreate();
  tr = &GetTransform();
}

void BasicWaypointFollower::OnPhysicsStep() {
  BasicWaypoint* point = targetPoint.Get();
  Kart* kart = theKart.Get();
  engine::Transform* heading = kart ? kart->rotator.Get() : nullptr;
  // Missing references: skip the step; the kart keeps its last controls.
  if (!point || !heading || !tr) return;

  const engine::Vector3 toTarget = point->Position() - tr->Position();
  // Arrival: the next waypoint counts from the next step on.
  if (toTarget.SqrMagnitude() <= point->radius * point->radius) targetPoint = point->nextPoint;

  const WaypointAim aim = AimAt(toTarget, heading->Forward(), heading->Right());
  const FollowerTuning tuning{steerAmount, maxBrake, minAccel, reverseSpeedLimit, reverseTimeThreshold,
                              reverseDuration};
  // The rule updates this copy of the reversing state, so it must be written back for the next
  // step.
  FollowerManoeuvre m{reversing, reverseTime, reverseSteer};
  const DriveTargets t = FollowWaypoint(m, tuning, aim, kart->velMag, GetTime().deltaTime);
  reversing = m.reversing;
  reverseTime = m.reverseTime;
  reverseSteer = m.reverseSteer;

  targetAccel = t.accel;
  targetBrake = t.brake;
  targetSteer = t.steer;
  // This class's own OnFrame is empty, so the base version is called here by name to pass the
  // targets on.
  KartInput::OnFrame();
}

}  // namespace Skidpan
