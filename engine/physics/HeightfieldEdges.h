#pragma once
// Internal-edge information for the terrain's height field, made quickly.
// Bullet's own generator offers every triangle all the triangles of the cells
// around it and keeps only those sharing an edge; on a large terrain that is
// most of a level's loading time. Here Bullet's generator runs as it is, but
// the shape answers its searches with exactly the triangles that share an edge
// with the triangle being worked on, so the information comes out the same.
// Private to engine/physics (includes Bullet).
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/physics/EdgesOnDemand.h"
#include "engine/physics/PaddedShape.h"

struct btTriangleInfoMap;

namespace engine {

class EdgeSearchHeightfield : public Padded<btHeightfieldTerrainShape> {
 public:
  using Padded<btHeightfieldTerrainShape>::Padded;

  // Fills `map` (and hands it to the shape) as btGenerateInternalEdgeInfo does.
  // `columns` and `rows` are the height field's sample counts, as constructed.
  // Falls back to Bullet's own search when the triangles do not lie on the
  // expected grid (then it is only slower). With `strips` > 1 and a `twin`
  // maker (a shape over the same heights and scaling), the triangles are shared
  // out in that many runs at once, the others on threads of their own: Bullet
  // writes each triangle's information from it and its edge neighbours only, so
  // the merged map holds the same.
  using TwinMaker = std::function<std::unique_ptr<EdgeSearchHeightfield>()>;
  void GenerateInternalEdges(btTriangleInfoMap* map, int columns, int rows, int strips = 1,
                             const TwinMaker& twin = {});

  // Works out triangle (part, index)'s entry alone into `map`, as Bullet's
  // generator makes it for the whole field (Bullet numbers cell (x, j)'s two
  // triangles part 2x and 2x + 1, index j). False when the field has no such
  // triangle or is not laid out that way (up axis other than y).
  bool GenerateOne(btTriangleInfoMap* map, int part, int index);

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
  const Triangle* one_ = nullptr;                 // set only while GenerateOne runs
  mutable int current_ = -1;                    // triangle Bullet is working on
  size_t first_ = 0, last_ = 0;                 // the triangles this run's outer walk offers
  bool narrowed_ = false;
};

// The terrain's edge information, filled in triangle by triangle as contacts
// first touch them (EdgesOnDemand.h). `twin` is a shape over the world shape's
// heights and scaling; `map` is the world shape's (room is made in it, see
// kOnDemandRoom).
class HeightfieldEdgesOnDemand final : public EdgesOnDemand {
 public:
  HeightfieldEdgesOnDemand(std::unique_ptr<EdgeSearchHeightfield> twin, btTriangleInfoMap* map, int columns,
                           int rows);
  ~HeightfieldEdgesOnDemand() override;
  void Fill(int part, int index) override;

 private:
  std::unique_ptr<EdgeSearchHeightfield> twin_;
  btTriangleInfoMap* map_;
  std::unique_ptr<btTriangleInfoMap> scratch_;  // one triangle's entry at a time
  int columns_, rows_;
  std::vector<uint8_t> done_;  // per triangle: worked out already
};

}  // namespace engine
