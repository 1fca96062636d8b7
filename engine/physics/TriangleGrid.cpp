#include "engine/physics/TriangleGrid.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Beyond this a shape keeps its own walk (the grid's memory would outweigh it).
constexpr size_t kMaxTriangles = 1u << 20;
constexpr int kMaxCells = 1 << 20;

struct Recorder : btTriangleCallback {
  std::vector<TriangleGrid::Triangle>& out;
  bool full = false;
  explicit Recorder(std::vector<TriangleGrid::Triangle>& o) : out(o) {}
  void processTriangle(btVector3* tri, int part, int index) override {
    if (out.size() >= kMaxTriangles) {
      full = true;
      return;
    }
    TriangleGrid::Record(tri, part, index, out.emplace_back());
  }
};

}  // namespace

void TriangleGrid::Record(btVector3* tri, int part, int index, Triangle& t) {
  for (int a = 0; a < 3; ++a) {
    t.lo[a] = std::min({tri[0][a], tri[1][a], tri[2][a]});
    t.hi[a] = std::max({tri[0][a], tri[1][a], tri[2][a]});
    for (int k = 0; k < 3; ++k) t.v[3 * k + a] = tri[k][a];
  }
  t.part = part;
  t.index = index;
}

void TriangleGrid::BuildFromWalk(const btConcaveShape& shape) {
  Recorder recorder(triangles_);
  const btVector3 huge(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  shape.processAllTriangles(&recorder, -huge, huge);
  if (recorder.full) triangles_.clear();
  Bin();
}

void TriangleGrid::BuildFromMesh(const btStridingMeshInterface& mesh) {
  // What the shape's tree walk hands out: part, triangle index and the corners
  // as stored, times the mesh's scaling.
  Recorder recorder(triangles_);
  const btVector3 scaling = mesh.getScaling();

  for (int part = 0; part < mesh.getNumSubParts() && !recorder.full; ++part) {
    const unsigned char* vertexBase = nullptr;
    const unsigned char* indexBase = nullptr;
    int vertexCount = 0, stride = 0, indexStride = 0, faces = 0;
    PHY_ScalarType vertexType, indexType;
    mesh.getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, stride, &indexBase, indexStride, faces,
                                          indexType, part);
    const bool plain = vertexType == PHY_FLOAT && indexType == PHY_INTEGER;
    if (plain && faces > 0) triangles_.reserve(triangles_.size() + size_t(faces));
    for (int f = 0; plain && f < faces && !recorder.full; ++f) {
      const auto* index = reinterpret_cast<const int*>(indexBase + size_t(f) * size_t(indexStride));
      btVector3 tri[3];
      for (int k = 0; k < 3; ++k) {
        const auto* v = reinterpret_cast<const float*>(vertexBase + size_t(index[k]) * size_t(stride));
        tri[k] = btVector3(v[0] * scaling.getX(), v[1] * scaling.getY(), v[2] * scaling.getZ());
      }
      recorder.processTriangle(tri, part, f);
    }
    mesh.unLockReadOnlyVertexBase(part);
    if (!plain) recorder.full = true;  // other layouts: the shape keeps its own walk
  }
  if (recorder.full) triangles_.clear();
  Bin();
  needsOrder_ = usable_;
  if (needsOrder_) rank_.assign(triangles_.size(), -1);  // made here: TakeOrder runs in a physics step
}

void TriangleGrid::TakeOrder(const btBvhTriangleMeshShape& shape) {
  if (!needsOrder_) return;
  needsOrder_ = false;
  // The walk order is the tree's: a walk over everything, numbered as it comes.
  struct Ranker : btTriangleCallback {
    TriangleGrid& grid;
    int next = 0;
    bool ok = true;
    explicit Ranker(TriangleGrid& g) : grid(g) {}
    void processTriangle(btVector3*, int part, int index) override {
      const size_t at = size_t(index);
      if (part != 0 || index < 0 || at >= grid.rank_.size() || grid.rank_[at] >= 0) {
        ok = false;
        return;
      }
      grid.rank_[at] = next++;
    }
  };
  if (shape.getMeshInterface()->getNumSubParts() != 1) {
    usable_ = false;
    return;
  }
  if (rank_.size() != triangles_.size()) {
    usable_ = false;
    return;
  }
  Ranker ranker(*this);
  const btVector3 huge(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  shape.processAllTriangles(&ranker, -huge, huge);
  if (!ranker.ok || ranker.next != int(triangles_.size())) usable_ = false;
}

void TriangleGrid::Bin() {
  usable_ = false;
  const auto& tris = triangles_;
  if (tris.empty()) return;

  float lo[2] = {tris[0].lo[0], tris[0].lo[2]}, hi[2] = {tris[0].hi[0], tris[0].hi[2]};
  for (const Triangle& t : tris) {
    lo[0] = std::min(lo[0], t.lo[0]);
    lo[1] = std::min(lo[1], t.lo[2]);
    hi[0] = std::max(hi[0], t.hi[0]);
    hi[1] = std::max(hi[1], t.hi[2]);
  }
  if (!std::isfinite(lo[0] + lo[1] + hi[0] + hi[1])) return;
  // Cells as wide as a triangle is on average: a short ray looks at one cell
  // with a few triangles, and a triangle lies in a few cells.
  double extent = 0;
  for (const Triangle& t : tris) extent += double(std::max(t.hi[0] - t.lo[0], t.hi[2] - t.lo[2]));
  double cell = std::clamp(extent / double(tris.size()), 0.5, 16.0);
  for (;;) {
    const double columns = std::floor(double(hi[0] - lo[0]) / cell) + 1;
    const double rows = std::floor(double(hi[1] - lo[1]) / cell) + 1;
    if (columns * rows <= double(kMaxCells)) {
      columns_ = int(columns);
      rows_ = int(rows);
      break;
    }
    cell *= 2;
  }
  x0_ = lo[0];
  z0_ = lo[1];
  inverseCell_ = float(1.0 / cell);
  const size_t cells = size_t(columns_) * size_t(rows_);
  cellStart_.assign(cells + 1, 0);
  // Two passes: count each cell's triangles, then place them in order.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int> next;
    if (pass == 1) {
      for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
      cellTriangles_.resize(size_t(cellStart_[cells]));
      next.assign(cellStart_.begin(), cellStart_.end() - 1);
    }
    for (size_t i = 0; i < tris.size(); ++i) {
      int c0, c1, r0, r1;
      CellRange(tris[i].lo, tris[i].hi, c0, c1, r0, r1);
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
          const size_t at = size_t(r) * size_t(columns_) + size_t(c);
          if (pass == 0) ++cellStart_[at + 1];
          else cellTriangles_[size_t(next[at]++)] = int(i);
        }
    }
  }
  taken_.assign(tris.size(), 0u);
  found_.reserve(1024);
  usable_ = true;
}

void TriangleGrid::CellRange(const float lo[3], const float hi[3], int& c0, int& c1, int& r0, int& r1) const {
  // Cells are found with a small widening on both sides, so rounding never
  // leaves out a cell a triangle or box truly touches.
  constexpr float kSlack = 1e-3f;
  auto cellOf = [&](float v, float origin, int count) {
    const float f = (v - origin) * inverseCell_;
    if (!(f >= 0)) return 0;  // also NaN
    return f >= float(count - 1) ? count - 1 : int(f);  // int() is floor from 0 up
  };
  c0 = cellOf(lo[0] - kSlack, x0_, columns_);
  c1 = cellOf(hi[0] + kSlack, x0_, columns_);
  r0 = cellOf(lo[2] - kSlack, z0_, rows_);
  r1 = cellOf(hi[2] + kSlack, z0_, rows_);
}

}  // namespace engine
