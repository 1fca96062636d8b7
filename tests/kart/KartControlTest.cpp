// Control setters, boost and drift bookkeeping, queries and spin-out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kart/Kart.h"
#include "tests/kart/KartTestWorld.h"

using namespace Skidpan;
using engine::Vector3;
using kart_test::KartTestWorld;

// The down flag compares each call with the button value stored by the call before. Call the
// setter once per frame: a second call with true before OnFrame would wipe the press before the
// frame step sees it. A call with false arms the next edge.
TEST(KartSetters, DriftEdgeLastsOneSetterCall) {
  Kart k;
  k.SetDrift(true);
  EXPECT_TRUE(k.DriftButtonDown());
  EXPECT_TRUE(k.DriftButton());
  k.SetDrift(true);
  EXPECT_FALSE(k.DriftButtonDown());
  EXPECT_TRUE(k.DriftButton());
  k.SetDrift(false);
  k.SetDrift(true);
  EXPECT_TRUE(k.DriftButtonDown());
}

TEST(KartSetters, BoostEdgeLikeDrift) {
  Kart k;
  k.SetBoost(true);
  EXPECT_TRUE(k.BoostButtonDown());
  k.SetBoost(true);
  EXPECT_FALSE(k.BoostButtonDown());
  EXPECT_TRUE(k.BoostButton());
}

TEST(KartSetters, InactiveStoresNeutralValues) {
  Kart k;
  k.active = false;
  // Inputs given to an inactive kart read back as zero or up, and the presses leave no down edge
  // behind.
  k.SetSteer(0.7f);
  k.SetAccel(1);
  k.SetBrake(1);
  k.SetDrift(true);
  k.SetBoost(true);
  EXPECT_EQ(k.SteerInput(), 0);
  EXPECT_EQ(k.AccelInput(), 0);
  EXPECT_EQ(k.BrakeInput(), 0);
  EXPECT_FALSE(k.DriftButton());
  EXPECT_FALSE(k.DriftButtonDown());
  EXPECT_FALSE(k.BoostButton());
  EXPECT_FALSE(k.BoostButtonDown());
}

TEST(KartSetters, ClampRanges) {
  // Steering keeps its sign and is held to -1..1, while throttle and brake are held to 0..1, so
  // -0.5 gives them 0. NaN needs its own handling, because a plain clamp lets it through: both of
  // its comparisons are false.
  struct Case {
    float in, steer, accel, brake;
  } cases[] = {{3, 1, 1, 1},
               {-0.5f, -0.5f, 0, 0},
               {-7, -1, 0, 0},
               {0.25f, 0.25f, 0.25f, 0.25f},
               // A broken axis or driver that hands over NaN gets a neutral control.
               {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0},
               {std::numeric_limits<float>::infinity(), 1, 1, 1},
               {-std::numeric_limits<float>::infinity(), -1, 0, 0}};
  for (const Case& c : cases) {
    Kart k;
    k.SetSteer(c.in);
    k.SetAccel(c.in);
    k.SetBrake(c.in);
    EXPECT_FLOAT_EQ(k.SteerInput(), c.steer) << c.in;
    EXPECT_FLOAT_EQ(k.AccelInput(), c.accel) << c.in;
    EXPECT_FLOAT_EQ(k.BrakeInput(), c.brake) << c.in;
  }
}

TEST(KartBoost, AddBoostByScheme) {
  Kart autoKart;
  autoKart.AddBoost(5);
  EXPECT_FLOAT_EQ(autoKart.boostReserve, 5);  // the reserve limit is infinite by default

  Kart manual;
  manual.boostType = KartBoostType::Manual;
  // The Manual scheme fills the tank and not the reserve: 8 + 5 = 13, cut to the tank limit of 10.
  manual.boostAmount = 8;
  manual.AddBoost(5);
  EXPECT_FLOAT_EQ(manual.boostAmount, 10);
  EXPECT_FLOAT_EQ(manual.boostReserve, 0);

  Kart limited;
  limited.boostType = KartBoostType::DriftManual;
  limited.boostReserveLimit = 3;
  limited.AddBoost(5);
  EXPECT_FLOAT_EQ(limited.boostReserve, 3);

  Kart cannot;
  // Turning boosts off blocks both forms of AddBoost.
  cannot.canBoost = false;
  cannot.AddBoost(5);
  cannot.AddBoost(5, 3);
  EXPECT_FLOAT_EQ(cannot.boostReserve, 0);
}

TEST(KartBoost, EndDriftBoostPaysLevelsWithPush) {
  // The payout also pushes the rigidbody, so this test needs a kart in a world. The push goes
  // along forwardDir, which is set by hand because no step has run.
  KartTestWorld w;
  w.AddPlane(-50);
  Kart& k = w.AddKart();
  w.Flush();
  k.forwardDir = {0, 0, 1};
  int starts = 0;
  k.boostStartEvent.AddListener([&] { ++starts; });
  k.drifting = true;
  k.driftDir = 1;
  k.boostCount = 2;
  k.boostTime = 2.5f;
  k.EndDriftBoost();
  EXPECT_FLOAT_EQ(k.boostReserve, 2);
  EXPECT_EQ(starts, 1);
  // Read without a step in between: the push changes the velocity at once.
  EXPECT_NEAR(k.rb->Velocity().z, 2.0f, 1e-4f);
  EXPECT_FALSE(k.drifting);
  EXPECT_EQ(k.driftDir, 0);
  EXPECT_EQ(k.boostCount, 0);
  EXPECT_EQ(k.boostTime, 0);

  k.EndDriftBoost();  // no levels: no event, no push
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(k.boostReserve, 2);
}

TEST(KartBoost, EndDriftBoostWithoutCanBoostStillClears) {
  Kart k;
  k.canBoost = false;
  k.boostCount = 2;
  // Clearing does not depend on canBoost. Levels, charge and the failed flag all go, or they would
  // carry over into the next drift; only the payout and its event are held back.
  k.boostTime = 1;
  KartTestAccess::boostFailed(k) = true;
  int starts = 0;
  k.boostStartEvent.AddListener([&] { ++starts; });
  k.EndDriftBoost();
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(k.boostCount, 0);
  EXPECT_EQ(k.boostTime, 0);
  EXPECT_FALSE(k.BoostFailed());
  EXPECT_EQ(k.boostReserve, 0);
}

TEST(KartQueries, BoostValueByScheme) {
  // DriftAuto shows progress towards the next level: 2.5 with 2 levels gives 0.5, and 3 levels
  // read as full. DriftManual shows the charge itself. Manual shows the filled share of the tank,
  // 4 / 10 = 0.4; with a limit of 0 it becomes 4 / 0.01 = 400, so this scheme's value can exceed
  // 1.
  struct Case {
    KartBoostType type;
    float boostTime;
    int boostCount;
    float amount, amountLimit;
    float expected;
  } cases[] = {
      {KartBoostType::DriftAuto, 2.5f, 2, 10, 10, 0.5f},   {KartBoostType::DriftAuto, 2.5f, 3, 10, 10, 1.0f},
      {KartBoostType::DriftManual, 0.3f, 0, 10, 10, 0.3f}, {KartBoostType::Manual, 0, 0, 4, 10, 0.4f},
      {KartBoostType::Manual, 0, 0, 4, 0, 400.0f},  // the limit divides by at least 0.01
  };
  for (const Case& c : cases) {
    Kart k;
    k.boostType = c.type;
    k.boostTime = c.boostTime;
    k.boostCount = c.boostCount;
    k.boostAmount = c.amount;
    k.boostAmountLimit = c.amountLimit;
    EXPECT_NEAR(k.GetBoostValue(), c.expected, 1e-4f) << int(c.type) << " " << c.boostTime;
  }
}

TEST(KartQueries, BoostValueStaysAGaugeForAnUnsetInterval) {
  // A DriftAuto gauge with no usable charge interval still reads 0..1, never NaN.
  for (float interval : {0.0f, -1.0f}) {
    // With an interval of 0, a plain division would give NaN for time 0 and infinity for the other
    // times.
    for (float boostTime : {0.0f, 0.7f, 2.5f}) {
      Kart k;
      k.autoBoostInterval = interval;
      k.boostTime = boostTime;
      float v = k.GetBoostValue();
      EXPECT_TRUE(std::isfinite(v)) << interval << " " << boostTime;
      EXPECT_GE(v, 0.0f) << interval << " " << boostTime;
      EXPECT_LE(v, 1.0f) << interval << " " << boostTime;
    }
  }
}

TEST(KartQueries, BoostReadyByScheme) {
  // DriftAuto needs at least one earned level, DriftManual a charge of 0.5 or more (0.49 is
  // refused), and Manual something in the tank.
  Kart a;
  EXPECT_FALSE(a.IsBoostReady());
  a.boostCount = 1;
  EXPECT_TRUE(a.IsBoostReady());
  Kart m;
  m.boostType = KartBoostType::DriftManual;
  m.boostTime = 0.49f;
  EXPECT_FALSE(m.IsBoostReady());
  m.boostTime = 0.5f;
  EXPECT_TRUE(m.IsBoostReady());
  Kart n;
  n.boostType = KartBoostType::Manual;
  n.boostAmount = 0;
  EXPECT_FALSE(n.IsBoostReady());
}

TEST(KartQueries, JumpedAirTime) {
  Kart k;
  KartTestAccess::airTime(k) = 0.7f;
  // Air time counts only after a jump; driving off an edge reports 0.
  EXPECT_EQ(k.GetJumpedAirTime(), 0);
  KartTestAccess::jumped(k) = true;
  EXPECT_FLOAT_EQ(k.GetJumpedAirTime(), 0.7f);
}

TEST(KartSpinOut, ZeroTurnsEndsAtOnce) {
  KartTestWorld w;
  Kart& k = w.AddKart();
  w.Flush();
  int spins = 0;
  k.spinOutEvent.AddListener([&] { ++spins; });
  k.drifting = true;
  k.driftDir = -1;
  k.boostCount = 2;
  k.boostTime = 2;
  k.boostReserve = 4;
  // Zero turns skip the spinning but not its price: the event fires, the drift ends, levels and
  // reserve are lost and the boost is marked as failed.
  k.SpinOut(Kart::SpinAxis::Yaw, 0);
  EXPECT_EQ(spins, 1);
  EXPECT_FALSE(k.spinningOut);
  EXPECT_FALSE(k.drifting);
  EXPECT_EQ(k.driftDir, 0);
  EXPECT_EQ(k.boostCount, 0);
  EXPECT_EQ(k.boostReserve, 0);
  EXPECT_TRUE(k.BoostFailed());
}

TEST(KartSpinOut, ARateThatCannotTurnEndsAtOnce) {
  // None of these rates can bring the angle to its target: zero stands still, a negative rate
  // moves away from it, and NaN fails every comparison.
  for (float rate : {0.0f, -3.0f, std::nanf("")}) {
    KartTestWorld w;
    Kart& k = w.AddKart();
    w.Flush();
    k.spinRate = rate;
    k.SpinOut(Kart::SpinAxis::Roll, 2);
    w.Step();
    EXPECT_FALSE(k.spinningOut) << "spinRate " << rate << " left the kart spun out";
  }
}

TEST(KartSpinOut, PitchAngleGrowthAndHop) {
  KartTestWorld w;
  Kart& k = w.AddKart();
  w.Flush();
  k.spinRate = 10;
  k.spinHeight = 1;
  k.SpinOut(Kart::SpinAxis::Pitch, 1);
  ASSERT_TRUE(k.spinningOut);
  const float total = 2 * engine::kPi;
  // The sequence has made its first increment; follow it step by step.
  float prevAngle = std::fabs(std::atan2(k.SpinForward().y, k.SpinForward().z));
  // SpinOut makes the first increment itself, before any step: 10 x 1 x 0.02 = 0.2 rad. That is
  // why steps starts at 1.
  EXPECT_NEAR(prevAngle, 10 * 1 * kart_test::kDt, 1e-4f);
  float c = prevAngle;
  float maxOffset = 0;
  int steps = 1;
  int spinOuts = 0;
  // Attached after the first SpinOut, so it counts only the repeated calls in the loop, which must
  // fire nothing.
  k.spinOutEvent.AddListener([&] { ++spinOuts; });
  // The bound of 1000 makes a spin that never ends fail the test instead of hanging it.
  while (k.spinningOut && steps < 1000) {
    float before = c;
    k.SpinOut(Kart::SpinAxis::Yaw, 3);  // ignored while spinning
    w.Step();
    ++steps;
    // The last step resets the pose, so the sine check below holds only while the spin runs.
    if (!k.spinningOut) break;
    // The rate scales with the angle left, held to 0.1..1. It is full until the last radian, then
    // slows: with 0.5 rad left a step is 10 x 0.5 x 0.02 = 0.1. The lower bound keeps steps at
    // 0.02 or more, so the spin does reach its end.
    float expectedStep = 10 * std::clamp(total - before, 0.1f, 1.0f) * kart_test::kDt;
    c = before + expectedStep;
    maxOffset = std::max(maxOffset, k.SpinOffset().y);
    // The hop is half a sine wave over the whole spin, highest at half a turn, where it equals
    // spinHeight.
    EXPECT_NEAR(k.SpinOffset().y, std::sin(c / total * engine::kPi), 2e-3f);
  }
  EXPECT_EQ(spinOuts, 0);
  EXPECT_FALSE(k.spinningOut);
  EXPECT_NEAR(maxOffset, 1.0f, 2e-3f);
  // Exact comparison: the end must restore the neutral pose, not merely come close to it.
  EXPECT_EQ(k.SpinOffset(), Vector3(0, 0, 0));
  EXPECT_EQ(k.SpinForward(), Vector3(0, 0, 1));
  EXPECT_EQ(k.SpinUp(), Vector3(0, 1, 0));
}
