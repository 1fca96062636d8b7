#pragma once
// Internal-edge information for the terrain's height field, made quickly.
// Bullet's own generator offers every triangle all the triangles of the cells
// around it and keeps only those sharing an edge; on a large terrain that is
// most of a level's loading time. Here Bullet's generator runs as it is, but
// the shape answers its searches with exactly the triangles that share an edge
// with the triangle being worked on, so the information comes out the same.
// Private to engine/physics (includes Bullet).
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <vector>

#include "engine/physics/PaddedShape.h"

struct btTriangleInfoMap;

namespace engine {

class EdgeSearchHeightfield : public Padded<btHeightfieldTerrainShape> {
 public:
  using Padded<btHeightfieldTerrainShape>::Padded;

  // Fills `map` (and hands it to the shape) as btGenerateInternalEdgeInfo does.
  // `columns` and `rows` are the height field's sample counts, as constructed.
  // Falls back to Bullet's own search when the triangles do not lie on the
  // expected grid (then it is only slower).
  void GenerateInternalEdges(btTriangleInfoMap* map, int columns, int rows);

  // True when the last GenerateInternalEdges offered edge neighbours only.
  bool NarrowedSearch() const { return narrowed_; }

  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                           const btVector3& aabbMax) const override;

  struct Triangle {
    btVector3 v[3];
    int part, index;
  };

 private:
  // Set only while GenerateInternalEdges runs.
  const std::vector<Triangle>* triangles_ = nullptr;
  const std::vector<int>* neighbours_ = nullptr;  // three per triangle, -1 for none
  mutable int current_ = -1;
  bool narrowed_ = false;                       // triangle Bullet is working on
};

}  // namespace engine
