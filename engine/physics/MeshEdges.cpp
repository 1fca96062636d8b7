/*
 * Works out the edge data that Bullet's generator stores in a btTriangleInfoMap, either for a
 * whole mesh up front or for one triangle at a time. Both ways wrap a range of triangles as a
 * SliceMesh inside a SliceShape, so the generator loops over that range while its neighbour
 * searches run through the whole shape's tree. Renumber turns the indices found there into slice
 * numbers, and the slice's first index is added back when results go into the shared map. Slices
 * borrow the mesh and shape, which must outlive them.
 */
#include "engine/physics/MeshEdges.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btStridingMeshInterface.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "engine/physics/TriangleInfoRoom.h"

namespace engine {

namespace {

// The mesh's one part seen from triangle `first` on, `count` triangles long;
// vertices, scaling and bounds are the whole mesh's.
class SliceMesh : public btStridingMeshInterface {
 public:
  SliceMesh(const btStridingMeshInterface* whole, const btVector3& aabbMin, const btVector3& aabbMax, int first,
            int count)
      : whole_(whole), min_(aabbMin), max_(aabbMax), first_(first), count_(count) {
    // The generator reads the scaling from the mesh it is given. Without this copy, a scaled
    // mesh's slice would be compared unscaled with the whole tree's scaled triangles.
    setScaling(whole->getScaling());
  }
  void getLockedVertexIndexBase(unsigned char** vertexbase, int& numverts, PHY_ScalarType& type, int& stride,
                                unsigned char** indexbase, int& indexstride, int& numfaces,
                                PHY_ScalarType& indicestype, int subpart) override {
    const unsigned char* v = nullptr;
    const unsigned char* i = nullptr;
    getLockedReadOnlyVertexIndexBase(&v, numverts, type, stride, &i, indexstride, numfaces, indicestype, subpart);
    *vertexbase = const_cast<unsigned char*>(v);
    *indexbase = const_cast<unsigned char*>(i);
  }
  void getLockedReadOnlyVertexIndexBase(const unsigned char** vertexbase, int& numverts, PHY_ScalarType& type,
                                        int& stride, const unsigned char** indexbase, int& indexstride,
                                        int& numfaces, PHY_ScalarType& indicestype, int) const override {
    // Indices refer to the whole vertex array, so the vertex base stays put and the index base
    // moves: first 333 with a 12-byte stride advances it 3996 bytes.
    whole_->getLockedReadOnlyVertexIndexBase(vertexbase, numverts, type, stride, indexbase, indexstride, numfaces,
                                             indicestype, 0);
    *indexbase += size_t(first_) * size_t(indexstride);
    numfaces = count_;
  }
  // The writable getter above takes the whole mesh's read-only lock, so its unlock has to release
  // that same kind.
  void unLockVertexBase(int) override { whole_->unLockReadOnlyVertexBase(0); }
  void unLockReadOnlyVertexBase(int) const override { whole_->unLockReadOnlyVertexBase(0); }
  int getNumSubParts() const override { return 1; }
  void preallocateVertices(int) override {}
  void preallocateIndices(int) override {}
  // Makes the Bullet shape's constructor take the stored bounds instead of walking the slice's
  // triangles to compute them.
  bool hasPremadeAabb() const override { return true; }
  void setPremadeAabb(const btVector3&, const btVector3&) const override {}
  void getPremadeAabb(btVector3* aabbMin, btVector3* aabbMax) const override {
    *aabbMin = min_;
    *aabbMax = max_;
  }

 private:
  const btStridingMeshInterface* whole_;
  btVector3 min_, max_;
  int first_, count_;
};

// Hands on the whole mesh's triangles numbered as the slice numbers them, so
// the generator knows its own triangle and keys entries by slice number.
struct Renumber : btTriangleCallback {
  btTriangleCallback* to;
  int first;
  Renumber(btTriangleCallback* t, int f) : to(t), first(f) {}
  void processTriangle(btVector3* triangle, int part, int index) override {
    // Triangles before the slice get negative numbers, such as 330 - 333 = -3. The generator uses
    // a neighbour's number just to recognise its own triangle, and subtraction keeps the numbers
    // distinct.
    to->processTriangle(triangle, part, index - first);
  }
};

// A slice's shape: its searches go to the whole mesh's bounding tree.
class SliceShape : public btBvhTriangleMeshShape {
 public:
  SliceShape(SliceMesh* mesh, const btBvhTriangleMeshShape* whole, int first)
      : btBvhTriangleMeshShape(mesh, true, /*buildBvh=*/false), whole_(whole), first_(first) {}
  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                           const btVector3& aabbMax) const override {
    Renumber renumber(callback, first_);
    whole_->processAllTriangles(&renumber, aabbMin, aabbMax);
  }

 private:
  const btBvhTriangleMeshShape* whole_;
  int first_;
};

// The triangle count of a one-part mesh, 0 for a mesh of several parts.
int OnePartTriangles(const btStridingMeshInterface* mesh) {
  int triangles = 0;
  if (mesh->getNumSubParts() == 1) {
    const unsigned char *v = nullptr, *i = nullptr;
    int numverts = 0, stride = 0, indexstride = 0;
    PHY_ScalarType type, indicestype;
    mesh->getLockedReadOnlyVertexIndexBase(&v, numverts, type, stride, &i, indexstride, triangles, indicestype, 0);
    mesh->unLockReadOnlyVertexBase(0);
  }
  return triangles;
}

}  // namespace

void GenerateMeshInternalEdges(btBvhTriangleMeshShape* shape, btTriangleInfoMap* map, int runs) {
  const btStridingMeshInterface* mesh = shape->getMeshInterface();
  const int triangles = OnePartTriangles(mesh);
  MakeRoom(*map, triangles);
  runs = std::clamp(runs, 1, 16);
  // A mesh of several parts counts as 0 triangles and so takes this path too, as does one with
  // under 64 triangles per run: 4 runs need at least 256.
  if (runs == 1 || triangles < runs * 64) {
    btGenerateInternalEdgeInfo(shape, map);
    return;
  }
  const btVector3 aabbMin = shape->getLocalAabbMin(), aabbMax = shape->getLocalAabbMax();
  // Held by pointer because each SliceShape keeps its SliceMesh's address, which must not change
  // as the vectors grow. The meshes are declared first so that they are destroyed after the
  // shapes.
  std::vector<std::unique_ptr<SliceMesh>> meshes;
  std::vector<std::unique_ptr<SliceShape>> shapes;
  std::vector<std::unique_ptr<btTriangleInfoMap>> maps;
  std::vector<int> firsts;
  for (int r = 0; r < runs; ++r) {
    // Each slice ends where the next begins: 1000 triangles in 3 runs give 0-333, 333-666 and
    // 666-1000. The product is taken in 64 bits because it could overflow an int.
    const int first = int(int64_t(triangles) * r / runs);
    const int last = int(int64_t(triangles) * (r + 1) / runs);
    firsts.push_back(first);
    meshes.push_back(std::make_unique<SliceMesh>(mesh, aabbMin, aabbMax, first, last - first));
    shapes.push_back(std::make_unique<SliceShape>(meshes.back().get(), shape, first));
    maps.push_back(PartMapLike(*map, last - first));
  }
  // Started after the loop above has finished, since the threads reach into the vectors by
  // reference and these must no longer grow. Each run writes to its own map, so no lock is needed.
  std::vector<std::thread> threads;
  for (int r = 1; r < runs; ++r)
    threads.emplace_back([&, r] { btGenerateInternalEdgeInfo(shapes[size_t(r)].get(), maps[size_t(r)].get()); });
  btGenerateInternalEdgeInfo(shapes[0].get(), maps[0].get());
  // The maps may be read only once every run has finished.
  for (std::thread& t : threads) t.join();
  // One part: an entry's key is its triangle's number.
  for (int r = 0; r < runs; ++r) {
    const btTriangleInfoMap& part = *maps[size_t(r)];
    // Entries are read back in the order they were inserted; slice key 5 in a slice starting at
    // 333 becomes key 338.
    for (int i = 0; i < part.size(); ++i)
      map->insert(btHashInt(part.getKeyAtIndex(i).getUid1() + firsts[size_t(r)]), *part.getAtIndex(i));
  }
  // The generator attached the part maps to the slice shapes, so the real shape still has to be
  // given the merged one.
  shape->setTriangleInfoMap(map);
}

MeshEdgesOnDemand::MeshEdgesOnDemand(btBvhTriangleMeshShape* shape, btTriangleInfoMap* map)
    : shape_(shape), map_(map), triangles_(OnePartTriangles(shape->getMeshInterface())) {
  done_.assign(size_t(triangles_), 0);
  MakeRoom(*map_, int(std::min(size_t(triangles_), kOnDemandRoom)));
  scratch_ = PartMapLike(*map_, 4);
}

// Defined here, where btTriangleInfoMap is a complete type, because destroying scratch_ needs its
// definition.
MeshEdgesOnDemand::~MeshEdgesOnDemand() = default;

// Calls share done_, scratch_ and map_ without a lock, so they must come one at a time.
void MeshEdgesOnDemand::Fill(int part, int index) {
  if (part != 0 || index < 0 || index >= triangles_ || done_[size_t(index)]) return;
  // Marked before the work, so a triangle that turns out to have no entry is not searched for
  // again.
  done_[size_t(index)] = 1;
  // Triangle `index` alone, numbered 0 in its slice; its search is the whole mesh's.
  SliceMesh mesh(shape_->getMeshInterface(), shape_->getLocalAabbMin(), shape_->getLocalAabbMax(), index, 1);
  SliceShape one(&mesh, shape_, index);
  btGenerateInternalEdgeInfo(&one, scratch_.get());
  if (scratch_->size() == 0) return;
  map_->insert(btHashInt(index), *scratch_->getAtIndex(0));
  // Leaves scratch_ empty for the next call. Every slice of one uses key 0, so a leftover entry
  // would be found again and mixed into the next triangle's.
  scratch_->remove(scratch_->getKeyAtIndex(0));
}

}  // namespace engine
