/*
 * Checks the waypoint-following rule as plain arithmetic, with no kart or world. AimAt turns the
 * direction to a waypoint into a forward and a side part, and FollowWaypoint turns those, the
 * speed and the frame time into accel, brake and steer. FollowerManoeuvre carries the stuck count
 * and the backing-out state from call to call, so the tests that step it in a loop depend on the
 * number and order of calls.
 */
#include <gtest/gtest.h>

#include "drivers/FollowerRule.h"

using namespace Skidpan;
using engine::Vector3;

namespace {
const Vector3 kForward{0, 0, 1};
const Vector3 kRight{1, 0, 0};
}  // namespace

TEST(FollowerRule, AimIsTheUnitDirectionInTheKartsFrame) {
  struct Case {
    Vector3 toTarget;
    float forward, side;
  };
  // The direction is normalised before it is split: {-3, 4, 0} has length 5, so the side part is
  // -3 / 5 = -0.6. A vector too short to normalise gives 0 for both parts.
  const Case cases[] = {
      {{0, 0, 10}, 1, 0},              // straight ahead
      {{0, 0, -4}, -1, 0},             // straight behind
      {{3, 0, 0}, 0, 1},               // level, to the right
      {{-3, 4, 0}, 0, -0.6f},          // height counts in the direction
      {{0, 0, 0}, 0, 0},               // standing on it
      {{0, 0, 0.000001f}, 0, 0},       // shorter than the normalising threshold
  };
  for (const Case& c : cases) {
    WaypointAim a = AimAt(c.toTarget, kForward, kRight);
    EXPECT_NEAR(a.forward, c.forward, 1e-6f) << c.toTarget.x << "," << c.toTarget.y << "," << c.toTarget.z;
    EXPECT_NEAR(a.side, c.side, 1e-6f) << c.toTarget.x << "," << c.toTarget.y << "," << c.toTarget.z;
  }
}

TEST(FollowerRule, DrivingTargetsByWhereTheWaypointLies) {
  struct Case {
    const char* what;
    WaypointAim aim;
    float velMag;
    DriveTargets want;
  };
  // With forward part F above 0, accel is F but at least 0.5, and steer is 10 times the side part
  // S: 0.05 gives 0.5. With F at 0 or below, steer is only the sign of S, and brake is -F times
  // speed up to 0.2: 0.8 * 0.1 = 0.08, while 1 * 10 is capped.
  const Case cases[] = {
      {"ahead at speed: full accel, no brake", {1, 0}, 20, {1, 0, 0}},
      {"slightly right: steer grows with the gain", {0.995f, 0.05f}, 20, {0.995f, 0, 0.5f}},
      {"well right: steer beyond lock, the kart clamps it", {0.8f, 0.6f}, 20, {0.8f, 0, 6}},
      {"ahead but off to the left: never below minAccel", {0.3f, -0.95f}, 20, {0.5f, 0, -9.5f}},
      {"behind at 10 m/s: brake capped, full lock to its side", {-1, 0}, 10, {0.5f, 0.2f, 1}},
      {"behind to the left, slow: brake grows with speed", {-0.8f, -0.6f}, 0.1f, {0.5f, 0.08f, -1}},
      {"level to the left", {0, -1}, 10, {0.5f, 0, -1}},
      {"standing on it: F = S = 0 gives minAccel and steer +1", {0, 0}, 0, {0.5f, 0, 1}},
  };
  for (const Case& c : cases) {
    // A new state for each case: one call of 0.02 s is far from the 3 s threshold, so even the
    // slow cases must not start backing out.
    FollowerManoeuvre m;
    DriveTargets t = FollowWaypoint(m, FollowerTuning{}, c.aim, c.velMag, 0.02f);
    EXPECT_NEAR(t.accel, c.want.accel, 1e-5f) << c.what;
    EXPECT_NEAR(t.brake, c.want.brake, 1e-5f) << c.what;
    EXPECT_NEAR(t.steer, c.want.steer, 1e-5f) << c.what;
    EXPECT_FALSE(m.reversing) << c.what;
  }
}

TEST(FollowerRule, StuckDetectionStartsBackingOutAfterTheThreshold) {
  FollowerTuning tuning;
  FollowerManoeuvre m;
  const float dt = 0.1f;
  const WaypointAim leftAhead{0.9f, -0.1f};
  int frames = 0;
  while (!m.reversing && frames < 100) {
    DriveTargets t = FollowWaypoint(m, tuning, leftAhead, 1.0f, dt);
    ++frames;
    // The frame that starts the manoeuvre still drives forward.
    EXPECT_GT(t.accel, 0.0f);
    EXPECT_EQ(t.brake, 0.0f);
  }
  // More than 3 s below the limit: the 31st frame of 0.1 s (float sums land just past 3).
  EXPECT_NEAR(frames * dt, 3.1f, 0.101f);
  EXPECT_EQ(m.reverseTime, 0.0f);
  EXPECT_EQ(m.reverseSteer, 1.0f) << "waypoint on the left: back out steering right";

  int backing = 0;
  DriveTargets t;
  // The call that ends the manoeuvre clears reversing yet still returns backing-out targets, so
  // the targets are checked before the flag is.
  do {
    t = FollowWaypoint(m, tuning, leftAhead, 1.0f, dt);
    ++backing;
    EXPECT_EQ(t.accel, 0.0f);
    EXPECT_EQ(t.brake, 1.0f);
    EXPECT_EQ(t.steer, 1.0f);
  } while (m.reversing && backing < 100);
  EXPECT_NEAR(backing * dt, 1.1f, 0.101f) << "just over reverseDuration, the last frame still backs out";
  EXPECT_EQ(m.reverseTime, 0.0f);

  // Driving again; still slow, so the next backing-out comes after another 3 s.
  int again = 0;
  do {
    t = FollowWaypoint(m, tuning, leftAhead, 1.0f, dt);
    ++again;
    EXPECT_GT(t.accel, 0.0f) << "driving forward in frame " << again;
  } while (!m.reversing && again < 100);
  EXPECT_TRUE(m.reversing);
  EXPECT_NEAR(again * dt, 3.1f, 0.101f);
}

TEST(FollowerRule, AnyFastFrameRestartsTheStuckCount) {
  FollowerTuning tuning;
  FollowerManoeuvre m;
  for (int i = 0; i < 29; ++i) FollowWaypoint(m, tuning, {1, 0}, 4.9f, 0.1f);
  EXPECT_NEAR(m.reverseTime, 2.9f, 1e-4f);
  FollowWaypoint(m, tuning, {1, 0}, 5.0f, 0.1f);  // at the limit counts as moving
  EXPECT_EQ(m.reverseTime, 0.0f);
  // Had the earlier 2.9 s survived the fast frame, the second of these frames would bring the
  // count to 3.1 s and start backing out.
  for (int i = 0; i < 30; ++i) FollowWaypoint(m, tuning, {1, 0}, 0.0f, 0.1f);
  EXPECT_FALSE(m.reversing);
}

TEST(FollowerRule, BackingOutSteersAwayFromTheWaypointsSide) {
  struct Case {
    float side;
    float steer;
  };
  const Case cases[] = {{0.4f, -1}, {-0.4f, 1}, {0.0f, -1}};  // sign(0) = +1
  for (const Case& c : cases) {
    // Starts just short of the threshold, so one slow call of 0.02 s takes the count to 3.01 s and
    // fixes the steering side.
    FollowerManoeuvre m{false, 2.99f, 1};
    FollowWaypoint(m, FollowerTuning{}, {0.9f, c.side}, 0, 0.02f);
    ASSERT_TRUE(m.reversing);
    EXPECT_EQ(m.reverseSteer, c.steer) << c.side;
    // The side is mirrored here to show that the steer chosen at the start is kept, not worked out
    // again.
    DriveTargets t = FollowWaypoint(m, FollowerTuning{}, {0.9f, -c.side}, 0, 0.02f);
    EXPECT_EQ(t.steer, c.steer) << "held while backing out, whatever the waypoint does";
  }
}
