// Ready-made mesh bounds are exactly the bounds Bullet's mesh shape works out
// itself (its bounding tree is quantised on them, so any difference would move contacts).
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/MeshBounds.h"

TEST(MeshBounds, SameAsTheShapesOwn) {
  engine::Random r(3);
  // Scattered corners, some vertices used by no triangle (left out of the bounds),
  // negative zero and ties on the extremes.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::vector<float> xyz;
    const int vertices = 3 + round * 7;
    for (int v = 0; v < vertices; ++v)
      for (int k = 0; k < 3; ++k) xyz.push_back(r.Range(-50.0f, 50.0f) * (round % 3 == 0 ? 0.01f : 1.0f));
    xyz[0] = -0.0f;
    xyz[4] = xyz[7];
    std::vector<int> indices;
    const int triangles = 1 + round * 3;
    for (int t = 0; t < triangles * 3; ++t) indices.push_back(int(r.Range(0.0f, float(vertices) - 0.01f)));
    if (round == 0) indices.assign({0, 1, 2});
    btTriangleIndexVertexArray plain(triangles, indices.data(), 3 * sizeof(int), vertices, xyz.data(),
                                     3 * sizeof(float));
    btBvhTriangleMeshShape own(&plain, true, false);
    btVector3 lo, hi;
    engine::TriangleMeshBounds(xyz.data(), indices.data(), indices.size(), lo, hi);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(lo[k], own.getLocalAabbMin()[k]) << "axis " << k;
      EXPECT_EQ(hi[k], own.getLocalAabbMax()[k]) << "axis " << k;
      EXPECT_EQ(std::signbit(lo[k]), std::signbit(own.getLocalAabbMin()[k])) << "axis " << k;
      EXPECT_EQ(std::signbit(hi[k]), std::signbit(own.getLocalAabbMax()[k])) << "axis " << k;
    }
  }
}
