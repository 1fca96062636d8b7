/*
 * Tests the data a mesh derives from its vertices and triangles: bounds, version, normals and
 * index validity. Each test loads vertices first and indices after them, then reads the result
 * back. Odd input is covered too, such as negative indices, a partial triangle and faces without
 * area. The last test moves a bounding box through a matrix, with no mesh involved.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Mesh.h"

using namespace engine;

TEST(RenderMesh, BoundsFollowVertices) {
  Mesh m;
  std::vector<Vector3> v = {{-1, 0, 2}, {3, 1, 2}, {0, -2, 5}};
  m.SetVertices(v);
  // Each axis is taken on its own: x comes from the first vertex, y from the third, and z is 2 in
  // two of them, so the corner is no vertex itself.
  EXPECT_EQ(m.GetBounds().Min(), Vector3(-1, -2, 2));
  EXPECT_EQ(m.GetBounds().Max(), Vector3(3, 1, 5));
  m.Clear();
  EXPECT_EQ(m.GetBounds().extents, Vector3());
}

TEST(RenderMesh, VersionGrowsWithEveryChange) {
  Mesh m(true);
  uint32_t v0 = m.Version();
  std::vector<Vector3> v = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  m.SetVertices(v);
  std::vector<uint32_t> t = {0, 1, 2};
  m.SetTriangles(std::span<const uint32_t>(t));
  // Two setters ran, so the version must have risen at least twice; a single step would give v0 +
  // 1 and fail.
  EXPECT_GT(m.Version(), v0 + 1);
  EXPECT_TRUE(m.Dynamic());
}

// Clockwise seen from above means the face looks up: the layout tyre marks use.
TEST(RenderMesh, NormalsOfClockwiseFacesPointOut) {
  Mesh m;
  std::vector<Vector3> v = {{-1, 0, 0}, {1, 0, 0}, {-1, 0, 1}, {1, 0, 1}};
  // For 0, 3, 1 the edges are (2, 0, 1) and (2, 0, 0), whose cross product is (0, 2, 0), straight
  // up.
  std::vector<int> t = {0, 3, 1, 0, 2, 3};
  m.SetVertices(v);
  m.SetTriangles(std::span<const int>(t));
  m.RecalculateNormals();
  for (auto& n : m.Normals()) {
    EXPECT_NEAR(n.x, 0, 1e-5);
    EXPECT_NEAR(n.y, 1, 1e-5);
    EXPECT_NEAR(n.z, 0, 1e-5);
  }
}

TEST(RenderMesh, IndexValidity) {
  // With three vertices, index 3 is the first one out of range. The four-index case is valid
  // because its last index is gone before the check.
  struct Case {
    std::vector<int> tris;
    bool valid;
  } cases[] = {{{0, 1, 2}, true}, {{0, 1, 3}, false}, {{0, -1, 2}, false}, {{}, true}, {{0, 1, 2, 0}, true}};
  for (auto& c : cases) {
    Mesh m;
    std::vector<Vector3> v = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    m.SetVertices(v);
    m.SetTriangles(std::span<const int>(c.tris));
    EXPECT_EQ(m.IndicesValid(), c.valid) << c.tris.size();
    EXPECT_EQ(m.Triangles().size() % 3, 0u);  // a trailing partial triangle is dropped
  }
}

TEST(RenderMesh, MissingNormalsStillRecalculateSafely) {
  Mesh m;
  std::vector<Vector3> v = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};  // degenerate
  m.SetVertices(v);
  std::vector<uint32_t> t = {0, 1, 2};
  m.SetTriangles(std::span<const uint32_t>(t));
  m.RecalculateNormals();
  // All three corners coincide, so the cross product is zero and has no direction; up is the
  // fallback.
  ASSERT_EQ(m.Normals().size(), 3u);
  EXPECT_EQ(m.Normals()[0], Vector3::Up());
}

TEST(RenderBounds, TransformedByRotationAndScale) {
  // The turn makes the extents (3, 2, 1), and the scale of 2 makes them (6, 4, 2).
  Bounds b{{1, 0, 0}, {1, 2, 3}};
  Matrix4 m = Matrix4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  Bounds t = b.Transformed(m);
  // Turning 90 degrees about y swaps the x and z extents; the centre turns too.
  EXPECT_NEAR(t.extents.x, 6, 1e-4);
  EXPECT_NEAR(t.extents.y, 4, 1e-4);
  EXPECT_NEAR(t.extents.z, 2, 1e-4);
  Vector3 c = m.MultiplyPoint3x4({1, 0, 0});
  EXPECT_NEAR(t.center.x, c.x, 1e-4);
  EXPECT_NEAR(t.center.z, c.z, 1e-4);
}
