#pragma once
// Internal-edge information for a static triangle mesh, made in several runs at
// once. Bullet's generator works each triangle out from it and the triangles
// its bounds overlap (found in the mesh's bounding tree), and writes only that
// triangle's entry; so each run takes a slice of the triangles, searches the
// whole shared tree, fills a map of its own, and the maps are merged in
// triangle order: the same entries, inserted in the same order, as one run.
// Private to engine/physics (includes Bullet).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/EdgesOnDemand.h"

class btBvhTriangleMeshShape;
struct btTriangleInfoMap;

namespace engine {

// Fills `map` and hands it to `shape`, as btGenerateInternalEdgeInfo does. The
// shape's bounding tree must be built. `runs` > 1 shares the triangles out in
// that many slices, all but the first on threads of their own; a mesh of more
// than one part or of too few triangles is done in one run.
void GenerateMeshInternalEdges(btBvhTriangleMeshShape* shape, btTriangleInfoMap* map, int runs);

// A one-part mesh's edge information, filled in triangle by triangle as
// contacts first touch them (EdgesOnDemand.h): each triangle is a slice of one,
// searched for in the whole mesh's bounding tree, which must be built before the
// first Fill. `map` is the shape's (room is made in it, see kOnDemandRoom).
class MeshEdgesOnDemand final : public EdgesOnDemand {
 public:
  MeshEdgesOnDemand(btBvhTriangleMeshShape* shape, btTriangleInfoMap* map);
  ~MeshEdgesOnDemand() override;
  void Fill(int part, int index) override;

 private:
  btBvhTriangleMeshShape* shape_;
  btTriangleInfoMap* map_;
  std::unique_ptr<btTriangleInfoMap> scratch_;  // one triangle's entry at a time
  int triangles_ = 0;                           // 0 for a mesh of several parts (then nothing is filled)
  std::vector<uint8_t> done_;                   // per triangle: worked out already
};

}  // namespace engine
