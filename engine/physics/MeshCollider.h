#pragma once
// A static triangle mesh (track geometry). Internal edges are smoothed so that
// a body sliding across a seam between two triangles does not bump on it (each
// triangle's edge information is worked out when a contact first touches it).
// Belongs to static geometry or to a kinematic body; on a moving body it is
// left out of the world with an error.
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

struct btTriangleInfoMap;
class btOptimizedBvh;
class btTriangleIndexVertexArray;

namespace engine {

class EdgesOnDemand;

class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  // Vertices in the object's local frame; three indices per triangle. A mesh with
  // an index out of range or a count not a multiple of 3 is refused with an error.
  // Setting a mesh while in the world rebuilds the collider.
  void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
  int TriangleCount() const { return int(indices_.size() / 3); }
  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }

 protected:
  btCollisionShape* CreateShape(Vector3 scale) override;
  bool CanBeDynamic() const override { return false; }
  void FinishShapeWork() override;
  void ReleaseShapeData() override { FreeMeshData(); }

 private:
  void FreeMeshData();
  std::vector<Vector3> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<float> scaled_;      // vertices with scale applied, as Bullet reads them
  std::vector<int> triangles_;     // indices of the non-degenerate triangles, as Bullet reads them
  btTriangleIndexVertexArray* meshData_ = nullptr;
  btOptimizedBvh* tree_ = nullptr;  // the shape's bounding tree (the shape does not own it)
  btTriangleInfoMap* edgeInfo_ = nullptr;
  std::unique_ptr<EdgesOnDemand> edgesOnDemand_;  // fills edgeInfo_ as contacts need it
  std::shared_future<void> bvhJob_;               // bounding tree being built
};

}  // namespace engine
