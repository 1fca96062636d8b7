// Drift, boost and hop through whole physics steps on flat ground.
#include <gtest/gtest.h>

#include <cmath>

#include "kart/Kart.h"
#include "tests/kart/KartTestWorld.h"

using namespace Skidpan;
using engine::Vector3;
using kart_test::Hold;
using kart_test::KartTestWorld;
using kart_test::TestKartOptions;

namespace {
struct Track {
  KartTestWorld w;
  Kart* kart;
  int starts = 0, fails = 0, jumps = 0, lands = 0;
  explicit Track(KartBoostType type = KartBoostType::DriftAuto, float frameSeconds = kart_test::kDt) {
    w.frameSeconds = frameSeconds;
    w.AddPlane(0, 1000, 10);
    TestKartOptions o;
    o.position = {0, 0.75f, -400};
    kart = &w.AddKart(o);
    kart->boostType = type;
    kart->boostStartEvent.AddListener([this] { ++starts; });
    kart->boostFailEvent.AddListener([this] { ++fails; });
    kart->jumpEvent.AddListener([this] { ++jumps; });
    kart->landEvent.AddListener([this] { ++lands; });
    w.Flush();
    w.SimulateWith(1, [&](int) { Hold(K(), 0); });  // settle
  }
  Kart& K() { return *kart; }
  void Drive(float seconds, float accel, float steer = 0, bool drift = false, bool boost = false,
             float brake = 0) {
    w.SimulateWith(seconds, [&](int) { Hold(K(), accel, brake, steer, drift, boost); });
  }
};
}  // namespace

TEST(KartDrift, SidedDriftHeldTwoAndAHalfSecondsPaysTwoLevels) {
  Track t;
  t.Drive(2, 1);
  t.Drive(0.3f, 1, 1, true);  // press: the hop; the side comes on landing
  ASSERT_TRUE(t.K().drifting);
  ASSERT_EQ(t.K().driftDir, 1);
  int startsBefore = t.starts;
  float speedBefore = t.K().localVel.z;
  // Hold until 2.5 s of sided charge.
  while (t.K().boostTime < 2.5f - 1e-4f) t.Drive(0.02f, 1, 1, true);
  EXPECT_EQ(t.K().boostCount, 2);
  t.Drive(0.02f, 1, 0, false);  // release
  EXPECT_EQ(t.starts, startsBefore + 1);
  EXPECT_NEAR(t.K().boostReserve, 2, 0.05f);
  EXPECT_FALSE(t.K().drifting);
  EXPECT_EQ(t.K().boostCount, 0);
  (void)speedBefore;
}

// Both hold at a display's frame rates too, where the kart's frame step (hop
// and drift start) runs several times, or not at all, between physics steps.
TEST(KartDrift, CountStopsAtMaxBoosts) {
  for (float frame : kart_test::kFrameLengths) {
    Track t(KartBoostType::DriftAuto, frame);
    t.Drive(2, 1);
    t.Drive(10, 1, 1, true);
    EXPECT_TRUE(t.K().drifting) << frame;
    EXPECT_EQ(t.K().boostCount, 3) << frame;
    EXPECT_EQ(t.jumps, 1) << frame;
  }
}

TEST(KartDrift, DriftTurnsTowardsItsSideWithStickCentred) {
  for (float frame : kart_test::kFrameLengths) {
    Track t(KartBoostType::DriftAuto, frame);
    t.Drive(2, 1);
    t.Drive(0.3f, 1, -1, true);
    ASSERT_EQ(t.K().driftDir, -1) << frame;
    t.Drive(1, 1, 0, true);
    // steer limit x drift angle 1.0 x side -1.
    float limit = 1 + (0.5f - 1) * std::fabs(t.K().localVel.z) / 30;
    EXPECT_NEAR(t.K().TargetTurnSpeed(), -limit, 0.05f) << frame;
  }
}

TEST(KartDrift, SlowingBelowMinSpeedPaysOutEarnedLevel) {
  Track t;
  t.Drive(2, 1);
  t.Drive(0.3f, 1, 1, true);
  while (t.K().boostCount < 1) t.Drive(0.02f, 1, 1, true);
  int before = t.starts;
  // Brake while holding the drift: below 5 m/s the drift ends and pays.
  t.K().brakeCancelsBoost = false;
  for (int i = 0; i < 400 && t.K().drifting; ++i) t.Drive(0.02f, 0, 1, true, false, 1);
  EXPECT_FALSE(t.K().drifting);
  EXPECT_EQ(t.starts, before);
  t.Drive(0.02f, 0, 1, true, false, 1);  // the next physics step pays out
  EXPECT_EQ(t.starts, before + 1);
}

TEST(KartDrift, WithoutAirDriftAPressInTheAirIsClearedNextStep) {
  KartTestWorld w;
  w.AddPlane(0);
  TestKartOptions o;
  o.position = {0, 20, 0};
  Kart& k = w.AddKart(o);
  k.canDriftInAir = true;
  w.Flush();
  w.SimulateWith(0.05f, [&](int) { Hold(k, 0, 0, 0, false); });
  k.canDriftInAir = false;
  KartTestAccess::driftReleased(k) = true;
  k.drifting = true;  // as if the press had started it
  w.Step();
  EXPECT_FALSE(k.drifting);
}

TEST(KartHop, HopFromLevelGroundAndItsLandingBoost) {
  Track t;
  t.K().jumpForce = 1500;  // a hop that clears the ground for a flight
  t.Drive(0.02f, 0, 0, true);
  EXPECT_EQ(t.jumps, 1);
  EXPECT_TRUE(t.K().Jumped());
  float maxAir = 0;
  bool leftGround = false;
  for (int i = 0; i < 200 && (t.K().Jumped() || !leftGround); ++i) {
    float before = t.K().AirTime();
    t.Drive(0.02f, 0, 0, true);
    leftGround = leftGround || t.K().LeftGroundJump();
    maxAir = std::max(maxAir, before);
  }
  EXPECT_TRUE(leftGround);
  EXPECT_FALSE(t.K().Jumped());
  EXPECT_GT(maxAir, 0.2f);
  EXPECT_EQ(t.starts, 1);
  // Reserve = min(airLandBoost 2, airTime) less the drain since landing.
  EXPECT_NEAR(t.K().boostReserve, std::min(2.0f, maxAir + 0.02f), 0.06f);
}

TEST(KartHop, SmallHopThatKeepsCornerContactGivesNoLandingBoost) {
  Track t;
  t.K().jumpForce = 0;  // the hop flag without a push
  t.Drive(0.02f, 0, 0, true);
  t.Drive(0.5f, 0, 0, true);
  EXPECT_FALSE(t.K().Jumped());
  EXPECT_EQ(t.starts, 0);
  EXPECT_EQ(t.K().boostReserve, 0);
}

TEST(KartBoostSchemes, ManualHoldSpendsTheAmount) {
  Track t(KartBoostType::Manual);
  t.K().boostAmount = 10;
  t.Drive(3, 0, 0, false, true);
  EXPECT_NEAR(t.K().boostAmount, 7, 0.03f);
  EXPECT_NEAR(t.K().boostReserve, 3, 0.03f);
  EXPECT_EQ(t.starts, 1);
  t.Drive(1, 0, 0, false, false);
  EXPECT_NEAR(t.K().boostReserve, 2, 0.03f);
  EXPECT_FALSE(t.K().ValidBoost());
}

TEST(KartBoostSchemes, BoostDrivesWithoutThrottle) {
  Track t;
  t.K().boostReserve = 3;
  t.Drive(1, 0);
  EXPECT_GT(t.K().localVel.z, 10);
}

TEST(KartBoostSchemes, BrakingEmptiesTheReserve) {
  Track t;
  t.K().boostReserve = 3;
  t.Drive(0.02f, 0, 0, false, false, 0.2f);
  EXPECT_EQ(t.K().boostReserve, 0);
}

TEST(KartBoostSchemes, DriftManualOverchargeFails) {
  Track t(KartBoostType::DriftManual);
  t.Drive(2, 1);
  t.Drive(0.3f, 1, 1, true);
  ASSERT_EQ(t.K().driftDir, 1);
  t.Drive(1.2f, 1, 1, true);
  EXPECT_GE(t.fails, 1);
  EXPECT_TRUE(t.K().BoostFailed());
  EXPECT_EQ(t.K().boostTime, 0);
}
