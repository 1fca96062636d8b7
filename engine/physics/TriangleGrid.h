#pragma once
// The triangles of a static mesh or height field, in the order the shape's own
// walk reports them, binned by a grid over the shape's local x-z. A query
// region takes the triangles near its box from here instead of walking the
// shape's tree or height grid for every new box. Private to engine/physics.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class TriangleGrid {
 public:
  // The corners as the shape gives them, in its own space, their bounds, and
  // the shape's part and triangle numbers: a query region's own triangle.
  using Triangle = QueryRegion::Triangle;

  // Fills the grid with `shape`'s triangles from its own walk over everything
  // (a height field's: its order is that walk's). Or with a triangle mesh's
  // triangles in index order, read from its mesh (no bounding tree needed);
  // their walk order comes from the shape's tree once it is made (TakeOrder).
  // Either may run on a loading thread. Usable() is false when the shape had
  // none or too many to keep: it is then walked as usual.
  void BuildFromWalk(const btConcaveShape& shape);
  void BuildFromMesh(const btStridingMeshInterface& mesh);
  void TakeOrder(const btBvhTriangleMeshShape& shape);
  bool Usable() const { return usable_; }

  // Calls out(t) for every triangle whose bounds touch lo..hi (shape space),
  // each once and in the shape's own order; stops, returning false, once more
  // than `limit` have been found.
  template <class Out>
  bool ForEachNear(const float lo[3], const float hi[3], int limit, Out&& out) const;

  int TriangleCount() const { return int(triangles_.size()); }
  static void Record(btVector3* tri, int part, int index, Triangle& out);

 private:
  bool usable_ = false;
  bool needsOrder_ = false;          // a mesh's: walk order not taken yet
  std::vector<Triangle> triangles_;  // in the shape's walk order, or a mesh's index order
  std::vector<int> rank_;            // a mesh's: each triangle's place in the walk order
  float x0_ = 0, z0_ = 0, inverseCell_ = 1;
  int columns_ = 0, rows_ = 0;
  std::vector<int> cellStart_;  // columns * rows + 1 offsets into cellTriangles_
  std::vector<int> cellTriangles_;  // per cell, triangle numbers ascending
  // A query's scratch: the number of the last query that took each triangle.
  mutable std::vector<uint32_t> taken_;
  mutable uint32_t query_ = 0;
  mutable std::vector<int> found_;

  void CellRange(const float lo[3], const float hi[3], int& c0, int& c1, int& r0, int& r1) const;
  void Bin();
};

template <class Out>
bool TriangleGrid::ForEachNear(const float lo[3], const float hi[3], int limit, Out&& out) const {
  int c0, c1, r0, r1;
  CellRange(lo, hi, c0, c1, r0, r1);
  if (!usable_ || needsOrder_) return false;
  if (c0 > c1 || r0 > r1) return true;
  if (++query_ == 0) {  // the counter wrapped: forget every old mark
    std::fill(taken_.begin(), taken_.end(), 0u);
    query_ = 1;
  }
  found_.clear();
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const int cell = r * columns_ + c;
      for (int k = cellStart_[size_t(cell)], e = cellStart_[size_t(cell) + 1]; k < e; ++k) {
        const int t = cellTriangles_[size_t(k)];
        if (taken_[size_t(t)] == query_) continue;
        taken_[size_t(t)] = query_;
        const Triangle& tri = triangles_[size_t(t)];
        if (tri.hi[0] < lo[0] || tri.lo[0] > hi[0] || tri.hi[1] < lo[1] || tri.lo[1] > hi[1] || tri.hi[2] < lo[2] ||
            tri.lo[2] > hi[2])
          continue;
        if (int(found_.size()) >= limit) return false;
        found_.push_back(t);
      }
    }
  // Into the shape's own order: cells are ascending each, and a mesh's triangles
  // are kept in index order.
  if (!rank_.empty())
    std::sort(found_.begin(), found_.end(), [&](int a, int b) { return rank_[size_t(a)] < rank_[size_t(b)]; });
  else if (c0 != c1 || r0 != r1)
    std::sort(found_.begin(), found_.end());
  for (int t : found_) out(triangles_[size_t(t)]);
  return true;
}

}  // namespace engine
