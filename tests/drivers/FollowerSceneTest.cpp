// The follower driving a real kart on flat ground: arrival, slowing for a
// waypoint behind it, backing out when stuck, and the skipped frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "drivers/BasicWaypoint.h"
#include "drivers/BasicWaypointFollower.h"
#include "kart/Kart.h"
#include "tests/kart/KartTestWorld.h"

using namespace Skidpan;
using engine::Vector3;
using kart_test::KartTestWorld;
using kart_test::TestKartOptions;

namespace {
struct FollowerWorld {
  KartTestWorld w;
  Kart* kart;
  BasicWaypointFollower* follower;

  explicit FollowerWorld(TestKartOptions o = {}, bool ground = true) {
    if (ground) w.AddPlane(0, 1000, 10);
    kart = &w.AddKart(o);
    follower = &w.lastKartRoot->AddComponent<BasicWaypointFollower>();
    w.Flush();
  }
  BasicWaypoint& Point(Vector3 pos, float radius = 1, BasicWaypoint* next = nullptr) {
    engine::SceneObject& o = w.world.CreateObject("waypoint");
    o.GetTransform().SetPosition(pos);
    auto& p = o.AddComponent<BasicWaypoint>();
    p.radius = radius;
    p.nextPoint = next;
    w.Flush();
    return p;
  }
  Vector3 KartPos() const { return kart->GetTransform().Position(); }
};
}  // namespace

TEST(FollowerScene, DrivesToEachWaypointAndAdvancesOnArrival) {
  FollowerWorld f;
  // Gentle bends: at full lock the kart circles about 9 m wide, so a waypoint
  // that needs a tighter turn would be orbited instead of reached.
  BasicWaypoint& last = f.Point({8, 0, 90}, 3);
  BasicWaypoint& second = f.Point({8, 0, 45}, 3, &last);
  BasicWaypoint& first = f.Point({0, 0, 15}, 3, &second);
  f.follower->targetPoint = &first;

  int advances = 0;
  BasicWaypoint* seen = &first;
  for (int i = 0; i < 1000 && f.follower->targetPoint; ++i) {
    f.w.Step();
    if (f.follower->targetPoint.Get() != seen) {
      ++advances;
      // Advanced in the frame the kart was inside the radius of the point it left.
      EXPECT_LE(Vector3::Distance(f.KartPos(), seen->Position()), seen->radius) << "waypoint " << advances;
      EXPECT_EQ(f.follower->targetPoint.Get(), seen->nextPoint.Get()) << "one step along the chain";
      seen = f.follower->targetPoint.Get();
    }
  }
  // Each waypoint once, in chain order; the chain's end leaves no target.
  EXPECT_EQ(advances, 3);
  EXPECT_FALSE(f.follower->targetPoint);

  // With the chain ended every frame is skipped: the kart keeps its last controls.
  const float accel = f.kart->AccelInput(), steer = f.kart->SteerInput();
  f.w.Step(10);
  EXPECT_EQ(f.kart->AccelInput(), accel);
  EXPECT_EQ(f.kart->SteerInput(), steer);
}

TEST(FollowerScene, ArrivalSwitchesTargetButThisFrameAimsAtTheReachedPoint) {
  // A kart standing exactly on its waypoint: F = S = 0, so accel minAccel, no brake, steer +1.
  FollowerWorld f({.position = {0, 0.8f, 0}}, false);
  f.kart->wheels.clear();  // no wheels: the kart stays where it is
  BasicWaypoint& next = f.Point({0, 0.8f, -30});
  BasicWaypoint& here = f.Point(f.KartPos(), 0, &next);  // radius 0: met only by standing on it
  f.follower->targetPoint = &here;
  f.w.Step();
  EXPECT_EQ(f.follower->targetPoint.Get(), &next);
  EXPECT_FLOAT_EQ(f.kart->AccelInput(), 0.5f);
  EXPECT_FLOAT_EQ(f.kart->BrakeInput(), 0.0f);
  EXPECT_FLOAT_EQ(f.kart->SteerInput(), 1.0f);
  // Next frame: the new waypoint straight behind, standing still.
  f.w.Step();
  EXPECT_FLOAT_EQ(f.kart->AccelInput(), 0.5f);
  EXPECT_FLOAT_EQ(f.kart->BrakeInput(), 0.0f);
  EXPECT_FLOAT_EQ(f.kart->SteerInput(), 1.0f) << "straight behind, S = 0: full lock right";
}

TEST(FollowerScene, RadiusZeroIsNotMetAHairOffThePoint) {
  FollowerWorld f({.position = {0, 0.8f, 0}}, false);
  f.kart->wheels.clear();  // no wheels: the kart stays where it is
  BasicWaypoint& next = f.Point({0, 0.8f, 30});
  BasicWaypoint& offPoint = f.Point(f.KartPos() + Vector3(0, 0, 0.01f), 0, &next);
  f.follower->targetPoint = &offPoint;
  f.w.Step(3);
  EXPECT_EQ(f.follower->targetPoint.Get(), &offPoint);
  EXPECT_FLOAT_EQ(f.kart->AccelInput(), 1.0f) << "1 cm ahead: still driven at";
}

TEST(FollowerScene, SlowsDownForAWaypointBehindAndTurnsBackForIt) {
  FollowerWorld f;
  BasicWaypoint& ahead = f.Point({0, 0, 400}, 1);
  f.follower->targetPoint = &ahead;
  f.w.Simulate(1.5f);
  const float speed = f.kart->velMag;
  ASSERT_GT(speed, 10.0f) << "the kart got going";

  // A waypoint behind and a little to the left.
  const Vector3 p = f.KartPos();
  BasicWaypoint& behind = f.Point({p.x - 3, 0, p.z - 40}, 3);
  f.follower->targetPoint = &behind;
  f.w.Step();
  EXPECT_FLOAT_EQ(f.kart->AccelInput(), 0.5f);
  EXPECT_FLOAT_EQ(f.kart->BrakeInput(), 0.2f) << "brake capped at maxBrake";
  EXPECT_FLOAT_EQ(f.kart->SteerInput(), -1.0f) << "full lock towards its side";

  // It slows, turns round and reaches it.
  float minSpeed = speed;
  bool reached = false;
  for (int i = 0; i < 1500 && !reached; ++i) {
    f.w.Step();
    minSpeed = std::min(minSpeed, f.kart->velMag);
    reached = f.follower->targetPoint.Get() != &behind;
  }
  EXPECT_TRUE(reached);
  EXPECT_LT(minSpeed, speed - 2);
}

TEST(FollowerScene, BacksOutWhenStuckAgainstAWall) {
  FollowerWorld f;
  f.w.AddBox({0, 1, 4}, {20, 2, 1}, false, "wall");  // across the way, 3.5 m ahead
  BasicWaypoint& beyond = f.Point({1, 0, 30}, 1);   // a little to the right, behind the wall
  f.follower->targetPoint = &beyond;

  float startedAt = -1, endedAt = -1, lastFast = 0;
  float minLocalZ = 0;
  float reverseSteer = 0;
  for (int i = 0; i < 400 && endedAt < 0; ++i) {
    f.w.Step();
    const float t = float(i + 1) * kart_test::kDt;
    if (startedAt < 0 && f.kart->velMag >= 5) lastFast = t;  // the speed this frame's follower saw
    if (f.follower->Reversing() && startedAt < 0) {
      startedAt = t;
      reverseSteer = f.follower->ReverseSteer();
    }
    if (startedAt >= 0 && !f.follower->Reversing() && endedAt < 0) endedAt = t;
    if (f.follower->Reversing()) minLocalZ = std::min(minLocalZ, f.kart->localVel.z);
    if (startedAt >= 0 && f.follower->Reversing() && t > startedAt + kart_test::kDt) {
      ASSERT_FLOAT_EQ(f.kart->AccelInput(), 0.0f);
      ASSERT_FLOAT_EQ(f.kart->BrakeInput(), 1.0f);
    }
  }
  ASSERT_GT(startedAt, 0) << "the kart never backed out";
  ASSERT_GT(lastFast, 0) << "the kart reached the wall at speed";
  // Just over 3 s after it was last at 5 m/s or more.
  EXPECT_GT(startedAt - lastFast, 3.0f);
  EXPECT_LT(startedAt - lastFast, 3.05f);
  EXPECT_EQ(reverseSteer, -1.0f) << "waypoint to the right: back out steering left";
  EXPECT_GT(endedAt - startedAt, 1.0f);
  EXPECT_LT(endedAt - startedAt, 1.1f);
  EXPECT_LT(minLocalZ, -0.5f) << "the kart really rolled backwards";
  EXPECT_FLOAT_EQ(f.kart->BrakeInput(), 1.0f) << "the frame that ends the manoeuvre still backs out";
  f.w.Step();
  EXPECT_GT(f.kart->AccelInput(), 0.0f) << "driving forward again";
}

TEST(FollowerScene, MissingReferencesSkipTheFrame) {
  FollowerWorld f;
  f.kart->SetAccel(0.3f);
  f.kart->SetSteer(-0.4f);
  f.w.Step(3);  // no targetPoint
  EXPECT_FLOAT_EQ(f.kart->AccelInput(), 0.3f);
  EXPECT_FLOAT_EQ(f.kart->SteerInput(), -0.4f);

  BasicWaypoint& p = f.Point({0, 0, 50});
  f.follower->targetPoint = &p;
  f.w.world.Destroy(p.Object());  // a destroyed waypoint reads as empty
  f.w.Step(3);
  EXPECT_FLOAT_EQ(f.kart->AccelInput(), 0.3f);
  EXPECT_FALSE(f.follower->targetPoint);
}

TEST(FollowerScene, WaypointFacesItsNextPoint) {
  KartTestWorld w;
  auto point = [&](Vector3 pos) -> BasicWaypoint& {
    engine::SceneObject& o = w.world.CreateObject("waypoint");
    o.GetTransform().SetPosition(pos);
    return o.AddComponent<BasicWaypoint>();
  };
  BasicWaypoint& a = point({0, 0, 0});
  BasicWaypoint& b = point({10, 2, 0});
  BasicWaypoint& same = point({10, 2, 0});
  a.nextPoint = &b;
  b.nextPoint = &same;
  w.Flush();
  a.FaceNextPoint();
  const Vector3 f = a.GetTransform().Forward();
  EXPECT_NEAR(f.x, 10 / std::sqrt(104.0f), 1e-5f);
  EXPECT_NEAR(f.y, 2 / std::sqrt(104.0f), 1e-5f);
  EXPECT_NEAR(a.GetTransform().Right().y, 0, 1e-5f) << "kept upright";
  b.FaceNextPoint();  // on top of its next point: unchanged
  same.FaceNextPoint();  // chain end: unchanged
  EXPECT_EQ(b.GetTransform().Rotation(), engine::Quaternion::Identity());
  EXPECT_EQ(same.GetTransform().Rotation(), engine::Quaternion::Identity());
}
