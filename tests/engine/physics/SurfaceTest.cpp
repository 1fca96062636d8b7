// Static triangle meshes and height-field terrain: seams, heights, layer weights.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace engine::test {
namespace {

using PhysicsSurfaces = PhysicsTestWorld;

// A flat square grid of cells x cells quads (two triangles each), `cell` metres wide, at y = 0.
void FlatGrid(MeshCollider& mesh, int cells, float cell) {
  std::vector<Vector3> v;
  std::vector<uint32_t> idx;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) v.push_back({float(x) * cell, 0, float(z) * cell});
  auto at = [cells](int x, int z) { return uint32_t(z * (cells + 1) + x); };
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      // Wound so the faces look up (+y).
      idx.insert(idx.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
    }
  mesh.SetMesh(std::move(v), std::move(idx));
}

TEST_F(PhysicsSurfaces, BoxSlidesAcrossMeshSeamsWithoutBumping) {
  SceneObject& road = Object("road", {0, 0, 0});
  FlatGrid(road.AddComponent<MeshCollider>(), 60, 1.0f);
  SceneObject& kart = Object("kart", {2, 0.25f, 30});
  auto& rb = kart.AddComponent<Rigidbody>();
  rb.FreezeRotation(true, true, true);
  auto& box = kart.AddComponent<BoxCollider>();
  box.size = {1, 0.5f, 1.6f};
  box.material.dynamicFriction = 0;
  road.GetComponent<MeshCollider>()->material.dynamicFriction = 0;
  Simulate(0.3f);  // settle
  rb.SetVelocity({20, 0, 1.3f});  // across both edge directions and the diagonals
  float worstUp = 0, worstOffset = 0;
  for (int i = 0; i < 100; ++i) {
    Step(1);
    worstUp = std::max(worstUp, rb.Velocity().y);
    worstOffset = std::max(worstOffset, std::fabs(rb.Position().y - 0.25f));
  }
  EXPECT_GT(rb.Position().x, 40.0f);
  // Unsmoothed, the seams throw this box up to 2 m high; smoothed, what is left is
  // a dip of a few millimetres where a corner meets a vertex.
  EXPECT_LT(worstUp, 0.1f);
  EXPECT_LT(worstOffset, 0.01f);
}

TEST_F(PhysicsSurfaces, RayHitsMeshWithFaceNormal) {
  SceneObject& road = Object("road", {-5, 1, -5});
  auto& mesh = road.AddComponent<MeshCollider>();
  FlatGrid(mesh, 10, 1.0f);
  world.Flush();
  EXPECT_EQ(mesh.TriangleCount(), 200);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0.3f, 5, 0.7f}, Vector3::Down(), hit, 10));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
  EXPECT_EQ(hit.collider, &mesh);
}

TEST_F(PhysicsSurfaces, BadMeshesAreRefusedWithAMessage) {
  std::vector<std::string> errors;
  LogSink old = SetLogSink([&](LogLevel level, std::string_view, std::string_view m) {
    if (level >= LogLevel::Warning) errors.emplace_back(m);
  });
  SceneObject& o = Object("junk");
  auto& mesh = o.AddComponent<MeshCollider>();
  mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1});     // not whole triangles
  mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});  // index out of range
  world.Flush();  // no triangles: stays out of the world
  SetLogSink(old);
  EXPECT_EQ(mesh.TriangleCount(), 0);
  EXPECT_FALSE(mesh.InWorld());
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[1].find("index 7"), std::string::npos) << errors[1];
}

Terrain& MakeTerrain(SceneObject& o) {
  auto& t = o.AddComponent<Terrain>();
  t.size = {40, 10, 20};
  // Heights rise along x: 0 at x = 0 to 1 (10 m) at x = 40; a bump at sample (2, 1).
  const int res = 5;
  std::vector<float> h(res * res);
  for (int z = 0; z < res; ++z)
    for (int x = 0; x < res; ++x) h[z * res + x] = float(x) / float(res - 1);
  h[1 * res + 2] = 0.9f;
  t.SetHeights(res, h);
  // 3 x 3 alphamap cells of two layers: layer 1 only in cell (2, 0).
  std::vector<float> w(3 * 3 * 2);
  for (int i = 0; i < 9; ++i) w[i * 2] = 1;
  w[(0 * 3 + 2) * 2 + 0] = 0.25f;
  w[(0 * 3 + 2) * 2 + 1] = 0.75f;
  t.SetAlphamaps(3, 2, w);
  return t;
}

struct WeightCase {
  Vector3 pos;
  float w0, w1;
};

class PhysicsTerrainWeights : public PhysicsTestWorld, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(PhysicsTerrainWeights, LayerWeightsOfTheCellUnderAPoint) {
  // Terrain corner at (100, 0, 50): u = (x - 100) / 40, cell = floor(u * (3 - 1)).
  SceneObject& o = Object("terrain", {100, 0, 50});
  Terrain& t = MakeTerrain(o);
  float out[3] = {-1, -1, -1};
  t.GetLayerWeights(GetParam().pos, out, 3);
  EXPECT_FLOAT_EQ(out[0], GetParam().w0);
  EXPECT_FLOAT_EQ(out[1], GetParam().w1);
  EXPECT_FLOAT_EQ(out[2], 0.0f);  // beyond the terrain's layers
  EXPECT_EQ(t.LayerCount(), 2);
  EXPECT_EQ(t.AlphamapResolution(), 3);
}

INSTANTIATE_TEST_SUITE_P(Points, PhysicsTerrainWeights,
                         ::testing::Values(WeightCase{{100, 0, 50}, 1, 0},     // corner cell (0, 0)
                                           WeightCase{{139, 0, 50}, 1, 0},     // u 0.975: still cell 1
                                           WeightCase{{140, 0, 50}, 0.25f, 0.75f},  // u 1: cell 2
                                           WeightCase{{500, 0, 55}, 0.25f, 0.75f},  // clamped to the edge
                                           WeightCase{{140, 0, 70}, 1, 0}));   // far z edge: cell (2, 2)

TEST_F(PhysicsSurfaces, TerrainColliderMatchesSampledHeight) {
  SceneObject& o = Object("terrain", {100, -2, 50});
  Terrain& t = MakeTerrain(o);
  auto& col = o.AddComponent<TerrainCollider>();
  world.Flush();
  ASSERT_TRUE(col.InWorld());
  for (Vector3 p : {Vector3{101, 0, 51}, Vector3{121, 0, 56}, Vector3{125, 0, 54}, Vector3{118, 0, 58}, Vector3{139, 0, 69}}) {
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({p.x, 50, p.z}, Vector3::Down(), hit, 100)) << p.x << "," << p.z;
    EXPECT_NEAR(hit.point.y, t.SampleHeight(p), 1e-3f) << p.x << "," << p.z;
    EXPECT_EQ(hit.collider, &col);
  }
  // A ball dropped on it comes to rest on the surface.
  Rigidbody& ball = Ball("ball", {105, 10, 60});
  Simulate(2.0f);
  EXPECT_GT(ball.Position().y, t.SampleHeight(ball.Position()));
  EXPECT_LT(ball.Position().y, t.SampleHeight(ball.Position()) + 1.0f);
}

}  // namespace
}  // namespace engine::test
