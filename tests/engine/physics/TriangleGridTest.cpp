// A triangle grid hands a box exactly the triangles the shape's own walk gives
// whose bounds touch the box, in the walk's order, for a height field and for a
// mesh whose tree order differs from its index order.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/GridHeightfield.h"
#include "engine/physics/TriangleGrid.h"

namespace {

struct Seen {
  float v[9];
  int part, index;
  bool operator==(const Seen& o) const {
    for (int k = 0; k < 9; ++k)
      if (v[k] != o.v[k]) return false;
    return part == o.part && index == o.index;
  }
};

// The triangles a walk hands out (those whose bounds touch lo..hi, when given).
struct Collect : btTriangleCallback {
  const float* lo = nullptr;
  const float* hi = nullptr;
  std::vector<Seen> out;
  void processTriangle(btVector3* t, int part, int index) override {
    for (int a = 0; lo && a < 3; ++a) {
      const float tl = std::min({t[0][a], t[1][a], t[2][a]}), th = std::max({t[0][a], t[1][a], t[2][a]});
      if (th < lo[a] || tl > hi[a]) return;
    }
    Seen s;
    for (int k = 0; k < 3; ++k)
      for (int a = 0; a < 3; ++a) s.v[3 * k + a] = t[k][a];
    s.part = part;
    s.index = index;
    out.push_back(s);
  }
};

// The shape's own walk over a box, keeping the triangles whose bounds touch it.
std::vector<Seen> BulletWalk(const btConcaveShape& shape, const float lo[3], const float hi[3]) {
  Collect keep;
  keep.lo = lo;
  keep.hi = hi;
  shape.processAllTriangles(&keep, btVector3(lo[0], lo[1], lo[2]), btVector3(hi[0], hi[1], hi[2]));
  return keep.out;
}

std::vector<Seen> GridWalk(const engine::TriangleGrid& grid, const float lo[3], const float hi[3]) {
  std::vector<Seen> out;
  EXPECT_TRUE(grid.ForEachNear(lo, hi, 1 << 20, [&](const engine::TriangleGrid::Triangle& t) {
    Seen s;
    std::copy(t.v, t.v + 9, s.v);
    s.part = t.part;
    s.index = t.index;
    out.push_back(s);
  }));
  return out;
}

// Boxes of a kart's size and larger, some reaching past the shape's edges.
void ExpectSameAsBullet(const btConcaveShape& shape, const engine::TriangleGrid& grid, float span) {
  engine::Random r(5);
  for (int i = 0; i < 400; ++i) {
    const float cx = r.Range(-span, span), cz = r.Range(-span, span), cy = r.Range(-2.0f, 12.0f);
    const float w = r.Range(0.05f, 9.0f), d = r.Range(0.05f, 9.0f), h = r.Range(0.05f, 6.0f);
    const float lo[3] = {cx - w, cy - h, cz - d}, hi[3] = {cx + w, cy + h, cz + d};
    SCOPED_TRACE(testing::Message() << "box " << i);
    EXPECT_EQ(GridWalk(grid, lo, hi), BulletWalk(shape, lo, hi));
  }
}

}  // namespace

TEST(TriangleGrid, GivesAHeightFieldsTrianglesInItsOwnOrder) {
  const int columns = 30, rows = 24;
  std::vector<float> h(size_t(columns) * size_t(rows));
  for (int z = 0; z < rows; ++z)
    for (int x = 0; x < columns; ++x) h[size_t(z * columns + x)] = 4 + 3 * std::sin(0.3f * float(x)) * std::cos(0.4f * float(z));
  for (bool flip : {true, false}) {
    SCOPED_TRACE(flip ? "flipped edges" : "plain edges");
    btHeightfieldTerrainShape field(columns, rows, h.data(), 0.0f, 10.0f, 1, flip);
    field.setLocalScaling(btVector3(3, 1, 2.5f));
    engine::TriangleGrid grid;
    grid.BuildFromWalk(field);
    ASSERT_TRUE(grid.Usable());
    EXPECT_EQ(grid.TriangleCount(), (columns - 1) * (rows - 1) * 2);
    ExpectSameAsBullet(field, grid, 50);
  }
}

TEST(TriangleGrid, GivesAMeshsTrianglesInItsTreesOrder) {
  // A bumpy sheet listed in shuffled order, so the tree's order is not the index order.
  const int n = 24;
  std::vector<float> vertices;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) {
      vertices.push_back(1.7f * float(x - n / 2));
      vertices.push_back(std::sin(0.5f * float(x)) + 0.3f * float(z % 3));
      vertices.push_back(1.3f * float(z - n / 2));
    }
  std::vector<int> quads;
  for (int q = 0; q < n * n; ++q) quads.push_back(q);
  engine::Random r(3);
  for (int i = n * n - 1; i > 0; --i) std::swap(quads[size_t(i)], quads[size_t(r.Range(0, i))]);
  std::vector<int> indices;
  for (int q : quads) {
    const int x = q % n, z = q / n, a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
    indices.insert(indices.end(), {a, c, b, b, c, d});
  }
  btTriangleIndexVertexArray mesh(int(indices.size() / 3), indices.data(), 3 * sizeof(int), int(vertices.size() / 3),
                                  vertices.data(), 3 * sizeof(float));
  btBvhTriangleMeshShape shape(&mesh, true);
  engine::TriangleGrid grid;
  grid.BuildFromMesh(mesh);
  grid.TakeOrder(shape);
  ASSERT_TRUE(grid.Usable());
  EXPECT_EQ(grid.TriangleCount(), int(indices.size() / 3));
  ExpectSameAsBullet(shape, grid, 25);
}

TEST(TriangleGrid, AHeightFieldReadingItsRecordWalksAsItsOwnWalk) {
  // Every triangle Bullet's own walk hands out for a box, in order, and no
  // other; the record made in one walk or in bands of rows on threads.
  const int columns = 26, rows = 70;
  std::vector<float> h(size_t(columns) * size_t(rows));
  for (int z = 0; z < rows; ++z)
    for (int x = 0; x < columns; ++x) h[size_t(z * columns + x)] = 5 + 4 * std::sin(0.5f * float(x)) * std::cos(0.3f * float(z));
  for (bool flip : {true, false})
    for (int threads : {1, 4}) {
      SCOPED_TRACE(testing::Message() << (flip ? "flipped edges, " : "plain edges, ") << threads << " threads");
      btHeightfieldTerrainShape plain(columns, rows, h.data(), 0.0f, 10.0f, 1, flip);
      engine::GridHeightfield field(columns, rows, h.data(), 0.0f, 10.0f, 1, flip);
      for (auto* s : {static_cast<btHeightfieldTerrainShape*>(&plain), static_cast<btHeightfieldTerrainShape*>(&field)})
        s->setLocalScaling(btVector3(3, 1, 2.5f));
      ASSERT_TRUE(field.Record(threads));
      engine::Random r(11);
      for (int i = 0; i < 600; ++i) {
        const float cx = r.Range(-45.0f, 45.0f), cz = r.Range(-95.0f, 95.0f), cy = r.Range(-3.0f, 12.0f);
        const float w = r.Range(0.02f, 8.0f), d = r.Range(0.02f, 8.0f), up = r.Range(0.02f, 5.0f);
        const float lo[3] = {cx - w, cy - up, cz - d}, hi[3] = {cx + w, cy + up, cz + d};
        SCOPED_TRACE(testing::Message() << "box " << i);
        Collect want, got;
        const btVector3 bl(lo[0], lo[1], lo[2]), bh(hi[0], hi[1], hi[2]);
        plain.processAllTriangles(&want, bl, bh);
        field.processAllTriangles(&got, bl, bh);
        EXPECT_EQ(got.out, want.out);
      }
    }
}
