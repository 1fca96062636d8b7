// Worked cases that need a hand-made contact or a particular state.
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
using A = KartTestAccess;

namespace {
// A contact on the kart's right against a wall whose normal points back at the kart.
struct RightWallContact {
  engine::ContactPoint cp{};
  engine::Collision col{};
  RightWallContact(Kart& k, engine::Collider* wall, float relSpeed) {
    cp.point = k.rotator->TransformPoint({0.65f, 0.3f, 0.5f});
    cp.normal = {-1, 0, 0};
    cp.otherCollider = wall;
    col.collider = wall;
    col.relativeVelocity = {relSpeed, 0, 0};
    col.contactCount = 1;
    col.contacts = &cp;
  }
};
}  // namespace

TEST(KartWallReaction, GrazeKickFormulaAndMaxMagnitude) {
  KartTestWorld w;
  auto& wall = w.AddBox({10, 0, 0}, {1, 1, 1});
  TestKartOptions o;
  o.position = {0, 50, 0};
  Kart& k = w.AddKart(o);
  w.Flush();
  k.rotator->SetRotation(Quaternion::Euler(0, 30, 0));
  k.forwardDir = k.rotator->Forward();  // 30 degrees into the wall: -dot(forward, normal) = 0.5
  k.upDir = {0, 1, 0};
  RightWallContact c(k, wall.GetComponent<engine::Collider>(), 10);
  k.drifting = true;
  k.driftDir = 1;
  k.boostCount = 2;
  k.OnContactStay(c.col);
  EXPECT_NEAR(k.WallBounceTurn(), -2.5f, 1e-4f);  // 10 x 0.5 x (-1) x 0.5
  EXPECT_FALSE(k.drifting);
  EXPECT_EQ(k.boostCount, 0);
  EXPECT_TRUE(k.BoostFailed());
  A::wallBounceTurn(k) = -4;
  k.OnContactStay(c.col);
  EXPECT_EQ(k.WallBounceTurn(), -4);  // the larger magnitude stays
  A::wallBounceTurn(k) = 0;
  k.OnContactStay(c.col);
  const float kick = k.WallBounceTurn();
  A::wallBounceTurn(k) = -kick;
  k.OnContactStay(c.col);
  EXPECT_EQ(k.WallBounceTurn(), -kick);  // a tie keeps the current value
}

TEST(KartWallReaction, AirborneContactKicksButDoesNotDrag) {
  KartTestWorld w;
  auto& wall = w.AddBox({10, 0, 0}, {1, 1, 1});
  TestKartOptions o;
  o.position = {0, 50, 0};
  Kart& k = w.AddKart(o);
  k.gravityAdd = 0;
  w.Flush();
  k.rb->SetVelocity({3, 0, 10});
  w.Step();
  ASSERT_FALSE(k.grounded);
  Vector3 before = k.rb->Velocity();
  k.rotator->SetRotation(Quaternion::Euler(0, 30, 0));
  k.forwardDir = k.rotator->Forward();
  RightWallContact c(k, wall.GetComponent<engine::Collider>(), 10);
  k.OnContactStay(c.col);
  EXPECT_NE(k.WallBounceTurn(), 0);
  w.Step();
  // A wall drag would take 5 x 10 x 0.02 = 1 m/s off; only the air grip acts (about 0.1).
  EXPECT_NEAR(k.rb->Velocity().z, before.z, 0.3f);
}

TEST(KartWallReaction, ImpactEventFromAHandMadeContact) {
  KartTestWorld w;
  auto& wall = w.AddBox({10, 0, 0}, {1, 1, 1});
  Kart& k = w.AddKart();
  w.Flush();
  k.upDir = {0, 1, 0};
  int hits = 0;
  Vector3 got;
  k.collisionEvent.AddListener([&](Vector3, Vector3 v) {
    ++hits;
    got = v;
  });
  RightWallContact slow(k, wall.GetComponent<engine::Collider>(), 5);  // not above 5
  k.OnContactBegin(slow.col);
  EXPECT_EQ(hits, 0);
  RightWallContact fast(k, wall.GetComponent<engine::Collider>(), 6);
  k.OnContactBegin(fast.col);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(got, Vector3(6, 0, 0));
  EXPECT_FLOAT_EQ(k.WallHitTime(), 0.5f);
  k.OnContactBegin(fast.col);
  EXPECT_EQ(hits, 1);  // locked out
}

TEST(KartBurnout, TurnsOnTheSpotAndSpinsDrivenWheels) {
  KartTestWorld w;
  w.AddPlane(0);
  TestKartOptions o;
  o.position = {0, 0.75f, 0};
  Kart& k = w.AddKart(o);
  w.Flush();
  w.SimulateWith(1, [&](int) { Hold(k, 0); });
  Quaternion start = k.rotator->Rotation();
  w.SimulateWith(1, [&](int) { Hold(k, 1, 1, 1); });
  EXPECT_TRUE(k.burnout);
  EXPECT_NEAR(k.TargetTurnSpeed(), 1, 0.01f);
  EXPECT_GT(Quaternion::Angle(start, k.rotator->Rotation()), 60);
  // Target burnoutSpeed 1, but with no drive input the coast gain and the
  // hold-still damping also act, so the kart only creeps.
  EXPECT_GT(k.localVel.z, 0.05f);
  EXPECT_LT(k.localVel.z, 1);
  EXPECT_EQ(k.wheels[2]->rotationRate,
            k.wheels[2]->burnoutRotateSpeed * float(k.wheels[2]->flippedSideFactor));
  EXPECT_EQ(k.wheels[0]->rotationRate, 0);
  EXPECT_TRUE(k.wheels[2]->sliding);
  EXPECT_FALSE(k.wheels[0]->sliding);
}

TEST(KartVisualPose, AirbornePreDriftYaw) {
  KartTestWorld w;
  TestKartOptions o;
  o.position = {0, 100, 0};
  Kart& k = w.AddKart(o);
  k.gravityAdd = 0;
  w.Flush();
  k.rb->SetVelocity({0, 0, 10});
  A::jumped(k) = true;  // a hop already used: the press only starts a side-less drift
  w.SimulateWith(0.1f, [&](int) { Hold(k, 0, 0, -1, true); });
  Vector3 tf = k.TargetForward();
  EXPECT_NEAR(std::atan2(tf.x, tf.z), -0.25f, 1e-4f);  // 0.5 x -1 x 0.5
  EXPECT_EQ(k.driftDir, 0);
}

TEST(KartDriving, CoarseStepStillReachesTopSpeed) {
  KartTestWorld w;
  w.world.time.fixedDeltaTime = 0.05f;
  w.AddPlane(0, 1000, 10);
  TestKartOptions o;
  o.position = {0, 0.75f, -400};
  Kart& k = w.AddKart(o);
  w.Flush();
  for (int i = 0; i < 200; ++i) {
    Hold(k, i < 20 ? 0.0f : 1.0f);
    w.world.Tick(0.05f);
  }
  EXPECT_TRUE(k.grounded);
  EXPECT_NEAR(k.localVel.z, 30, 0.5f);
  EXPECT_NEAR(k.GetTransform().Position().y, 0.72f, 0.05f);
}

TEST(KartGroundDetection, SpinningPlatformTurnsTheKartWithIt) {
  KartTestWorld w;
  auto& p = w.AddBox({0, -0.5f, 0}, {30, 1, 30});
  auto& body = p.AddComponent<engine::Rigidbody>();
  body.isKinematic = true;
  TestKartOptions o;
  o.position = {0, 0.75f, 0};
  Kart& k = w.AddKart(o);
  w.Flush();
  w.SimulateWith(0.5f, [&](int) { Hold(k, 0); });
  Quaternion start = k.rotator->Rotation();
  float yaw = 0;
  for (int i = 0; i < 50; ++i) {  // 1 s at 45 degrees per second
    yaw += 45 * kart_test::kDt;
    body.MoveRotation(Quaternion::Euler(0, yaw, 0));
    Hold(k, 0);
    w.Step();
  }
  EXPECT_NEAR(k.GroundAngVel().y, 45 * engine::kDeg2Rad, 0.02f);
  EXPECT_NEAR(Quaternion::Angle(start, k.rotator->Rotation()), 45, 4);
}

TEST(KartWallReaction, TagWallsWithLongTags) {
  // A tag too long for a short-string buffer still finds its walls (the props only view it).
  const std::string longTag = "TrackSideBarrierWallSection";
  struct Case {
    const char* objectTag;
    bool wall;
  } cases[] = {{"TrackSideBarrierWallSection", true}, {"TrackSideBarrierWallSectio", false}, {"", false}};
  for (const Case& c : cases) {
    KartTestWorld w;
    auto& wall = w.AddBox({10, 0, 0}, {1, 1, 1});
    wall.tag = c.objectTag;
    TestKartOptions o;
    o.position = {0, 50, 0};
    Kart& k = w.AddKart(o);
    k.wallCollisionProps = WallDetectProps(WallCollision::CollisionType::Tag, 0.5f, 1, longTag);
    w.Flush();
    k.upDir = {0, 1, 0};
    k.drifting = true;
    k.driftDir = 1;
    RightWallContact contact(k, wall.GetComponent<engine::Collider>(), 10);
    k.OnContactStay(contact.col);
    EXPECT_EQ(k.drifting, !c.wall) << c.objectTag;
  }
}
