// A mesh's bounding tree built with its upper splits shared out over threads
// is Bullet's own tree: every node, every subtree header, in the same order.
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/MeshTree.h"

namespace {

// Reaches the tree's own arrays (protected in Bullet) through member pointers.
struct Peek : btQuantizedBvh {
  // Naming the member through Peek passes the protected check, yet the pointer's type belongs to
  // the base class, so it applies to a plain tree without a cast.
  static const QuantizedNodeArray& Nodes(const btQuantizedBvh& t) { return t.*(&Peek::m_quantizedContiguousNodes); }
  static const BvhSubtreeInfoArray& Headers(const btQuantizedBvh& t) { return t.*(&Peek::m_SubtreeHeaders); }
  static int HeaderCount(const btQuantizedBvh& t) { return t.*(&Peek::m_subtreeHeaderCount); }
  static btVector3 Quantization(const btQuantizedBvh& t) { return t.*(&Peek::m_bvhQuantization); }
};

// A bumpy sheet of columns x rows quads, with a few slivers and repeated
// triangles (equal bounds put the splits' tie rules to work).
struct Mesh {
  std::vector<float> vertices;
  std::vector<int> indices;
};
// Vertices go in row by row with x fastest, which at() relies on: with 3 columns a row holds 4
// vertices, so at(1, 2) is 2 * 4 + 1 = 9.
Mesh MakeMesh(int columns, int rows) {
  engine::Random r(11);
  Mesh m;
  for (int z = 0; z <= rows; ++z)
    for (int x = 0; x <= columns; ++x)
      m.vertices.insert(m.vertices.end(), {float(x) * 1.5f, std::sin(float(x) * 0.3f) + r.Range(0.0f, 0.2f),
                                           float(z) * 2.0f + (x % 7 == 0 ? 0.5f : 0.0f)});
  auto at = [&](int x, int z) { return z * (columns + 1) + x; };
  for (int z = 0; z < rows; ++z)
    for (int x = 0; x < columns; ++x) {
      m.indices.insert(m.indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
      // Repeats the quad's first triangle. Quad (0, 0) always qualifies, so even the 1 x 1 mesh
      // has a duplicate: 3 triangles, not 2.
      if ((x * 31 + z * 17) % 23 == 0) m.indices.insert(m.indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
    }
  return m;
}

}  // namespace

TEST(MeshTree, SharedBuildIsBulletsTree) {
  for (auto [columns, rows] : {std::pair{1, 1}, {3, 2}, {20, 10}, {120, 45}}) {
    Mesh m = MakeMesh(columns, rows);
    // The array keeps pointers into m rather than copies, so m has to outlive it and stay
    // unresized. Strides are in bytes.
    btTriangleIndexVertexArray mesh(int(m.indices.size() / 3), m.indices.data(), 3 * sizeof(int),
                                    int(m.vertices.size() / 3), m.vertices.data(), 3 * sizeof(float));
    btVector3 lo, hi;
    mesh.calculateAabbBruteForce(lo, hi);
    btOptimizedBvh want;
    // The true asks for quantized nodes, which fills the arrays Peek reads. Both builds get the
    // same lo and hi, since the quantized numbers depend on them.
    want.build(&mesh, true, lo, hi);
    for (int threads : {1, 2, 3, 4, 8}) {
      SCOPED_TRACE(testing::Message() << m.indices.size() / 3 << " triangles, " << threads << " threads");
      std::unique_ptr<btOptimizedBvh> got(engine::BuildMeshTree(&mesh, lo, hi, threads));
      const auto& a = Peek::Nodes(want);
      const auto& b = Peek::Nodes(*got);
      // Has to stop the test on a mismatch, because the loop below indexes b by a's size.
      ASSERT_EQ(a.size(), b.size());
      for (int i = 0; i < a.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
          ASSERT_EQ(a[i].m_quantizedAabbMin[k], b[i].m_quantizedAabbMin[k]) << "node " << i;
          ASSERT_EQ(a[i].m_quantizedAabbMax[k], b[i].m_quantizedAabbMax[k]) << "node " << i;
        }
        // A leaf stores its triangle here and an inner node its escape offset, so this compares
        // both leaf order and subtree extents.
        ASSERT_EQ(a[i].m_escapeIndexOrTriangleIndex, b[i].m_escapeIndexOrTriangleIndex) << "node " << i;
      }
      const auto& ha = Peek::Headers(want);
      const auto& hb = Peek::Headers(*got);
      ASSERT_EQ(ha.size(), hb.size());
      // The count is a field apart from the array's own size, so it is compared separately.
      EXPECT_EQ(Peek::HeaderCount(want), Peek::HeaderCount(*got));
      for (int i = 0; i < ha.size(); ++i) {
        EXPECT_EQ(ha[i].m_rootNodeIndex, hb[i].m_rootNodeIndex) << "header " << i;
        EXPECT_EQ(ha[i].m_subtreeSize, hb[i].m_subtreeSize) << "header " << i;
        for (int k = 0; k < 3; ++k) {
          EXPECT_EQ(ha[i].m_quantizedAabbMin[k], hb[i].m_quantizedAabbMin[k]) << "header " << i;
          EXPECT_EQ(ha[i].m_quantizedAabbMax[k], hb[i].m_quantizedAabbMax[k]) << "header " << i;
        }
      }
      // Equal integer bounds describe equal boxes only under the same scale.
      EXPECT_EQ(Peek::Quantization(want), Peek::Quantization(*got));
      // Keeps the header comparison from passing on a nearly empty list: the largest mesh must
      // give more headers than the highest thread count, 8.
      if (columns == 120) {
        EXPECT_GT(ha.size(), 8) << "a large tree should have many subtree headers";
      }
    }
  }
}
