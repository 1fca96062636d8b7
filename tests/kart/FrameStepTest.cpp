// The frame step: hop start, drift start and side, and the boost buttons of
// the three schemes. A lone Kart runs its frame step without a world.
#include <gtest/gtest.h>

#include "kart/Kart.h"
#include "tests/kart/KartTestWorld.h"

using namespace Skidpan;
using A = KartTestAccess;

namespace {
// Counts the events a kart fires. The listeners capture this, so a Counters must not move after
// Attach and must live as long as the kart can still fire.
struct Counters {
  int jumps = 0, starts = 0, fails = 0;
  void Attach(Kart& k) {
    k.jumpEvent.AddListener([this] { ++jumps; });
    k.boostStartEvent.AddListener([this] { ++starts; });
    k.boostFailEvent.AddListener([this] { ++fails; });
  }
};
}  // namespace

TEST(KartFrameStep, HopStartsWithinAirTimeLimit) {
  // Either ground flag allows the hop whatever the air time, as the second row shows with airTime
  // 1. With both flags off, the limit is inclusive: 0.1 still hops and 0.15 does not. The last
  // three rows are grounded, yet each is blocked by one flag: already jumped, spinning out, or
  // canJump off.
  struct Case {
    bool grounded, airGrounded;
    float airTime;
    bool jumped, spinning, canJump;
    bool expected;
  } cases[] = {
      {true, false, 0, false, false, true, true},       {false, true, 1, false, false, true, true},
      {false, false, 0.05f, false, false, true, true},  {false, false, 0.1f, false, false, true, true},
      {false, false, 0.15f, false, false, true, false}, {true, false, 0, true, false, true, false},
      {true, false, 0, false, true, true, false},       {true, false, 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    Kart k;
    Counters n;
    n.Attach(k);
    k.grounded = c.grounded;
    k.airGrounded = c.airGrounded;
    A::airTime(k) = c.airTime;
    A::jumped(k) = c.jumped;
    k.spinningOut = c.spinning;
    k.canJump = c.canJump;
    k.localVel = {0, 0, 10};
    // On a new kart this first call is a press edge, which is what asks for the hop.
    k.SetDrift(true);
    k.OnFrame();
    EXPECT_EQ(n.jumps, c.expected ? 1 : 0) << c.airTime << " " << c.grounded << c.jumped << c.spinning;
    if (c.expected) {
      EXPECT_FLOAT_EQ(k.JumpTime(), k.jumpDuration);
      EXPECT_TRUE(k.Jumped());
      EXPECT_FALSE(k.LeftGroundJump());
    }
  }
}

TEST(KartFrameStep, DriftSideComesFromSteeringOnceGroundedAfterThePush) {
  Kart k;
  k.localVel = {0, 0, 10};
  k.grounded = true;
  // Only the sign of the steering picks the side: -0.3 becomes driftDir -1 further down.
  k.SetSteer(-0.3f);
  k.SetDrift(false);
  k.OnFrame();  // button up: released
  EXPECT_TRUE(k.DriftReleased());
  k.SetDrift(true);
  k.OnFrame();  // hop starts this frame, the push runs: no side yet
  EXPECT_TRUE(k.drifting);
  EXPECT_EQ(k.driftDir, 0);
  EXPECT_TRUE(k.DriftReleased());
  // Ends the push by hand, so the next frame may take a side without any physics step. The button
  // is only held by then, so the side depends on the released flag and not on a fresh press edge.
  A::jumpTime(k) = 0;
  k.SetDrift(true);
  k.OnFrame();
  EXPECT_EQ(k.driftDir, -1);
  EXPECT_FLOAT_EQ(k.DriftSwingTime(), k.driftSwingDuration);
  // Taking a side uses up the released flag, so a held button cannot choose again.
  EXPECT_FALSE(k.DriftReleased());
}

TEST(KartFrameStep, CentredSteeringKeepsNoSideUntilRelease) {
  Kart k;
  k.localVel = {0, 0, 10};
  k.grounded = true;
  // Without a hop there is no push to wait for, so the press is settled in the same frame. Centred
  // steering then gives no side, but still uses up the released flag.
  k.canJump = false;
  k.SetDrift(false);
  k.OnFrame();
  k.SetSteer(0);
  k.SetDrift(true);
  k.OnFrame();
  EXPECT_TRUE(k.drifting);
  EXPECT_EQ(k.driftDir, 0);
  EXPECT_FALSE(k.DriftReleased());
  k.SetSteer(1);
  k.SetDrift(true);
  k.OnFrame();
  EXPECT_EQ(k.driftDir, 0);  // needs a new press
}

TEST(KartFrameStep, SlowDriftCancelsButKeepsReleasedFlag) {
  Kart k;
  k.boostType = KartBoostType::DriftManual;
  // A forward speed of 3 is too slow to keep a drift, although the button is held; the other drift
  // tests use 10.
  k.localVel = {0, 0, 3};
  k.drifting = true;
  k.driftDir = 1;
  k.SetDrift(true);
  k.OnFrame();
  EXPECT_FALSE(k.drifting);
  EXPECT_EQ(k.driftDir, 0);
  // The cancel does not count as letting go of the button, so holding it on does not arm a new
  // drift.
  EXPECT_FALSE(k.DriftReleased());
}

TEST(KartFrameStep, DriftAutoReleasePaysOut) {
  Kart k;
  Counters n;
  n.Attach(k);
  k.localVel = {0, 0, 10};
  k.drifting = true;
  k.driftDir = 1;
  // Payment goes by whole levels: 2 levels put 2 in the reserve, and the 0.5 of charge beyond them
  // is not paid.
  k.boostCount = 2;
  k.boostTime = 2.5f;
  k.SetDrift(false);
  k.OnFrame();
  EXPECT_FLOAT_EQ(k.boostReserve, 2);
  EXPECT_EQ(n.starts, 1);
  EXPECT_FALSE(k.drifting);
  EXPECT_TRUE(k.DriftReleased());
}

TEST(KartFrameStep, DriftManualPresses) {
  // Charge at press time, fail-cancel, expected reserve after, count after, failed, fail events.
  struct Case {
    // A charge of 0.3 is too little and 0.6 is enough. A good press first raises the count, then
    // pays charge times the new count: 0.7 with one earlier boost pays 0.7 x 2 = 1.4. A press that
    // comes too early still raises the count when fail-cancel is off, but pays nothing; with
    // fail-cancel on it leaves the count at 0 and marks the boost as failed.
    float charge;
    bool failCancel;
    int countBefore;
    float reserve;
    int count;
    bool failed;
    int failEvents;
    int startEvents;
  } cases[] = {
      {0.3f, true, 0, 0, 0, true, 1, 0},     {0.3f, false, 0, 0, 1, false, 1, 0},
      {0.6f, true, 0, 0.6f, 1, false, 0, 1}, {0.7f, true, 1, 0.7f * 2, 2, false, 0, 1},
      {0.0f, true, 0, 0, 0, true, 0, 0},  // no charge yet: no fail event, but fail-cancel still fails
  };
  for (const Case& c : cases) {
    Kart k;
    Counters n;
    n.Attach(k);
    k.boostType = KartBoostType::DriftManual;
    k.localVel = {0, 0, 10};
    k.drifting = true;
    k.driftDir = 1;
    k.driftManualFailCancel = c.failCancel;
    k.boostTime = c.charge;
    k.boostCount = c.countBefore;
    k.SetDrift(true);
    k.SetBoost(true);
    k.OnFrame();
    EXPECT_NEAR(k.boostReserve, c.reserve, 1e-5f) << c.charge;
    EXPECT_EQ(k.boostCount, c.count) << c.charge;
    EXPECT_EQ(k.BoostFailed(), c.failed) << c.charge;
    EXPECT_EQ(n.fails, c.failEvents) << c.charge;
    EXPECT_EQ(n.starts, c.startEvents) << c.charge;
    // The charge is spent by every press here, good or bad, so the next one starts from zero.
    EXPECT_EQ(k.boostTime, 0) << c.charge;
  }
}

TEST(KartFrameStep, ManualPressValidatesBoost) {
  Kart k;
  Counters n;
  n.Attach(k);
  k.boostType = KartBoostType::Manual;
  // Starts from an invalid boost to show that the press itself makes it valid again.
  A::validBoost(k) = false;
  k.SetBoost(true);
  k.OnFrame();
  EXPECT_TRUE(k.ValidBoost());
  EXPECT_EQ(n.starts, 1);
  k.SetBoost(true);  // held: no new edge
  k.OnFrame();
  EXPECT_EQ(n.starts, 1);

  Kart empty;
  Counters e;
  e.Attach(empty);
  empty.boostType = KartBoostType::Manual;
  // An empty tank must not announce a start, even on a real press edge.
  empty.boostAmount = 0;
  empty.SetBoost(true);
  empty.OnFrame();
  EXPECT_EQ(e.starts, 0);
}
