/*
 * Checks that generated meshes face outwards and have the expected size. A helper walks the
 * triangles of a finished mesh and compares each winding normal with a point inside the shape and
 * with the stored normal. The other tests pin the face counts and the side a quad turns to.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"

using namespace engine;

namespace {
// Every face's winding normal agrees with its stored normal and points away from the centre.
void ExpectOutward(const Mesh& m, Vector3 center) {
  const auto& v = m.Vertices();
  const auto& t = m.Triangles();
  ASSERT_TRUE(m.IndicesValid());
  for (size_t i = 0; i < t.size(); i += 3) {
    Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    Vector3 n = Vector3::Cross(b - a, c - a);
    Vector3 mid = (a + b + c) / 3.0f;
    EXPECT_GT(Vector3::Dot(n, mid - center), 0) << "triangle " << i / 3;
    EXPECT_GT(Vector3::Dot(n, m.Normals()[t[i]]), 0) << "triangle " << i / 3;
  }
}
}  // namespace

TEST(RenderMeshBuilder, ShapesFaceOutwards) {
  ExpectOutward(*shapes::Box({1, 2, 3}, Color::White()), {});
  ExpectOutward(*shapes::Sphere(1.5f, Color::White(), 1), {});
  // The point must lie strictly inside the shape: seen from a point in a face's own plane the dot
  // product is 0 and the check fails.
  ExpectOutward(*shapes::Cylinder(1, 2, 8, Color::White()), {0, 1, 0});
  ExpectOutward(*shapes::Cone(1, 2, 8, Color::White()), {0, 0.5f, 0});
}

TEST(RenderMeshBuilder, FlatFacesOwnTheirVertices) {
  auto box = shapes::Box({1, 1, 1}, Color::Red());
  // Six faces with four corners each. Eight shared corners could not hold three flat normals
  // apiece.
  EXPECT_EQ(box->VertexCount(), 24u);
  EXPECT_EQ(box->TriangleCount(), 12u);
  EXPECT_EQ(box->Colors()[5], Color::Red());
  EXPECT_EQ(shapes::Sphere(1, Color::White(), 0)->TriangleCount(), 20u);
  // One subdivision splits each of the 20 triangles into four.
  EXPECT_EQ(shapes::Sphere(1, Color::White(), 1)->TriangleCount(), 80u);
}

TEST(RenderMeshBuilder, QuadTurnsToFaceTheGivenSide) {
  // The corners stay the same in both passes, so one pass has to reverse the winding.
  for (Vector3 out : {Vector3::Up(), Vector3::Down()}) {
    MeshBuilder b;
    b.Quad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, Color::White(), out);
    auto m = b.Build();
    EXPECT_NEAR(m->Normals()[0].y, out.y, 1e-5);
  }
}
