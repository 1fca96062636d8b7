#include "drivers/FollowerRule.h"

namespace Skidpan {

using engine::math::Clamp;
using engine::math::Sign;

WaypointAim AimAt(engine::Vector3 toTarget, engine::Vector3 forwardAxis, engine::Vector3 rightAxis) {
  engine::Vector3 d = toTarget.Normalized();
  return {engine::Vector3::Dot(d, forwardAxis), engine::Vector3::Dot(d, rightAxis)};
}

DriveTargets FollowWaypoint(FollowerManoeuvre& m, const FollowerTuning& t, WaypointAim aim, float velMag, float dt) {
  const float f = aim.forward;
  const float s = aim.side;
  if (m.reversing) {
    m.reverseTime += dt;
    if (m.reverseTime > t.reverseDuration) {
      m.reversing = false;
      m.reverseTime = 0;
    }
    // Held also in the frame in which the manoeuvre ends.
    return {0.0f, 1.0f, m.reverseSteer};
  }

  if (velMag < t.reverseSpeedLimit) {
    m.reverseTime += dt;
    if (m.reverseTime > t.reverseTimeThreshold) {
      m.reversing = true;
      m.reverseTime = 0;
      m.reverseSteer = -Sign(s);  // back out turning away from the waypoint's side
    }
  } else {
    m.reverseTime = 0;
  }

  DriveTargets out;
  out.accel = Clamp(f, t.minAccel, 1.0f);
  out.brake = Clamp(-f * velMag, 0.0f, t.maxBrake);
  out.steer = f > 0 ? s * t.steerAmount : Sign(s);  // level or behind: full lock towards its side
  return out;
}

}  // namespace Skidpan
