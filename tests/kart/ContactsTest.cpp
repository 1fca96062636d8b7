// Wall impacts and the wall reaction, kart bumps, hazards and boost pads.
#include <gtest/gtest.h>

#include <cmath>

#include "kart/KartBump.h"
#include "kart/Markers.h"
#include "tests/kart/KartTestWorld.h"

using namespace Skidpan;
using engine::Quaternion;
using engine::Vector3;
using kart_test::Hold;
using kart_test::KartTestWorld;
using kart_test::TestKartOptions;

namespace {
// Records the impacts a kart reports. The listener keeps this object's address and the kart's, so
// neither may be moved or destroyed while the kart can still raise the event.
struct Hits {
  std::vector<Vector3> velocities;
  std::vector<float> times;
  void Attach(Kart& k) {
    k.collisionEvent.AddListener([this, &k](Vector3, Vector3 v) {
      velocities.push_back(v);
      times.push_back(k.GetTime().TimeSinceLevelLoad());
    });
  }
};

// A kart on flat ground rolling at `speed` towards a wall block ahead.
struct WallRun {
  KartTestWorld w;
  Kart* k;
  Hits hits;
  // Attach ties the listener to the hits member, so a run has to stay where it was built. The
  // velocity is set last, when the kart is flushed and the listener is in place, so the first
  // impact cannot be missed.
  explicit WallRun(float speed) {
    w.AddPlane(0);
    w.AddBox({0, 1, 2.2f}, {10, 2, 1}, false, "wall");  // 0.7 m ahead of the kart's front
    TestKartOptions o;
    o.position = {0, 0.72f, 0};
    k = &w.AddKart(o);
    // Zero keeps the automatic stop out of the run, so a slow kart still rolls the 0.7 m to the
    // wall.
    k->autoStopSpeed = 0;
    w.Flush();
    hits.Attach(*k);
    k->rb->SetVelocity({0, 0, speed});
  }
};
}  // namespace

TEST(KartContacts, ImpactNeedsMoreThanMinWallHitSpeed) {
  struct Case {
    float speed;
    size_t events;
  } cases[] = {{4, 0}, {6, 1}};
  for (const Case& c : cases) {
    WallRun r(c.speed);
    // Even at 4 m/s the wall is reached in about 0.2 s. The rest of the time shows that leaning on
    // it reports nothing more.
    r.w.SimulateWith(1.5f, [&](int) { Hold(*r.k, 0); });
    EXPECT_EQ(r.hits.velocities.size(), c.events) << c.speed;
  }
}

TEST(KartContacts, SecondImpactWithinLockOutIsNotReported) {
  WallRun r(8);
  bool rebounded = false;
  r.w.SimulateWith(2, [&](int) {
    Hold(*r.k, 0);
    // WallHitTime counts down after an impact. Waiting until it is below 0.2 s puts the second hit
    // late in the lock-out but still inside it.
    if (r.hits.velocities.size() == 1 && !rebounded && r.k->WallHitTime() < 0.2f) {
      rebounded = true;
      r.k->rb->SetVelocity({0, 0, 8});  // hit again 0.3 s later
    }
  });
  // Without this check the count of one would also pass if the second push had not taken place.
  EXPECT_TRUE(rebounded);
  EXPECT_EQ(r.hits.velocities.size(), 1u);
}

TEST(KartContacts, WallGrazeKicksTheHeadingAwayFromTheWall) {
  KartTestWorld w;
  w.AddPlane(0, 1000, 10);
  auto& wall = w.AddBox({5.5f, 1, 0}, {1, 2, 1000}, false, "wallRight");
  wall.AddComponent<Wall>();
  TestKartOptions o;
  o.position = {3, 0.72f, -300};
  o.rotation = Quaternion::Euler(0, 30, 0);  // 30 degrees into the wall on the right
  Kart& k = w.AddKart(o);
  w.Flush();
  Hits hits;
  hits.Attach(k);
  // The wall's face is at x = 5. Of the 10 m/s, 10 x sin 30 = 5 m/s go into it and 8.7 m/s along
  // it, so this is a graze that still counts as an impact.
  k.rb->SetVelocity(Quaternion::Euler(0, 30, 0) * Vector3{0, 0, 10});
  float minKick = 0;
  float yawBefore = std::atan2(k.rotator->Forward().x, k.rotator->Forward().z);
  w.SimulateWith(0.6f, [&](int) {
    Hold(k, 0.5f);
    // The lowest value of the run is kept, since the kick need not last until the end.
    minKick = std::min(minKick, k.WallBounceTurn());
  });
  EXPECT_EQ(hits.velocities.size(), 1u);
  EXPECT_LT(minKick, -0.5f);  // negative: turned as by a left steer, away from the wall
  float yawAfter = std::atan2(k.rotator->Forward().x, k.rotator->Forward().z);
  // The heading starts at 30 degrees, 0.52 rad, and has to drop below 0.42 rad.
  EXPECT_LT(yawAfter, yawBefore - 0.1f);
}

TEST(KartContacts, WallContactCancelsDriftAndFailsItsBoost) {
  WallRun r(8);
  r.k->minDriftSpeed = 0;  // the drift ends by the wall, not by slowing down
  // The drift is written straight into the kart's state, as if two boost levels had already been
  // earned.
  r.k->drifting = true;
  r.k->driftDir = 1;
  r.k->boostCount = 2;
  r.k->boostTime = 2.2f;
  // The drift button stays held, so letting go cannot be what ends the drift.
  r.w.SimulateWith(1.5f, [&](int) { Hold(*r.k, 0, 0, 0, true); });
  EXPECT_FALSE(r.k->drifting);
  EXPECT_EQ(r.k->boostCount, 0);
  // A released drift would pay its levels into the reserve. An empty reserve shows that the two
  // levels were lost.
  EXPECT_EQ(r.k->boostReserve, 0);
}

TEST(KartContacts, ProjectilesAreNeitherImpactsNorWalls) {
  WallRun r(0);
  // Only the kart and the ground are needed here; the wall would add impacts of its own.
  r.w.world.Destroy(*r.w.world.Find("wall"));
  auto& shot = r.w.AddBox({0, 0.9f, 6}, {0.5f, 0.5f, 0.5f}, false, "shot");
  // This marker is what sets the box apart. At 12 m/s it is faster than the 6 m/s that counts as
  // an impact on a wall.
  shot.AddComponent<SpawnedProjectileItemMarker>();
  auto& body = shot.AddComponent<engine::Rigidbody>();
  body.useGravity = false;
  r.w.Flush();
  body.SetVelocity({0, 0, -12});
  r.w.SimulateWith(1, [&](int) { Hold(*r.k, 0); });
  EXPECT_TRUE(r.hits.velocities.empty());
  EXPECT_EQ(r.k->WallBounceTurn(), 0);
}

TEST(KartContacts, TwoKartsBumpApart) {
  KartTestWorld w;
  w.AddPlane(0);
  TestKartOptions a;
  a.position = {0, 0.72f, -3};
  a.bump = true;
  // The copy takes over the bump setting, so both karts push back; only place and direction are
  // changed.
  TestKartOptions b = a;
  b.position = {0, 0.72f, 3};
  b.rotation = Quaternion::Euler(0, 180, 0);
  Kart& ka = w.AddKart(a, "kartA");
  Kart& kb = w.AddKart(b, "kartB");
  w.Flush();
  Hits ha, hb;
  ha.Attach(ka);
  hb.Attach(kb);
  ka.rb->SetVelocity({0, 0, 4});
  kb.rb->SetVelocity({0, 0, -4});
  bool touched = false;
  Vector3 va, vb;
  // The karts close 4 m between their fronts at 8 m/s, about half a second. The loop stops at the
  // first impact, because the speeds have to be read before driving forces change them.
  for (int i = 0; i < 60 && !touched; ++i) {
    Hold(ka, 0);
    Hold(kb, 0);
    w.Step();
    if (!ha.velocities.empty()) {
      touched = true;
      va = ka.rb->Velocity();
      vb = kb.rb->Velocity();
    }
  }
  ASSERT_TRUE(touched);
  EXPECT_EQ(hb.velocities.size(), 1u);  // karts are impacts even though they are never walls
  // The solver stops the pair; each then pushes itself back by clamp(8, 2, 5) along its ground plane.
  EXPECT_NEAR(va.z, -5, 0.6f);
  EXPECT_NEAR(vb.z, 5, 0.6f);
  // The push lies in the ground plane, so it must not lift the kart.
  EXPECT_NEAR(va.y, 0, 0.5f);
}

TEST(KartBump, MagnitudeIsClamped) {
  KartTestWorld w;
  TestKartOptions o;
  o.bump = true;
  Kart& k = w.AddKart(o);
  w.Flush();
  // No step has run that could find the ground, so the plane the push is laid into is given by
  // hand.
  k.upDir = {0, 1, 0};
  auto* bump = w.lastKartRoot->GetComponent<KartBump>();
  // The length is held between 2 and 5: 20 becomes 5, 1 becomes 2 and 3 stays. The force (3, 4, 0)
  // loses its upward part and pushes with 3.
  struct Case {
    Vector3 force;
    Vector3 expected;
  } cases[] = {
      {{20, 0, 0}, {5, 0, 0}}, {{0, 0, 1}, {0, 0, 2}}, {{0, 0, -3}, {0, 0, -3}}, {{3, 4, 0}, {3, 0, 0}}};
  for (const Case& c : cases) {
    // Clears the push of the case before, so that the velocity read below comes from this call
    // alone.
    k.rb->SetVelocity({0, 0, 0});
    bump->Bump(c.force);
    EXPECT_NEAR(Vector3::Distance(k.rb->Velocity(), c.expected), 0, 1e-4f) << c.force.x << " " << c.force.z;
  }
}

TEST(KartTriggers, HazardSpinsOutOncePerEntry) {
  KartTestWorld w;
  w.AddPlane(0, 1000, 10);
  // The trigger box is 2 m deep, so the kart stays inside it for several steps, which must not
  // count as further entries.
  auto& hz = w.AddBox({0, 0.5f, -290}, {6, 1, 2}, true, "hazard").AddComponent<Hazard>();
  hz.spinAxis = SpinAxis::Roll;
  TestKartOptions o;
  o.position = {0, 0.72f, -300};
  Kart& k = w.AddKart(o);
  w.Flush();
  int spins = 0;
  k.spinOutEvent.AddListener([&] { ++spins; });
  bool sawSpin = false;
  w.SimulateWith(3, [&](int) {
    Hold(k, 1);
    // The spin may be over when the run ends, so it is remembered once seen.
    sawSpin = sawSpin || k.spinningOut;
  });
  EXPECT_EQ(spins, 1);
  EXPECT_TRUE(sawSpin);
}

TEST(KartTriggers, OneShotPadFiresOncePerVisitAfterItsDelay) {
  KartTestWorld w;
  w.AddPlane(0);
  auto& pad = w.AddBox({0, 0.5f, 0}, {6, 1, 6}, true, "pad").AddComponent<BoostPad>();
  pad.boostAmount = 1;
  pad.boostForce = 2;
  pad.delayInterval = 1;
  TestKartOptions o;
  o.position = {0, 0.72f, -10};
  Kart& k = w.AddKart(o);
  w.Flush();
  int starts = 0;
  k.boostStartEvent.AddListener([&] { ++starts; });
  w.SimulateWith(0.5f, [&](int) { Hold(k, 0); });
  engine::Transform& t = k.GetTransform();
  // From here the pad's delay counts: this entry is at 0 s, the next at 0.7 s is too early, and
  // the last at 1.7 s lies beyond the 1 s delay.
  t.SetPosition({0, 0.72f, 0});  // onto the pad
  w.SimulateWith(0.5f, [&](int) { Hold(k, 0); });
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(k.boostReserve, 1 - 0.5f + 0.02f, 0.05f);  // drained since
  t.SetPosition({0, 0.72f, -10});                        // off
  w.SimulateWith(0.2f, [&](int) { Hold(k, 0); });
  t.SetPosition({0, 0.72f, 0});  // back on within the delay
  w.SimulateWith(0.2f, [&](int) { Hold(k, 0); });
  EXPECT_EQ(starts, 1);
  w.SimulateWith(0.2f, [&](int) { Hold(k, 0); });
  t.SetPosition({0, 0.72f, -10});
  w.SimulateWith(0.6f, [&](int) { Hold(k, 0); });
  t.SetPosition({0, 0.72f, 0});  // after the delay
  w.SimulateWith(0.2f, [&](int) { Hold(k, 0); });
  EXPECT_EQ(starts, 2);
}

TEST(KartTriggers, ContinuousPadFeedsBoostAndAnnouncesOnce) {
  KartTestWorld w;
  w.AddPlane(0);
  auto& pad = w.AddBox({0, 0.5f, 0}, {6, 1, 6}, true, "pad").AddComponent<BoostPad>();
  pad.continuous = true;
  pad.boostAmount = 1;
  TestKartOptions o;
  o.position = {0, 0.72f, 0};
  Kart& k = w.AddKart(o);
  // With the manual scheme the pad fills the kart's stored amount, which is emptied here so that
  // the pad is its only source.
  k.boostType = KartBoostType::Manual;
  k.boostAmount = 0;
  w.Flush();
  int starts = 0;
  k.boostStartEvent.AddListener([&] { ++starts; });
  w.SimulateWith(0.1f, [&](int) { Hold(k, 0); });  // settle onto the ground
  // The kart starts on the pad and is already fed while settling, so the gain is measured from
  // this moment: 1 per second over 2 s makes 2.
  float before = k.boostAmount;
  w.SimulateWith(2, [&](int) { Hold(k, 0); });
  EXPECT_NEAR(k.boostAmount - before, 2, 0.05f);
  // The listener has counted since before the settling, so this covers the whole stay on the pad.
  EXPECT_EQ(starts, 1);
}
