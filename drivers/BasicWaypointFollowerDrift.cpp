/*
 * Drives a kart along a waypoint chain and also decides when it drifts. Each physics step aims at
 * a point computed from the target and the one after it, moves both on at arrival, runs the shared
 * follower rule and then updates the drift from the turn ahead. It can also rejoin the chain at
 * the waypoint nearest to the kart.
 */
#include "drivers/BasicWaypointFollowerDrift.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "kart/Kart.h"

namespace Skidpan {

void BasicWaypointFollowerDrift::OnCreate() {
  KartInput::OnCreate();
  tr = &GetTransform();
  rb = GetComponent<engine::Rigidbody>();
  kart = GetComponent<Kart>();
  if (BasicWaypoint* t = targetPoint.Get()) nextPoint = t->nextPoint;
}

void BasicWaypointFollowerDrift::OnStart() {
  // Done again because the target may have been set between creation and start.
  if (BasicWaypoint* t = targetPoint.Get()) nextPoint = t->nextPoint;
}

void BasicWaypointFollowerDrift::RetargetNearest() {
  BasicWaypoint* start = targetPoint.Get();
  if (!start || !tr) return;
  const engine::Vector3 p = tr->Position();
  BasicWaypoint* nearest = start;
  float best = (start->Position() - p).SqrMagnitude();
  // At most a few thousand links: a chain that does not loop back ends the walk.
  BasicWaypoint* w = start->nextPoint.Get();
  // The count also ends a walk round a loop that never returns to start, such as A to B to C and
  // back to B.
  for (int guard = 0; w && w != start && guard < 4096; ++guard, w = w->nextPoint.Get()) {
    const float d = (w->Position() - p).SqrMagnitude();
    if (d < best) {
      best = d;
      nearest = w;
    }
  }
  // Takes the point after the nearest, so the kart need not turn back for one it may have passed.
  // In a lap A, B, C with B nearest, the target becomes C and the next point A.
  BasicWaypoint* ahead = nearest->nextPoint.Get() ? nearest->nextPoint.Get() : nearest;
  targetPoint = ahead;
  nextPoint = ahead->nextPoint;
  reversing = false;
  reverseTime = 0;
  drifting = false;
}

void BasicWaypointFollowerDrift::OnPhysicsStep() {
  BasicWaypoint* a = targetPoint.Get();
  // A target given after the start step still finds its next point.
  if (a && !nextPoint) nextPoint = a->nextPoint;
  BasicWaypoint* b = nextPoint.Get();
  Kart* k = theKart.Get();
  engine::Transform* heading = k ? k->rotator.Get() : nullptr;
  if (!a || !b || !heading || !tr) return;  // the kart keeps its last controls

  const engine::Vector3 p = tr->Position();
  const engine::Vector3 aim = SlidingAim(p, a->Position(), b->Position(), distanceAdvanceFactor);
  lastAim_ = aim;
  const engine::Vector3 v = aim - p;

  // Arrival is measured to the waypoint itself, not the aim point.
  if ((a->Position() - p).SqrMagnitude() <= a->radius * a->radius) {
    targetPoint = a->nextPoint;
    if (BasicWaypoint* t = targetPoint.Get()) nextPoint = t->nextPoint;
  }

  const WaypointAim dir = AimAt(v, heading->Forward(), heading->Right());
  // Taken before the rule runs, so the step that begins a reverse still goes through the drift
  // test, and the release comes one step later.
  const bool wasReversing = reversing;
  const FollowerTuning tuning{steerAmount, maxBrake, minAccel, reverseSpeedLimit, reverseTimeThreshold,
                              reverseDuration};
  FollowerManoeuvre m{reversing, reverseTime, reverseSteer};
  const DriveTargets t = FollowWaypoint(m, tuning, dir, k->velMag, GetTime().fixedDeltaTime);
  reversing = m.reversing;
  reverseTime = m.reverseTime;
  reverseSteer = m.reverseSteer;
  targetAccel = t.accel;
  targetBrake = t.brake;
  targetSteer = t.steer;

  if (wasReversing) {
    drifting = false;  // backing out always releases the drift
  } else {
    Kart* own = kart.Get();
    // Read again because arrival may have moved both points on; the drift then looks at the new
    // leg.
    BasicWaypoint* ta = targetPoint.Get();
    BasicWaypoint* tb = nextPoint.Get();
    engine::Rigidbody* body = rb.Get();
    engine::Transform* ownHeading = own ? own->rotator.Get() : nullptr;
    if (body && ownHeading && ta && tb) {
      const engine::Vector3 g = (tb->Position() - ta->Position()).Normalized();
      // How far the coming leg points to the kart's right: 0 when straight ahead, 0.5 at 30
      // degrees right, negative to the left.
      const float l = engine::Vector3::Dot(g, ownHeading->Right());
      const DriftTuning dt{driftStartThreshold, driftEndThreshold, driftSpeedMultiplier, driftSpeedMultiplierCap};
      // The current state goes in too, since starting and ending a drift have separate thresholds.
      drifting = NextDrift(drifting, DriftScore(dir.side, l, body->Velocity().Magnitude(), dt), dt);
    }
  }
  KartInput::OnFrame();
}

}  // namespace Skidpan
