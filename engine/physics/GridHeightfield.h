#pragma once
// The terrain's height field shape. Once its triangles are known (recorded from
// its own walk on a loading thread), a walk over a box reads them from that
// record instead of making every corner again: the same quads, the same
// triangles in the same order, the same cull by height. Contacts walk the
// field under every kart every step. Private to engine/physics.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "engine/physics/PaddedShape.h"
#include "engine/physics/TriangleGrid.h"

namespace engine {

class GridHeightfield : public Padded<btHeightfieldTerrainShape> {
 public:
  using Padded<btHeightfieldTerrainShape>::Padded;

  // Takes the triangles of `grid` (made from this shape's own walk over
  // everything) where they are laid out as that walk makes them: two a quad,
  // quads row by row. Returns whether it took them.
  bool UseTriangles(const TriangleGrid& grid);

  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                           const btVector3& aabbMax) const override;

 private:
  const TriangleGrid::Triangle* triangles_ = nullptr;
};

}  // namespace engine
