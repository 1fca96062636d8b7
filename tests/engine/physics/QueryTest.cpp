// Ray, sphere and line queries: buffers, order, masks, the trigger rule.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/engine/physics/PhysicsTestWorld.h"

namespace engine::test {
namespace {

using PhysicsQueries = PhysicsTestWorld;

TEST_F(PhysicsQueries, RayBufferOfTwoKeepsTheTwoNearestOfThree) {
  // Three plates stacked below the origin, created far-to-near.
  for (int i = 2; i >= 0; --i) StaticBox("plate" + std::to_string(i), {0, -1.0f - 2.0f * float(i), 0}, {4, 0.2f, 4});
  Rigidbody& ball = Ball("ball", {0, -20, 0});  // a body far below, out of reach
  ball.useGravity = false;
  world.Flush();
  RaycastHit hits[2];
  hits[1].collider = nullptr;
  int n = physics.Raycast({0, 0, 0}, Vector3::Down(), 10.0f, hits, 2);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(hits[0].collider->Object().name, "plate0");
  EXPECT_EQ(hits[1].collider->Object().name, "plate1");
  EXPECT_NEAR(hits[0].distance, 0.9f, 1e-3f);
  EXPECT_NEAR(hits[1].distance, 2.9f, 1e-3f);
  EXPECT_NEAR(hits[0].point.y, -0.9f, 1e-3f);
  EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-4f);
  EXPECT_EQ(hits[0].transform, &hits[0].collider->GetTransform());
  EXPECT_EQ(hits[0].rigidbody, nullptr);

  RaycastHit all[8];
  EXPECT_EQ(physics.Raycast({0, 0, 0}, Vector3::Down(), 30.0f, all, 8), 4);
  EXPECT_EQ(all[3].rigidbody, &ball);
  EXPECT_EQ(physics.Raycast({0, 0, 0}, Vector3::Down(), 30.0f, all, 0), 0);
  EXPECT_EQ(physics.Raycast({0, 0, 0}, Vector3::Zero(), 30.0f, all, 8), 0);
}

// Rays through a gathered region give the hits of whole-world rays: inside its
// box, outside it (whole-world path), after the world changed, and when more
// objects touch it than a region holds.
TEST_F(PhysicsQueries, RegionRaysHitWhatWholeWorldRaysHit) {
  StaticBox("ground", {0, -0.5f, 0}, {40, 1, 40});
  StaticBox("step", {1, 0.25f, 0}, {1, 0.5f, 4});
  BoxCollider& pad = StaticBox("pad", {-1, 0.3f, 0}, {1, 0.6f, 1});
  pad.isTrigger = true;
  StaticBox("wall", {0, 1, 1.5f}, {4, 2, 0.2f}).Object().layer = 3;
  Rigidbody& ball = Ball("ball", {0, 0.6f, -1}, 0.3f);
  ball.isKinematic = true;
  world.Flush();

  const LayerMask mask = ~(1u << 3);
  QueryRegion region;
  physics.GatherRegion({-2, -1, -2}, {2, 2, 2}, mask, TriggerRule::Ignore, region);
  EXPECT_EQ(region.count, 3);  // ground, step, ball: not the trigger, not the wall's layer

  auto same = [&](Vector3 from, float length) -> int {
    SCOPED_TRACE(::testing::Message() << "ray from " << from.x << "," << from.y << "," << from.z);
    RaycastHit a[3], b[3];
    int na = physics.Raycast(region, from, Vector3::Down(), length, a, 3);
    int nb = physics.Raycast(from, Vector3::Down(), length, b, 3, mask, TriggerRule::Ignore);
    EXPECT_EQ(na, nb);
    for (int i = 0; i < std::min(na, nb); ++i) {
      EXPECT_EQ(a[i].collider, b[i].collider);
      EXPECT_EQ(a[i].distance, b[i].distance);
      EXPECT_EQ(a[i].normal, b[i].normal);
    }
    return na;
  };
  EXPECT_EQ(same({1, 1.5f, 0}, 2), 2);     // step, then ground
  EXPECT_EQ(same({-1, 1.5f, 0}, 2), 1);    // through the trigger to the ground
  EXPECT_EQ(same({0, 1.5f, -1}, 2), 2);    // the kinematic ball, then ground
  EXPECT_EQ(same({0, 1.5f, 1.5f}, 2), 1);  // through the masked wall
  EXPECT_EQ(same({8, 1.5f, 0}, 2), 1);     // outside the box: whole-world path
  EXPECT_EQ(same({1, 1.5f, 0}, 5), 2);     // leaves the box below: whole-world path

  // A box moved onto the region after the gather is seen: the region is stale.
  BoxCollider& late = StaticBox("late", {1.5f, 1, 1}, {0.4f, 0.4f, 0.4f});
  world.Flush();
  RaycastHit hit[2];
  ASSERT_GE(physics.Raycast(region, {1.5f, 1.5f, 1}, Vector3::Down(), 2, hit, 2), 1);
  EXPECT_EQ(hit[0].collider, &late);
  ball.GetTransform().SetPosition({0, 0.6f, 1});  // moved by game code, synced at the next step
  Step();
  physics.GatherRegion({-2, -1, -2}, {2, 2, 2}, mask, TriggerRule::Ignore, region);
  EXPECT_EQ(same({0, 1.5f, 1}, 2), 2);
  EXPECT_EQ(same({0, 1.5f, -1}, 2), 1);

  // More objects than a region holds: every ray takes the whole-world path.
  for (int i = 0; i < QueryRegion::kCapacity; ++i)
    StaticBox("tile" + std::to_string(i), {-1.9f + 0.05f * float(i), 0.05f, -1.5f}, {0.04f, 0.1f, 0.04f});
  world.Flush();
  physics.GatherRegion({-2, -1, -2}, {2, 2, 2}, mask, TriggerRule::Ignore, region);
  EXPECT_EQ(region.count, -1);
  EXPECT_EQ(same({-1.9f, 1.5f, -1.5f}, 2), 2);
}

// A region of static objects gathered with a reach is kept over the next steps
// while its rays stay inside it, and gathered again when something moves near
// it, an object enters, or the caller's version moves on.
TEST_F(PhysicsQueries, RegionIsKeptAcrossStepsUntilSomethingChanges) {
  StaticBox("ground", {0, -0.5f, 0}, {40, 1, 40});
  Rigidbody& ball = Ball("ball", {0, 0.6f, 8}, 0.3f);
  ball.isKinematic = true;
  Step(3);  // the static ground settles into the broadphase's set of still objects

  QueryRegion region;
  region.reach = 1.0f;
  auto gather = [&](Vector3 at) {
    physics.GatherRegion(at - Vector3{0.5f, 1, 0.5f}, at + Vector3{0.5f, 1, 0.5f}, kAllLayers, TriggerRule::Ignore,
                         region);
  };
  gather({0, 0.5f, 0});
  const uint64_t first = region.worldEpoch;
  const Vector3 firstMin = region.min;
  ASSERT_EQ(region.count, 1);
  EXPECT_EQ(region.min.x, -1.5f);  // the box widened by the reach

  Step();
  gather({0.4f, 0.5f, 0});  // still inside: kept, and usable this step
  EXPECT_EQ(region.min, firstMin);
  RaycastHit hit[2];
  EXPECT_EQ(physics.Raycast(region, {0.4f, 1, 0}, Vector3::Down(), 1.5f, hit, 2), 1);
  gather({1.4f, 0.5f, 0});  // out of the box: gathered again around the new place
  EXPECT_NE(region.min, firstMin);

  // A moving body coming near makes the region be gathered again, and its rays see it.
  gather({0, 0.5f, 0});
  ball.MovePosition({0, 0.6f, 0.6f});
  Step();
  gather({0, 0.5f, 0});
  EXPECT_EQ(region.count, 2);
  EXPECT_FALSE(region.staticOnly);
  ASSERT_EQ(physics.Raycast(region, {0, 1.5f, 0.6f}, Vector3::Down(), 2, hit, 2), 2);
  EXPECT_EQ(hit[0].rigidbody, &ball);

  // A new static object, or a new caller version, is a new gather.
  ball.MovePosition({0, 0.6f, 8});
  Step(3);
  gather({0, 0.5f, 0});
  const Vector3 min = region.min;
  gather({0.2f, 0.5f, 0});
  EXPECT_EQ(region.min, min);
  StaticBox("crate", {0.2f, 0.2f, 0.2f}, {0.3f, 0.3f, 0.3f});
  world.Flush();
  gather({0.2f, 0.5f, 0});
  EXPECT_NE(region.worldEpoch, first);
  EXPECT_EQ(region.count, 2);
  const Vector3 again = region.min;
  Step();
  region.callerVersion += 1;
  gather({0.25f, 0.5f, 0});
  EXPECT_NE(region.min, again);
}

// A bumpy mesh, turned and moved, seen through regions small and large: the
// triangles kept for a region give each ray exactly the hits of the mesh's
// own tree walk, and a region too big for its triangle store walks the tree.
TEST_F(PhysicsQueries, RegionRaysOnAMeshMatchItsTreeWalk) {
  std::vector<Vector3> v;
  std::vector<uint32_t> idx;
  const int n = 40;  // 40 x 40 cells of 0.5 m, two triangles each
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x)
      v.push_back({0.5f * float(x), 0.15f * std::sin(1.3f * float(x)) * std::cos(0.7f * float(z)), 0.5f * float(z)});
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      uint32_t a = uint32_t(z * (n + 1) + x), b = a + 1, c = a + uint32_t(n + 1), d = c + 1;
      idx.insert(idx.end(), {a, c, b, b, c, d});
    }
  SceneObject& ground = Object("bumps", {-10, 0, -10});
  ground.GetTransform().SetRotation(Quaternion::Euler(4, 30, 0));
  ground.AddComponent<MeshCollider>().SetMesh(v, idx);
  StaticBox("block", {1, 0.3f, 1}, {0.6f, 0.6f, 0.6f});
  world.Flush();

  for (float half : {1.5f, 12.0f}) {
    QueryRegion region;
    physics.GatherRegion({-half, -3, -half}, {half, 3, half}, kAllLayers, TriggerRule::Ignore, region);
    ASSERT_EQ(region.count, 2);
    EXPECT_EQ(region.firstTriangle[0] >= 0 || region.firstTriangle[1] >= 0, half < 2)
        << "a small region keeps the mesh's triangles, a large one walks its tree";
    int hitsSeen = 0;
    for (int i = 0; i < 200; ++i) {
      Vector3 from{-1.4f + 0.0141f * float(i % 20) * 10, 2.5f, -1.4f + 0.141f * float(i / 20) * 2};
      Vector3 dir{0.02f * float(i % 7 - 3), -1, 0.03f * float(i % 5 - 2)};
      RaycastHit a[2], b[2];
      int na = physics.Raycast(region, from, dir, 5, a, 2);
      int nb = physics.Raycast(from, dir, 5, b, 2, kAllLayers, TriggerRule::Ignore);
      ASSERT_EQ(na, nb) << "ray " << i;
      for (int k = 0; k < na; ++k) {
        EXPECT_EQ(a[k].collider, b[k].collider) << "ray " << i;
        EXPECT_EQ(a[k].distance, b[k].distance) << "ray " << i;
        EXPECT_EQ(a[k].normal, b[k].normal) << "ray " << i;
      }
      hitsSeen += na;
    }
    EXPECT_GT(hitsSeen, 200);  // every ray meets the mesh, some the block too
  }
}

struct MaskCase {
  const char* name;
  LayerMask mask;
  TriggerRule rule;
  const char* expectFirst;  // nearest collider hit, "" for none
};

class PhysicsQueryMasks : public PhysicsTestWorld, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(PhysicsQueryMasks, MaskAndTriggerRuleChooseWhatIsHit) {
  const MaskCase& c = GetParam();
  // Downwards from y = 10: a trigger on layer 2, then a wall on layer 1, then ground on layer 0.
  BoxCollider& zone = StaticBox("zone", {0, 6, 0}, {4, 1, 4});
  zone.isTrigger = true;
  zone.Object().layer = 2;
  StaticBox("wall", {0, 3, 0}, {4, 1, 4}).Object().layer = 1;
  StaticBox("ground", {0, 0, 0}, {4, 1, 4});
  world.Flush();

  RaycastHit hit;
  bool any = physics.Raycast({0, 10, 0}, Vector3::Down(), hit, 50, c.mask, c.rule);
  EXPECT_EQ(any ? hit.collider->Object().name : std::string(), c.expectFirst);

  RaycastHit sphere;
  bool sAny = physics.SphereCast({0, 10, 0}, 0.5f, Vector3::Down(), sphere, 50, c.mask, c.rule);
  EXPECT_EQ(sAny ? sphere.collider->Object().name : std::string(), c.expectFirst);

  RaycastHit line;
  bool lAny = physics.Linecast({0, 10, 0}, {0, -10, 0}, line, c.mask, c.rule);
  EXPECT_EQ(lAny ? line.collider->Object().name : std::string(), c.expectFirst);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsQueryMasks,
                         ::testing::Values(MaskCase{"AllIgnoreTriggers", ~0u, TriggerRule::Ignore, "wall"},
                                           MaskCase{"AllHitTriggers", ~0u, TriggerRule::Hit, "zone"},
                                           MaskCase{"TriggerLayerOnlyIgnored", 1u << 2, TriggerRule::Ignore, ""},
                                           MaskCase{"GroundOnly", 1u << 0, TriggerRule::Hit, "ground"},
                                           MaskCase{"WallAndGround", 0b011, TriggerRule::Hit, "wall"},
                                           MaskCase{"Nothing", 0u, TriggerRule::Hit, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsQueries, SphereCastReportsHowFarTheCentreTravelled) {
  StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10});
  world.Flush();
  RaycastHit hit;
  ASSERT_TRUE(physics.SphereCast({0, 5, 0}, 1.0f, Vector3::Down(), hit, 20));
  EXPECT_NEAR(hit.distance, 4.0f, 0.02f);  // centre stops one radius above the top at y = 0
  EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  EXPECT_FALSE(physics.SphereCast({0, 5, 0}, 1.0f, Vector3::Down(), hit, 3.5f));
  EXPECT_EQ(hit.collider, nullptr);

  // Starting inside a shape (a kart's own body) neither ray nor sphere reports it.
  StaticBox("shell", {0, 5, 0}, {2, 2, 2});
  world.Flush();
  ASSERT_TRUE(physics.SphereCast({0, 5, 0}, 0.5f, Vector3::Down(), hit, 20));
  EXPECT_EQ(hit.collider->Object().name, "ground");
  ASSERT_TRUE(physics.Raycast({0, 5, 0}, Vector3::Down(), hit, 20));
  EXPECT_EQ(hit.collider->Object().name, "ground");
}

TEST_F(PhysicsQueries, QueriesHitBodiesAndNameTheChildCollider) {
  SceneObject& kart = Object("kart", {0, 0, 0});
  auto& rb = kart.AddComponent<Rigidbody>();
  rb.useGravity = false;
  SceneObject& front = Object("front", {0, 0, 2}, &kart.GetTransform());
  front.AddComponent<BoxCollider>();
  SceneObject& back = Object("back", {0, 0, -2}, &kart.GetTransform());
  back.AddComponent<BoxCollider>();
  world.Flush();
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 5, -2}, Vector3::Down(), hit, 10));
  EXPECT_EQ(hit.collider->Object().name, "back");
  EXPECT_EQ(hit.rigidbody, &rb);
  ASSERT_TRUE(physics.Raycast({0, 5, 2}, Vector3::Down(), hit, 10));
  EXPECT_EQ(hit.collider->Object().name, "front");
  back.layer = 4;
  EXPECT_FALSE(physics.Raycast({0, 5, -2}, Vector3::Down(), hit, 10, ~(1u << 4)));
}

TEST_F(PhysicsQueries, LayerNames) {
  EXPECT_EQ(physics.LayerFromName("Default"), 0);
  physics.SetLayerName(8, "Ground");
  EXPECT_EQ(physics.LayerFromName("Ground"), 8);
  EXPECT_EQ(physics.LayerName(8), "Ground");
  EXPECT_EQ(physics.LayerFromName("Nope"), -1);
  EXPECT_EQ(physics.MaskFromNames({"Default", "Ground", "Nope"}), (1u << 0) | (1u << 8));
  physics.SetLayerName(32, "Out");  // refused with an error
  EXPECT_EQ(physics.LayerFromName("Out"), -1);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

struct ShapeCase {
  const char* name;
  int kind;       // 0 box, 1 sphere, 2 capsule
  int direction;  // capsule axis
  float expectTop;
};

class PhysicsShapes : public PhysicsTestWorld, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PhysicsShapes, RayFromAboveMeetsTheTopOfTheShape) {
  const ShapeCase& c = GetParam();
  SceneObject& o = Object("shape", {0, 1, 0});
  o.GetTransform().SetLocalScale({1, 2, 1});  // scale applies to every shape
  switch (c.kind) {
    case 0: { auto& b = o.AddComponent<BoxCollider>(); b.size = {1, 1, 1}; b.center = {0, 0.5f, 0}; break; }
    case 1: o.AddComponent<SphereCollider>().radius = 0.5f; break;
    default: {
      auto& cap = o.AddComponent<CapsuleCollider>();
      cap.radius = 0.25f;
      cap.height = 1.5f;
      cap.direction = c.direction;
      break;
    }
  }
  world.Flush();
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0.01f, 10, 0.01f}, Vector3::Down(), hit, 20));
  EXPECT_NEAR(hit.point.y, c.expectTop, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PhysicsShapes,
                         ::testing::Values(ShapeCase{"Box", 0, 1, 1 + 2.0f},         // centre 0.5 * 2 up, half 1
                                           ShapeCase{"Sphere", 1, 1, 1 + 1.0f},      // radius times largest scale
                                           ShapeCase{"CapsuleY", 2, 1, 1 + 1.5f},    // height 1.5 * 2 / 2
                                           ShapeCase{"CapsuleX", 2, 0, 1 + 0.5f},    // radius 0.25 * 2
                                           ShapeCase{"CapsuleZ", 2, 2, 1 + 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsQueries, TriggerCarriedByABodyFollowsIt) {
  std::vector<std::string> lines;
  BoxCollider& post = StaticBox("post", {5, 0, 0}, {1, 1, 1});
  post.Object().AddComponent<EventLog>().lines = &lines;
  SceneObject& cart = Object("cart", {0, 0, 0});
  auto& rb = cart.AddComponent<Rigidbody>();
  rb.isKinematic = true;
  SceneObject& sensor = Object("sensor", {0, 0, 0}, &cart.GetTransform());
  auto& s = sensor.AddComponent<SphereCollider>();
  s.isTrigger = true;
  sensor.AddComponent<EventLog>().lines = &lines;
  for (int i = 1; i <= 50; ++i) {
    rb.MovePosition({0.2f * float(i), 0, 0});
    Step(1);
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(), "sensor:enter:post"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "post:enter:sensor"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "sensor:exit:post"), lines.end());
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({10, 5, 0}, Vector3::Down(), hit, 10, ~0u, TriggerRule::Hit));
  EXPECT_EQ(hit.collider, &s);
  EXPECT_EQ(hit.rigidbody, &rb);
}

}  // namespace
}  // namespace engine::test
