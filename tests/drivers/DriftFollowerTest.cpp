// The drifting follower's aim point and drift score, backing out releasing a
// drift, a respawned kart picking up the route, and the player's wrong-way watch.
#include <gtest/gtest.h>

#include <cmath>

#include "drivers/BasicWaypoint.h"
#include "drivers/BasicWaypointFollowerDrift.h"
#include "drivers/BasicWaypointFollowerPlayer.h"
#include "drivers/DriftRule.h"
#include "kart/Kart.h"
#include "tests/kart/KartTestWorld.h"

using namespace Skidpan;
using engine::Vector3;
using kart_test::KartTestWorld;

TEST(DriftRule, AimPointSlidesTowardsTheNextWaypointFromTwentyMetresOut) {
  const Vector3 a{0, 0, 0}, b{0, 0, 40};
  struct Case { float metresOut; Vector3 want; } cases[] = {
      {30, a},           // k = 0: the waypoint itself
      {20, a},           // the slide starts here
      {10, {0, 0, 20}},  // k = 0.5: halfway to the next one
      {0, b},            // standing on it: the next one
  };
  for (auto c : cases) {
    Vector3 aim = SlidingAim({c.metresOut, 0, 0}, a, b, 0.05f);
    EXPECT_NEAR(aim.z, c.want.z, 1e-4f) << c.metresOut << " m out";
    EXPECT_NEAR(aim.x, c.want.x, 1e-4f);
  }
}

TEST(DriftRule, ScoreThresholdsAndHysteresis) {
  const DriftTuning t;
  // 30 m/s weighs 0.6: a drift starts above |S + L| = 1.67 and ends below 0.33.
  EXPECT_FALSE(NextDrift(false, DriftScore(1.0f, 0.66f, 30, t), t));
  EXPECT_TRUE(NextDrift(false, DriftScore(1.0f, 0.68f, 30, t), t));
  EXPECT_TRUE(NextDrift(true, DriftScore(0.2f, 0.14f, 30, t), t)) << "between the thresholds it holds";
  EXPECT_FALSE(NextDrift(false, DriftScore(0.2f, 0.14f, 30, t), t));
  EXPECT_FALSE(NextDrift(true, DriftScore(0.2f, 0.12f, 30, t), t)) << "below 0.33 it ends";
  // At 25 m/s or less the score is at most 1, which does not start a drift.
  for (float speed : {25.0f, 20.0f, 0.0f}) EXPECT_FALSE(NextDrift(false, DriftScore(1, 1, speed, t), t)) << speed;
  // The weighting stops at 2 from 100 m/s on.
  EXPECT_FLOAT_EQ(DriftScore(0.5f, 0, 100, t), 1.0f);
  EXPECT_FLOAT_EQ(DriftScore(0.5f, 0, 400, t), 1.0f);
}

TEST(WrongWayRule, FacingAwayRaisesItAndItStaysUpBeyondFortyMetres) {
  bool wrong = false, show = false, logged = false;
  // Facing backwards 50 m from the aim point: raised, shown, logged.
  wrong = WrongWay(wrong, -1, 50, 40, show, logged);
  EXPECT_TRUE(wrong);
  EXPECT_TRUE(show);
  EXPECT_TRUE(logged);
  // Turned back towards it, still 45 m away: still shown.
  wrong = WrongWay(wrong, 1, 45, 40, show, logged);
  EXPECT_TRUE(wrong);
  EXPECT_TRUE(show);
  EXPECT_FALSE(logged);
  // At 39 m: hidden and cleared.
  wrong = WrongWay(wrong, 1, 39, 40, show, logged);
  EXPECT_FALSE(wrong);
  EXPECT_FALSE(show);
  // Facing backwards 30 m away: logged every frame, never shown, cleared at the end of each.
  for (int i = 0; i < 3; ++i) {
    wrong = WrongWay(wrong, -1, 30, 40, show, logged);
    EXPECT_TRUE(logged);
    EXPECT_FALSE(show);
    EXPECT_FALSE(wrong);
  }
}

namespace {
// Reaches the follower's drive state.
class ProbeDrift : public BasicWaypointFollowerDrift {
 public:
  void Set(bool drift, bool reverse) {
    drifting = drift;
    reversing = reverse;
  }
};

struct DriftWorld {
  KartTestWorld w;
  Kart* kart;
  ProbeDrift* follower;
  std::vector<BasicWaypoint*> loop;

  explicit DriftWorld(float side = 40, float radius = 3) {
    w.AddPlane(0, 1000, 10);
    kart = &w.AddKart();
    follower = &w.lastKartRoot->AddComponent<ProbeDrift>();
    // A square loop, the first corner straight ahead.
    const Vector3 corners[] = {{0, 0, side}, {side, 0, side}, {side, 0, 0}, {0, 0, 0}};
    for (Vector3 c : corners) {
      auto& o = w.world.CreateObject("wp");
      o.GetTransform().SetPosition(c);
      auto& p = o.AddComponent<BasicWaypoint>();
      p.radius = radius;
      loop.push_back(&p);
    }
    for (size_t i = 0; i < loop.size(); ++i) loop[i]->nextPoint = loop[(i + 1) % loop.size()];
    follower->targetPoint = loop[0];
    w.Flush();
  }
};
}  // namespace

TEST(DriftFollower, BackingOutReleasesTheDriftInItsFirstStep) {
  DriftWorld d;
  d.w.Simulate(0.1f);
  d.follower->Set(true, true);
  d.w.world.Tick(kart_test::kDt);
  EXPECT_FALSE(d.follower->Drifting());
  EXPECT_EQ(d.follower->TargetBrake(), 1.0f);
  EXPECT_EQ(d.follower->TargetAccel(), 0.0f);
}

TEST(DriftFollower, DrivesTheLoopWaypointByWaypoint) {
  DriftWorld d(150, 8);
  int advances = 0;
  BasicWaypoint* last = d.follower->targetPoint.Get();
  for (int i = 0; i < 50 * 60; ++i) {
    d.w.world.Tick(kart_test::kDt);
    if (d.follower->targetPoint.Get() != last) {
      ++advances;
      last = d.follower->targetPoint.Get();
      EXPECT_EQ(d.follower->nextPoint.Get(), last->nextPoint.Get()) << "nextPoint follows the target";
    }
  }
  EXPECT_GE(advances, 4) << "a lap of the square in a minute";
}

TEST(DriftFollower, AfterARespawnItTargetsTheWaypointAfterTheNearest) {
  DriftWorld d;
  d.w.Simulate(0.1f);
  // Put the kart beside the third corner, as a respawn would.
  d.kart->GetTransform().SetPosition({39, 0.8f, 1});
  d.follower->Set(true, true);
  d.follower->RetargetNearest();
  EXPECT_EQ(d.follower->targetPoint.Get(), d.loop[3]);
  EXPECT_EQ(d.follower->nextPoint.Get(), d.loop[0]);
  EXPECT_FALSE(d.follower->Drifting());
  EXPECT_FALSE(d.follower->Reversing());
}

TEST(PlayerFollower, WatchesTheRouteWithoutDrivingWhenControlsAreElsewhere) {
  KartTestWorld w;
  w.AddPlane(0, 1000, 10);
  // A level: root, route holder, waypoints 0 -> 1 -> 0 straight behind the kart.
  auto& level = w.world.CreateObject("Level");
  auto& info = level.AddComponent<Level_Info>();
  auto& route = w.world.CreateObject("Route", &level.GetTransform());
  BasicWaypoint* pts[2];
  const Vector3 at[2] = {{0, 0, -60}, {0, 0, -120}};
  for (int i = 0; i < 2; ++i) {
    auto& o = w.world.CreateObject("wp", &route.GetTransform());
    o.GetTransform().SetPosition(at[i]);
    pts[i] = &o.AddComponent<BasicWaypoint>();
    pts[i]->radius = 2;
  }
  pts[0]->nextPoint = pts[1];
  pts[1]->nextPoint = pts[0];
  EXPECT_EQ(FirstRouteWaypoint(info), pts[0]);
  w.AddKart();
  auto& msg = w.world.CreateObject("WrongText");
  msg.SetActive(false);
  auto& watch = w.lastKartRoot->AddComponent<BasicWaypointFollowerPlayer>();
  watch.levels = {&info};
  watch.WrongText = &msg;
  watch.applyControls = false;
  w.Flush();
  ASSERT_EQ(watch.targetPoint.Get(), pts[0]) << "level 0 (no \"level\" stored): its first waypoint";
  w.world.Tick(kart_test::kDt);
  // Facing +z with the route 60 m behind: wrong way, message shown.
  EXPECT_TRUE(watch.wrong);
  EXPECT_TRUE(msg.ActiveSelf());
}
