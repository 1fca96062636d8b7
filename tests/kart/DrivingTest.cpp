// Driving on flat ground: settling, throttle, brakes, coasting, auto-stop,
// steering, landing and the inert-kart guard.
#include <gtest/gtest.h>

#include <cmath>

#include "kart/Kart.h"
#include "tests/kart/KartTestWorld.h"

using namespace Skidpan;
using engine::Quaternion;
using engine::Vector3;
using kart_test::Hold;
using kart_test::KartTestWorld;
using kart_test::TestKartOptions;

namespace {
struct FlatWorld {
  KartTestWorld w;
  Kart* kart;
  explicit FlatWorld(TestKartOptions o = {}, float frameSeconds = kart_test::kDt) {
    w.frameSeconds = frameSeconds;
    w.AddPlane(0, 1000, 10);
    o.position.z = o.position.z == 0 ? -400 : o.position.z;
    kart = &w.AddKart(o);
    w.Flush();
  }
  Kart& K() { return *kart; }
};
}  // namespace

// These hold at any frame length: frames between physics steps change nothing.
TEST(KartDriving, SettlesOnItsSuspension) {
  for (float frame : kart_test::kFrameLengths) {
    FlatWorld f({}, frame);
    f.w.SimulateWith(2, [&](int) { Hold(f.K(), 0); });
    Kart& k = f.K();
    EXPECT_TRUE(k.grounded) << frame;
    // Spring 50 x (1 - c/2) minus stick 100 x (c - 0.5) balances gravity 10 at c = 0.72.
    EXPECT_NEAR(k.Compression(), 0.72f, 0.02f) << frame;
    EXPECT_NEAR(k.GetTransform().Position().y, 0.72f, 0.03f) << frame;
    EXPECT_LT(k.velMag, 0.05f) << frame;
  }
}

TEST(KartDriving, FullThrottleApproachesMaxSpeed) {
  for (float frame : kart_test::kFrameLengths) {
    FlatWorld f({}, frame);
    f.w.SimulateWith(3, [&](int) { Hold(f.K(), 1); });
    // Gain 1 from standstill, then (30 - v) per second: about 30 (1 - e^-3).
    EXPECT_GT(f.K().localVel.z, 26) << frame;
    EXPECT_LT(f.K().localVel.z, 30) << frame;
    f.w.SimulateWith(5, [&](int) { Hold(f.K(), 1); });
    EXPECT_NEAR(f.K().localVel.z, 30, 0.5f) << frame;
    EXPECT_NEAR(f.K().localVel.x, 0, 0.05f) << frame;
    EXPECT_TRUE(f.K().grounded) << frame;
  }
}

TEST(KartDriving, BrakeStopsThenReverses) {
  FlatWorld f;
  f.w.SimulateWith(3, [&](int) { Hold(f.K(), 1); });
  float before = f.K().rb->Velocity().z;
  f.w.SimulateWith(0.02f, [&](int) { Hold(f.K(), 0, 1); });
  // Braking while rolling forward: (-10 - v) x brakeForce 1.5.
  float accel = (f.K().rb->Velocity().z - before) / kart_test::kDt;
  EXPECT_NEAR(accel, (-10 - before) * 1.5f, 0.05f);
  f.w.SimulateWith(6, [&](int) { Hold(f.K(), 0, 1); });
  EXPECT_NEAR(f.K().localVel.z, -10, 0.5f);
}

TEST(KartDriving, CoastsDownAndAutoStops) {
  for (float frame : kart_test::kFrameLengths) {
    FlatWorld f({}, frame);
    f.w.SimulateWith(1, [&](int) { Hold(f.K(), 1); });
    f.w.SimulateWith(10, [&](int) { Hold(f.K(), 0); });
    EXPECT_LT(f.K().velMag, 0.05f) << frame;
  }
}

TEST(KartDriving, NoTurningOnTheSpot) {
  FlatWorld f;
  Quaternion start = f.K().rotator->Rotation();
  f.w.SimulateWith(1, [&](int) { Hold(f.K(), 0, 0, 1); });
  EXPECT_LT(Quaternion::Angle(start, f.K().rotator->Rotation()), 0.5f);
}

TEST(KartDriving, SteeringTurnsAtTheSteerLimit) {
  for (float frame : kart_test::kFrameLengths) {
    FlatWorld f({}, frame);
    f.w.SimulateWith(3, [&](int) { Hold(f.K(), 1); });
    float lvz = f.K().localVel.z;
    f.w.SimulateWith(1, [&](int) { Hold(f.K(), 1, 0, 1); });
    float limit = 1 + (0.5f - 1) * std::fabs(f.K().localVel.z) / 30;
    EXPECT_NEAR(f.K().TargetTurnSpeed(), limit, 0.05f) << frame;
    EXPECT_GT(lvz, 20) << frame;
    // Turning right: heading moved towards +x.
    EXPECT_GT(f.K().forwardDir.x, 0.5f) << frame;
  }
}

TEST(KartDriving, LandEventsAfterADropAreSpacedByAtLeastAFifthOfASecond) {
  KartTestWorld w;
  w.AddPlane(0);
  TestKartOptions o;
  o.position = {0, 3, 0};
  Kart& k = w.AddKart(o);
  w.Flush();
  std::vector<float> lands;
  k.landEvent.AddListener([&] { lands.push_back(k.GetTime().TimeSinceLevelLoad()); });
  w.SimulateWith(6, [&](int) { Hold(k, 0); });  // the soft default suspension bounces a few times
  ASSERT_GE(lands.size(), 1u);
  EXPECT_NEAR(lands[0], std::sqrt(2 * (3 - 1.0f) / 10), 0.1f);  // falls until the rays reach the ground
  for (size_t i = 1; i < lands.size(); ++i) EXPECT_GE(lands[i] - lands[i - 1], 0.2f - 1e-4f);
  EXPECT_TRUE(k.grounded);
  EXPECT_LT(k.velMag, 0.1f);
}

TEST(KartDriving, InertWhenRotatorIsVisualHolder) {
  KartTestWorld w;
  w.AddPlane(0);
  TestKartOptions o;
  o.position = {0, 3, 0};
  Kart& k = w.AddKart(o);
  k.visualHolder = k.rotator;
  w.Flush();
  w.SimulateWith(1, [&](int) { Hold(k, 1); });
  EXPECT_NEAR(k.GetTransform().Position().y, 3, 1e-4f);
  EXPECT_EQ(k.rb->Velocity(), Vector3(0, 0, 0));
}

TEST(KartDriving, FallSpeedCapPushesBackByTheExcess) {
  KartTestWorld w;
  TestKartOptions o;
  o.position = {0, 2000, 0};
  Kart& k = w.AddKart(o);
  w.Flush();
  // The push back is an acceleration equal to the excess, so gravity 10 and
  // the cap balance at maxFallSpeed + 10.
  w.SimulateWith(15, [&](int) { Hold(k, 0); });
  EXPECT_NEAR(k.rb->Velocity().y, -40, 0.3f);
}
