#pragma once
// The steering rule of the waypoint followers as a function of plain values:
// head for the waypoint, slow down when it is behind, back out when stuck.
#include "engine/core/Math.h"

namespace Skidpan {

// Where the waypoint lies seen from the kart: F = dot(D, forward) and
// S = dot(D, right) for the unit direction D towards it (both 0 when the kart
// stands on it). F is +1 straight ahead, S positive to the right.
struct WaypointAim {
  float forward = 0;
  float side = 0;
};
WaypointAim AimAt(engine::Vector3 toTarget, engine::Vector3 forwardAxis, engine::Vector3 rightAxis);

struct FollowerTuning {
  float steerAmount = 10;           // gain from sideways offset to steer
  float maxBrake = 0.2f;            // largest brake used while the waypoint is behind
  float minAccel = 0.5f;            // smallest acceleration ever requested while driving forward
  float reverseSpeedLimit = 5;      // m/s: below this the kart may be stuck
  float reverseTimeThreshold = 3;   // s below the limit before backing out
  float reverseDuration = 1;        // s of backing out
};

// The two driving states and the one timer they share.
struct FollowerManoeuvre {
  bool reversing = false;   // backing out
  float reverseTime = 0;    // s: time slow (driving) or time backing out (reversing)
  float reverseSteer = 1;   // steer held while backing out, chosen when it starts
};

struct DriveTargets {
  float accel = 0;
  float brake = 0;
  float steer = 0;
};

// One frame of the rule. Updates the manoeuvre; a change of state takes effect
// from the next frame. velMag in m/s, dt in seconds since the previous frame.
DriveTargets FollowWaypoint(FollowerManoeuvre& m, const FollowerTuning& t, WaypointAim aim, float velMag, float dt);

}  // namespace Skidpan
