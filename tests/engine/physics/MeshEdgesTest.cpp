// A mesh's internal-edge information made in slices at once is the same as
// Bullet's own generator makes: every entry, flag and angle, in the same order;
// made triangle by triangle on demand, every entry, flag and angle.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <gtest/gtest.h>

#include "EdgeInfoCompare.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/MeshEdges.h"

namespace {

// A bumpy sheet with a ridge and a wall standing on one row (convex, concave and
// flat edges), plus a strip lying just over part of it, as a verge lies by a road.
struct TestMesh {
  std::vector<float> vertices;
  std::vector<int> indices;
  int Vertex(float x, float y, float z) {
    vertices.insert(vertices.end(), {x, y, z});
    return int(vertices.size() / 3 - 1);
  }
};

// `halves`: the sheet alone, every quad's first triangle before every second
// one, so two slices hold each other's edge neighbours under the same numbers.
TestMesh MakeMesh(int columns, int rows, bool halves = false) {
  engine::Random r(5);
  TestMesh m;
  std::vector<int> grid;
  for (int z = 0; z < rows; ++z)
    for (int x = 0; x < columns; ++x) {
      float y = std::sin(float(x) * 0.5f) * std::cos(float(z) * 0.4f) + r.Range(0.0f, 0.3f);
      if (x == columns / 3) y += 1.5f;
      grid.push_back(m.Vertex(float(x) * 2, y, float(z) * 3));
    }
  auto at = [&](int x, int z) { return grid[size_t(z) * size_t(columns) + size_t(x)]; };
  std::vector<int> seconds;
  for (int z = 0; z + 1 < rows; ++z)
    for (int x = 0; x + 1 < columns; ++x) {
      m.indices.insert(m.indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
      (halves ? seconds : m.indices)
          .insert((halves ? seconds : m.indices).end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    }
  if (halves) {
    m.indices.insert(m.indices.end(), seconds.begin(), seconds.end());
    return m;
  }
  // Wall on the last row: quads up from the sheet's edge, sharing its vertices.
  const int z = rows - 1;
  for (int x = 0; x + 1 < columns; ++x) {
    const float* a = &m.vertices[size_t(at(x, z)) * 3];
    const float* b = &m.vertices[size_t(at(x + 1, z)) * 3];
    const int ta = m.Vertex(a[0], a[1] + 2, a[2]), tb = m.Vertex(b[0], b[1] + 2, b[2]);
    m.indices.insert(m.indices.end(), {at(x, z), ta, at(x + 1, z)});
    m.indices.insert(m.indices.end(), {at(x + 1, z), ta, tb});
  }
  // A strip of long thin triangles hovering over the first rows.
  for (int x = 0; x + 1 < columns; ++x) {
    const int a = m.Vertex(float(x) * 2, 3, 0), b = m.Vertex(float(x) * 2, 3.2f, 5);
    const int c = m.Vertex(float(x + 1) * 2, 3, 0), d = m.Vertex(float(x + 1) * 2, 3.1f, 5);
    m.indices.insert(m.indices.end(), {a, b, c, c, b, d});
  }
  return m;
}

}  // namespace

TEST(MeshEdges, SlicesMakeBulletsEdgeInformation) {
  for (bool halves : {false, true}) {
    SCOPED_TRACE(halves ? "quads' halves apart" : "sheet, wall and strip");
    TestMesh m = MakeMesh(24, 18, halves);
    auto makeShape = [&](btTriangleIndexVertexArray& array) {
      return new btBvhTriangleMeshShape(&array, true, true);
    };
    btTriangleIndexVertexArray wantArray(int(m.indices.size() / 3), m.indices.data(), 3 * sizeof(int),
                                         int(m.vertices.size() / 3), m.vertices.data(), 3 * sizeof(float));
    std::unique_ptr<btBvhTriangleMeshShape> plain(makeShape(wantArray));
    btTriangleInfoMap want;
    btGenerateInternalEdgeInfo(plain.get(), &want);
    ASSERT_GT(want.size(), 0);

    for (int runs : {1, 2, 3, 4}) {
      SCOPED_TRACE(testing::Message() << runs << " runs");
      btTriangleIndexVertexArray array(int(m.indices.size() / 3), m.indices.data(), 3 * sizeof(int),
                                       int(m.vertices.size() / 3), m.vertices.data(), 3 * sizeof(float));
      std::unique_ptr<btBvhTriangleMeshShape> shape(makeShape(array));
      btTriangleInfoMap got;
      engine::GenerateMeshInternalEdges(shape.get(), &got, runs);
      EXPECT_EQ(shape->getTriangleInfoMap(), &got);
      ASSERT_EQ(got.size(), want.size());
      int convex = 0, concave = 0;
      for (int i = 0; i < want.size(); ++i) {
        // Same keys in the same order: the merged map was filled as one run fills it.
        ASSERT_EQ(got.getKeyAtIndex(i).getUid1(), want.getKeyAtIndex(i).getUid1()) << "entry " << i;
        const btTriangleInfo* w = want.getAtIndex(i);
        const btTriangleInfo* g = got.getAtIndex(i);
        EXPECT_EQ(g->m_flags, w->m_flags);
        EXPECT_EQ(g->m_edgeV0V1Angle, w->m_edgeV0V1Angle);
        EXPECT_EQ(g->m_edgeV1V2Angle, w->m_edgeV1V2Angle);
        EXPECT_EQ(g->m_edgeV2V0Angle, w->m_edgeV2V0Angle);
        const int convexFlags = TRI_INFO_V0V1_CONVEX | TRI_INFO_V1V2_CONVEX | TRI_INFO_V2V0_CONVEX;
        convex += (w->m_flags & convexFlags) ? 1 : 0;
        concave += (w->m_edgeV0V1Angle < 0 || w->m_edgeV1V2Angle < 0 || w->m_edgeV2V0Angle < 0) ? 1 : 0;
      }
      EXPECT_GT(convex, 0) << "the mesh should have convex edges, or the test shows little";
      if (!halves) EXPECT_GT(concave, 0) << "the mesh should have concave edges, or the test shows little";
    }
  }
}

TEST(MeshEdges, OnDemandEntriesAreBulletsEntries) {
  TestMesh m = MakeMesh(24, 18);
  btTriangleIndexVertexArray wantArray(int(m.indices.size() / 3), m.indices.data(), 3 * sizeof(int),
                                       int(m.vertices.size() / 3), m.vertices.data(), 3 * sizeof(float));
  btBvhTriangleMeshShape plain(&wantArray, true, true);
  btTriangleInfoMap want;
  btGenerateInternalEdgeInfo(&plain, &want);
  ASSERT_GT(want.size(), 0);

  btTriangleIndexVertexArray array(int(m.indices.size() / 3), m.indices.data(), 3 * sizeof(int),
                                   int(m.vertices.size() / 3), m.vertices.data(), 3 * sizeof(float));
  btBvhTriangleMeshShape shape(&array, true, true);
  btTriangleInfoMap got;
  shape.setTriangleInfoMap(&got);
  engine::MeshEdgesOnDemand edges(&shape, &got);
  const int triangles = int(m.indices.size() / 3);
  // Names off the mesh (another part, past the end) fill nothing.
  for (auto [part, index] : {std::pair{1, 0}, {0, -1}, {0, triangles}}) edges.Fill(part, index);
  EXPECT_EQ(got.size(), 0);
  // Every triangle, last first, some of them twice.
  for (int t = triangles - 1; t >= 0; --t) edges.Fill(0, t);
  edges.Fill(0, 5);
  ExpectSameEdgeInfo(want, got);
  EXPECT_EQ(shape.getTriangleInfoMap(), &got);
}
