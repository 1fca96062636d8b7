#pragma once
// The terrain's height field shape. Once its triangles are known (recorded from
// its own walk on a thread of its own), a walk over a box reads them from that
// record instead of making every corner again: the same quads, the same
// triangles in the same order, the same cull by height. Contacts walk the
// field under every kart every step. Until the record is ready the field walks
// as Bullet's does, with the same result, so nothing waits for it.
// Private to engine/physics.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/physics/PaddedShape.h"
#include "engine/physics/TriangleGrid.h"

namespace engine {

class GridHeightfield : public Padded<btHeightfieldTerrainShape> {
 public:
  using Padded<btHeightfieldTerrainShape>::Padded;
  ~GridHeightfield() override;

  // Records every triangle of the field as its own walk over everything lists
  // them (walked in bands of rows on up to `threads` threads at once), and
  // walks boxes from that record from then on if it is laid out as that walk
  // lays them out: two a quad, quads row by row. May run on a loading thread.
  // Returns whether the record is in use.
  bool Record(int threads);
  // Record on a thread of its own; walks use the record from when it is done.
  void RecordInBackground(int threads);
  // The record in use, or null.
  const TriangleGrid::Triangle* Recorded() const { return triangles_.load(std::memory_order_acquire); }

  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                           const btVector3& aabbMax) const override;

 private:
  size_t WalkAll(int threads, TriangleGrid::Triangle* out, size_t capacity) const;
  std::unique_ptr<TriangleGrid::Triangle[]> record_;
  std::atomic<const TriangleGrid::Triangle*> triangles_{nullptr};
  std::atomic<bool> stop_{false};  // the shape is going: a record under way gives up
  std::thread recorder_;
};

}  // namespace engine
