// Ground detection against real colliders.
#include <gtest/gtest.h>

#include <cmath>

#include "kart/GroundSurface.h"
#include "kart/Kart.h"
#include "kart/Markers.h"
#include "tests/kart/KartTestWorld.h"

using namespace Skidpan;
using engine::Vector3;
using kart_test::KartTestWorld;
using kart_test::TestKartOptions;
using A = KartTestAccess;

namespace {
// A kart held still (no gravity pull) so the first step probes from where it was put.
Kart& StillKart(KartTestWorld& w, Vector3 pos) {
  TestKartOptions o;
  o.position = pos;
  Kart& k = w.AddKart(o);
  k.gravityAdd = 0;
  k.springForce = 0;
  k.groundStickForce = 0;
  return k;
}

engine::SceneObject& SurfaceBox(KartTestWorld& w, Vector3 top, float friction, float speed) {
  auto& box = w.AddBox(top - Vector3{0, 0.25f, 0}, {0.4f, 0.5f, 0.4f});
  auto& s = box.AddComponent<GroundSurface>();
  s.props = std::make_shared<GroundSurfacePreset>();
  s.props->friction = friction;
  s.props->speed = speed;
  return box;
}
}  // namespace

TEST(KartGroundDetection, FourWheelsAtHalfTravel) {
  KartTestWorld w;
  w.AddPlane(0);
  Kart& k = StillKart(w, {0, 0.5f, 0});
  w.Flush();
  A::groundNormal(k) = Vector3{1, 1, 0}.Normalized();
  w.Step();
  EXPECT_TRUE(k.grounded);
  EXPECT_FALSE(k.airGrounded);
  EXPECT_NEAR(k.Compression(), 0.5f, 1e-3f);
  EXPECT_NEAR(k.RawGroundNormal().y, 1, 1e-4f);
  // The smoothed normal turned a fifth (10 x 0.02) of the 45 degrees towards up.
  float angle = engine::Vector3::Angle(k.GroundNormal(), {0, 1, 0});
  EXPECT_NEAR(angle, 45 * 0.8f, 0.2f);
  for (auto& wheel : k.wheels) {
    EXPECT_TRUE(wheel->grounded);
    EXPECT_NEAR(wheel->contactDistance, 0.5f, 1e-3f);
    EXPECT_EQ(wheel->surfaceProps, nullptr);
    EXPECT_EQ(wheel->surfaceFriction, 1);
  }
}

TEST(KartGroundDetection, SurfaceFactorsAreTheMaximumOverGroundedWheels) {
  {
    KartTestWorld w;
    Kart& k = StillKart(w, {0, 0.5f, 0});
    SurfaceBox(w, {0.65f, 0, -0.9f}, 0.4f, 0.6f);  // under the last wheel only
    w.Flush();
    w.Step();
    EXPECT_TRUE(k.grounded);
    EXPECT_FLOAT_EQ(k.MaxGroundFriction(), 0.4f);
    EXPECT_FLOAT_EQ(k.MaxGroundSpeed(), 0.6f);
    EXPECT_NEAR(k.Compression(), 0.5f, 1e-3f);  // one wheel: its own fraction
  }
  {
    KartTestWorld w;
    Kart& k = StillKart(w, {0, 0.5f, 0});
    SurfaceBox(w, {-0.65f, 0, 0.9f}, 0.7f, 0.6f);
    SurfaceBox(w, {0.65f, 0, 0.9f}, 0.3f, 0.9f);
    w.Flush();
    w.Step();
    EXPECT_FLOAT_EQ(k.MaxGroundSpeed(), 0.9f);
    EXPECT_FLOAT_EQ(k.MaxGroundFriction(), 0.7f);
  }
}

TEST(KartGroundDetection, CornerOnly) {
  KartTestWorld w;
  Kart& k = StillKart(w, {0, 0.5f, 0});
  w.AddBox({-0.5f, -0.1f, 0.5f}, {0.2f, 0.2f, 0.2f});  // top 0.5 below the front-left corner
  w.Flush();
  A::groundNormal(k) = {0, 1, 0};
  w.Step();
  EXPECT_FALSE(k.grounded);
  EXPECT_TRUE(k.airGrounded);
  EXPECT_NEAR(k.RawGroundNormal().y, 1, 1e-4f);
  EXPECT_EQ(k.currentGravityDir, Vector3(0, 1, 0));
}

TEST(KartGroundDetection, AirborneInitialGravity) {
  KartTestWorld w;
  Kart& k = StillKart(w, {0, 5, 0});
  k.gravityDir = {0, 2, 0};
  w.Flush();
  w.Step();
  EXPECT_FALSE(k.grounded);
  EXPECT_FALSE(k.airGrounded);
  EXPECT_EQ(k.GroundNormal(), k.upDir);
  EXPECT_EQ(k.currentGravityDir, Vector3(0, 1, 0));
  EXPECT_EQ(k.Compression(), 0);
}

TEST(KartGroundDetection, GravityFollowsGroundNormalWhenAsked) {
  KartTestWorld w;
  w.AddPlane(0);
  Kart& k = StillKart(w, {0, 0.5f, 0});
  k.gravityIsGroundNormal = true;
  w.Flush();
  A::groundNormal(k) = Vector3{0, 1, 1}.Normalized();
  w.Step();
  EXPECT_NEAR(Vector3::Distance(k.currentGravityDir, k.GroundNormal()), 0, 1e-5f);
}

TEST(KartGroundDetection, EvaluateGroundHitsKeepsNearestForeignHit) {
  KartTestWorld w;
  Kart& k = w.AddKart();
  auto& other = w.AddBox({0, -5, 0}, {1, 1, 1});
  auto& other2 = w.AddBox({0, -8, 0}, {1, 1, 1});
  w.Flush();
  engine::Collider* own = w.lastKartRoot->GetComponent<engine::Collider>();
  std::vector<engine::RaycastHit> hits(4);
  engine::RaycastHit out;
  EXPECT_FALSE(k.EvaluateGroundHits({}, out));
  EXPECT_FALSE(k.EvaluateGroundHits(hits, out));
  hits[0] = {{0, 0, 0}, {0, 1, 0}, 0.1f, own, &w.lastKartRoot->GetTransform(), nullptr};
  hits[1] = {{0, 0, 0}, {0, 1, 0}, 0.5f, other.GetComponent<engine::Collider>(), &other.GetTransform(),
             nullptr};
  hits[2] = {{0, 0, 0}, {0, 1, 0}, 0.5f, other2.GetComponent<engine::Collider>(), &other2.GetTransform(),
             nullptr};
  hits[3] = {{0, 0, 0}, {0, 1, 0}, 0.6f, nullptr, nullptr, nullptr};
  ASSERT_TRUE(k.EvaluateGroundHits(hits, out));
  EXPECT_EQ(out.transform, &other.GetTransform());  // earliest of equal distances, own collider skipped
}

// Wheel rays see through walls: two wall plates nearer than the ground under
// every wheel would fill a two-hit buffer, yet the kart stands on the ground.
TEST(KartGroundDetection, GroundRaysSeeThroughWalls) {
  KartTestWorld w;
  w.AddPlane(0);
  for (float y : {0.3f, 0.15f}) w.AddBox({0, y, 0}, {3, 0.02f, 4}, false, "wallPlate").AddComponent<Wall>();
  Kart& k = StillKart(w, {0, 0.5f, 0});
  ASSERT_EQ(k.maxWheelCastHits, 2);
  w.Flush();
  w.Step();
  EXPECT_TRUE(k.grounded);
  EXPECT_NEAR(k.Compression(), 0.5f, 1e-3f);
  for (auto& wheel : k.wheels) {
    EXPECT_TRUE(wheel->grounded);
    EXPECT_NEAR(wheel->contactDistance, 0.5f, 1e-3f);
    ASSERT_NE(wheel->contactTr, nullptr);
    EXPECT_EQ(wheel->contactTr->Object().name, "ground");
  }
}

TEST(KartGroundDetection, OneWheelPerStepRotatesAndKeepsGrounded) {
  KartTestWorld w;
  Kart& k = StillKart(w, {0, 0.5f, 0});
  k.oneWheelCastPerFrame = true;
  SurfaceBox(w, {-0.65f, 0, 0.9f}, 1, 1);  // only wheel 0 finds ground
  w.Flush();
  w.Step();  // wheel 0
  EXPECT_TRUE(k.grounded);
  EXPECT_NEAR(k.Compression(), 0.5f, 1e-3f);
  w.Step();  // wheel 1 misses, but grounded persists from wheel 0
  EXPECT_TRUE(k.grounded);
  EXPECT_EQ(k.Compression(), 0);
  EXPECT_EQ(k.MaxGroundSpeed(), 1);
  EXPECT_EQ(k.RawGroundNormal(), Vector3(0, 0, 0));
  w.Step(3);  // wheels 2, 3, then wheel 0 again
  EXPECT_TRUE(k.grounded);
  w.world.Destroy(*w.world.Find("box"));
  w.Step();   // wheel 1 (cast index moved on), still persisting
  w.Step(3);  // wheel 2, 3, 0: wheel 0 is the last grounded and now misses
  EXPECT_FALSE(k.grounded);
}

TEST(KartGroundDetection, MovingPlatformCarriesTheKart) {
  KartTestWorld w;
  w.AddPlane(-20);
  auto& p = w.AddBox({0, -0.5f, 0}, {20, 1, 60});
  auto& body = p.AddComponent<engine::Rigidbody>();
  body.isKinematic = true;
  body.useGravity = false;
  TestKartOptions o;
  o.position = {0, 0.75f, 0};
  Kart& k = w.AddKart(o);
  w.Flush();
  for (int i = 0; i < 300; ++i) {
    body.MovePosition(body.Position() + Vector3{0, 0, 3} * kart_test::kDt);
    w.Step();
  }
  EXPECT_TRUE(k.grounded);
  EXPECT_NEAR(k.GroundVel().z, 3, 0.05f);
  // Resting on it, the kart's drive force holds it still relative to the platform.
  EXPECT_NEAR(k.localVel.z, 0, 0.1f);
  EXPECT_NEAR(k.rb->Velocity().z, 3, 0.1f);
  EXPECT_GT(k.GetTransform().Position().z, 12);
}

TEST(KartGroundDetection, NearestSurfaceGravityPointsFromTheNearestHitToTheKart) {
  KartTestWorld w;
  w.AddPlane(-60);
  w.AddBox({6, 5, 0}, {2, 20, 20});  // a wall 5 m to the right, nearer than the floor
  TestKartOptions o;
  o.position = {0, 5, 0};
  Kart& k = w.AddKart(o);
  k.airGravityMode = Kart::GravityMode::NearestSurface;
  k.gravityAdd = 0;  // keep it in place for the sweep
  w.Flush();
  EXPECT_TRUE(k.IsGravityCasting());
  w.Step(8);  // one sweep of 58 casts takes 6 steps at 10 per step
  EXPECT_NEAR(k.NearestSurfacePoint().x, 5, 0.3f);
  EXPECT_GT(k.currentGravityDir.x, -1.01f);
  EXPECT_LT(k.currentGravityDir.x, -0.9f);  // gravity up points away from the wall: the kart is pulled to it
  k.airGravityMode = Kart::GravityMode::Initial;
  w.Step();
  EXPECT_FALSE(k.IsGravityCasting());
  EXPECT_EQ(k.currentGravityDir, Vector3(0, 1, 0));
}

// Tunings whose sweep casts nothing between waits (no ring layers, no segments,
// more casts a step than a sweep has) still finish every step and find the floor.
TEST(KartGroundDetection, NearestSurfaceSearchWithDegenerateTuningFinishesEachStep) {
  struct Case {
    int layers, segments, castsPerStep;
  } cases[] = {{1, 8, 10}, {8, 0, 10}, {0, 0, 1}, {8, 8, 1000000000}, {-5, -5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layers << " layers, " << c.segments << " segments, " << c.castsPerStep);
    KartTestWorld w;
    w.AddPlane(-3);
    TestKartOptions o;
    o.position = {0, 5, 0};
    Kart& k = w.AddKart(o);
    k.airGravityMode = Kart::GravityMode::NearestSurface;
    k.gravityCastLayers = c.layers;
    k.gravityCastSegments = c.segments;
    k.gravityCastsPerFrame = c.castsPerStep;
    k.gravityAdd = 0;
    w.Flush();
    w.Step(5);
    EXPECT_TRUE(k.IsGravityCasting());
    EXPECT_NEAR(k.NearestSurfacePoint().y, -3, 0.5f);  // the straight-down cast finds the floor
  }
}
