// The kart model: body, driver and four wheels that fit the default kart.
#include <gtest/gtest.h>

#include <cmath>

#include "content/kart_model/KartModel.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace content {
namespace {

using engine::Vector3;

// Builds the kart model and measures its meshes against the default kart's dimensions, mostly by
// reducing the vertices to a bounding box. Other checks read normals and vertex colours directly,
// to prove that faces point outwards and that chosen colours reach the mesh. Wheel arrays share
// one order throughout, the two front wheels first and then the two rear ones. The last test hangs
// the parts on scene objects and looks for the same meshes there.
struct Box3 {
  // Starts inside out, so the first vertex sets both corners. A mesh with no vertices leaves lo
  // above hi.
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};
Box3 BoundsOf(const engine::Mesh& m) {
  Box3 b;
  for (const Vector3& v : m.Vertices()) {
    b.lo = Vector3::Min(b.lo, v);
    b.hi = Vector3::Max(b.hi, v);
  }
  return b;
}

TEST(KartModel, EveryPartIsAWellFormedColouredMesh) {
  KartModel k = BuildKartModel();
  const engine::MeshRef parts[] = {k.body, k.driver, k.wheels[0], k.wheels[1], k.wheels[2], k.wheels[3]};
  for (const engine::MeshRef& m : parts) {
    ASSERT_NE(m, nullptr);
    EXPECT_GT(m->TriangleCount(), 20u);
    EXPECT_TRUE(m->IndicesValid());
    EXPECT_EQ(m->Colors().size(), m->VertexCount());
    EXPECT_EQ(m->Normals().size(), m->VertexCount());
    // Flat faces: each triangle's winding agrees with its normal (front faces outwards).
    const auto& v = m->Vertices();
    const auto& t = m->Triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
      // The cross product of two edges gives the direction the winding faces. Its dot product with
      // the stored normal is positive only if both point to the same side, and a triangle with no
      // area gives 0 and fails.
      Vector3 n = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      EXPECT_GT(Vector3::Dot(n, m->Normals()[t[i]]), 0) << "triangle " << i / 3;
    }
  }
}

TEST(KartModel, FitsTheDefaultKart) {
  KartModel k = BuildKartModel();
  Box3 body = BoundsOf(*k.body);
  // Inside the default kart's footprint and above the ground (y = -wheel radius).
  EXPECT_LT(body.hi.x - body.lo.x, 1.45f);
  EXPECT_LT(body.hi.z - body.lo.z, 2.8f);
  EXPECT_GT(body.lo.y, -k.frontRadius);
  Box3 driver = BoundsOf(*k.driver);
  EXPECT_GT(driver.hi.y, body.hi.y + 0.3f) << "the helmet shows above the bodywork";
  EXPECT_LT(driver.hi.y, 1.0f);
  // Front pair before rear pair, and negative x before positive x within each. The positions are
  // compared exactly.
  const Vector3 spots[4] = {{-0.65f, 0, 0.9f}, {0.65f, 0, 0.9f}, {-0.65f, 0, -0.9f}, {0.65f, 0, -0.9f}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(k.wheelPositions[i], spots[i]);
}

TEST(KartModel, WheelsAreRoundAboutTheirAxle) {
  KartModel k = BuildKartModel();
  for (int i = 0; i < 4; ++i) {
    float radius = i < 2 ? k.frontRadius : k.rearRadius, width = i < 2 ? k.frontWidth : k.rearWidth;
    Box3 b = BoundsOf(*k.wheels[i]);
    EXPECT_NEAR(b.hi.x, radius, 0.01f);
    // The rim is made of straight pieces, so no vertex need sit exactly at the bottom; hence a
    // wider tolerance than for x. The loop below makes sure that no vertex lies outside the
    // radius.
    EXPECT_NEAR(b.lo.y, -radius, 0.03f);
    EXPECT_NEAR(b.hi.z - b.lo.z, width, 0.03f);  // the axle is local z
    for (const Vector3& v : k.wheels[i]->Vertices())
      EXPECT_LE(std::sqrt(v.x * v.x + v.y * v.y), radius + 1e-4f);
  }
}

TEST(KartModel, WheelRimsShowTheirSpin) {
  // Seen from the side, the rim's colours differ round the wheel, so a turning wheel reads as turning.
  KartModel k = BuildKartModel();
  const auto& v = k.wheels[0]->Vertices();
  const auto& c = k.wheels[0]->Colors();
  const auto& n = k.wheels[0]->Normals();
  bool light = false, dark = false;
  for (size_t i = 0; i < v.size(); ++i) {
    float r = std::sqrt(v[i].x * v[i].x + v[i].y * v[i].y);
    // Keeps vertices that face +z and lie between 0.05 and 0.19 from the axle, which leaves out
    // the centre and everything farther out.
    if (n[i].z < 0.5f || r < 0.05f || r > 0.19f) continue;  // the outer face of the rim
    // The two bands of red do not overlap, so one colour cannot satisfy both.
    light = light || (c[i].r > 0.7f && c[i].r < 0.85f);
    dark = dark || (c[i].r > 0.45f && c[i].r < 0.6f);
  }
  EXPECT_TRUE(light && dark);
}

TEST(KartModel, ColoursCanBeChosen) {
  KartModelColors colours;
  colours.body = engine::Color::Hex(0x22cc44);
  KartModel k = BuildKartModel(colours);
  bool green = false;
  // 0x22cc44 has green 204/255 = 0.8 and red 34/255 = 0.13, so it passes both limits.
  for (const engine::Color& c : k.body->Colors()) green = green || (c.g > 0.7f && c.r < 0.2f);
  EXPECT_TRUE(green);
}

TEST(KartModel, AttachesToAKartsObjects) {
  engine::World world;
  engine::Scene& scene = world.CurrentScene();
  engine::SceneObject& holder = scene.CreateObject("visualHolder");
  // All four pointers start null and only three are filled, which leaves the last wheel without an
  // object.
  std::array<engine::Transform*, 4> wheels{};
  for (int i = 0; i < 3; ++i) wheels[static_cast<size_t>(i)] = &scene.CreateObject("model").GetTransform();
  KartModel k = BuildKartModel();
  AttachKartModel(scene, holder.GetTransform(), wheels, k);  // the fourth wheel has no model: skipped
  // Only body and driver become children of the holder, in that order. Wheel meshes go on the
  // wheel objects themselves.
  ASSERT_EQ(holder.GetTransform().ChildCount(), 2u);
  engine::SceneObject& body = holder.GetTransform().Child(0)->Object();
  ASSERT_NE(body.GetComponent<engine::MeshRenderer>(), nullptr);
  EXPECT_EQ(body.GetComponent<engine::MeshRenderer>()->mesh, k.body);
  EXPECT_NEAR(body.GetTransform().LocalPosition().y, 0.3f - 0.72f, 1e-5f);
  EXPECT_EQ(holder.GetTransform().Child(1)->Object().GetComponent<engine::MeshRenderer>()->mesh, k.driver);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(wheels[static_cast<size_t>(i)]->Object().GetComponent<engine::MeshRenderer>()->mesh, k.wheels[static_cast<size_t>(i)]);
}

}  // namespace
}  // namespace content
