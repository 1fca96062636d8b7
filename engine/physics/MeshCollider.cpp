#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Cores.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/EdgeJobs.h"
#include "engine/physics/MeshBounds.h"
#include "engine/physics/MeshEdges.h"
#include "engine/physics/MeshTree.h"
#include "engine/physics/PaddedShape.h"

namespace engine {

using PaddedMeshShape = Padded<btBvhTriangleMeshShape>;

// A mesh's bounding tree is built on a helper thread from this many triangles
// (the road's, ~10,000, is a long loading job); a small one is built at once.
constexpr size_t kTreeJobTriangles = 64;
// A large tree's upper splits are shared out over up to this many threads.
constexpr int kTreeThreads = 4;
constexpr size_t kSharedTreeTriangles = 4096;

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
  // The base class leaves the world in its own destructor, which needs the shape
  // data alive; leave first so the data can go.
  if (InWorld()) OnDeactivate();
  FreeMeshData();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
  std::string name = Object().name;
  if (indices.size() % 3 != 0) {
    LogError("physics", "MeshCollider on '" + name + "': " + std::to_string(indices.size()) +
                            " indices is not a whole number of triangles; mesh refused, pass three indices per triangle");
    return;
  }
  for (uint32_t i : indices) {
    if (i >= vertices.size() || i > uint32_t(INT32_MAX)) {
      LogError("physics", "MeshCollider on '" + name + "': index " + std::to_string(i) + " is outside the " +
                              std::to_string(vertices.size()) + " vertices; mesh refused");
      return;
    }
  }
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  Refresh();
}

void MeshCollider::FinishShapeWork() {
  if (bvhJob_.valid()) bvhJob_.wait();
  bvhJob_ = {};
}

void MeshCollider::FreeMeshData() {
  FinishShapeWork();
  edgesOnDemand_.reset();
  delete tree_;
  tree_ = nullptr;
  delete edgeInfo_;
  edgeInfo_ = nullptr;
  delete meshData_;
  meshData_ = nullptr;
}

btCollisionShape* MeshCollider::CreateShape(Vector3 scale) {
  FreeMeshData();
  scaled_.clear();
  triangles_.clear();
  scaled_.reserve(vertices_.size() * 3);
  for (const Vector3& v : vertices_) {
    Vector3 s = Vector3::Scale(v, scale);
    scaled_.push_back(s.x);
    scaled_.push_back(s.y);
    scaled_.push_back(s.z);
  }
  // Degenerate triangles have no normal and would spoil the edge smoothing.
  triangles_.reserve(indices_.size());
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    Vector3 a = Vector3::Scale(vertices_[indices_[t]], scale);
    Vector3 b = Vector3::Scale(vertices_[indices_[t + 1]], scale);
    Vector3 c = Vector3::Scale(vertices_[indices_[t + 2]], scale);
    Vector3 n = Vector3::Cross(b - a, c - a);
    if (!(n.SqrMagnitude() > 1e-12f) || !std::isfinite(n.SqrMagnitude())) continue;
    triangles_.push_back(int(indices_[t]));
    triangles_.push_back(int(indices_[t + 1]));
    triangles_.push_back(int(indices_[t + 2]));
  }
  if (triangles_.empty()) {
    LogWarning("physics", "MeshCollider on '" + Object().name +
                              "' has no usable triangles; it stays out of the physics world until SetMesh is given some");
    return nullptr;
  }
  meshData_ = new btTriangleIndexVertexArray(int(triangles_.size() / 3), triangles_.data(), 3 * sizeof(int),
                                             int(vertices_.size()), scaled_.data(), 3 * sizeof(float));
  // Bounds handed over ready made (the shape would walk every triangle six times for them).
  btVector3 aabbMin, aabbMax;
  TriangleMeshBounds(scaled_.data(), triangles_.data(), triangles_.size(), aabbMin, aabbMax);
  meshData_->setPremadeAabb(aabbMin, aabbMax);
  // The bounding tree of a large mesh is built on a helper thread while loading
  // goes on (the shape's bounds, which the world needs at once, are known
  // already); the world's next step and every query wait for it. The edge
  // information is worked out triangle by triangle as contacts touch them.
  auto* shape = new PaddedMeshShape(meshData_, true, /*buildBvh=*/false);
  edgeInfo_ = new btTriangleInfoMap();
  shape->setTriangleInfoMap(edgeInfo_);
  edgesOnDemand_ = std::make_unique<MeshEdgesOnDemand>(shape, edgeInfo_);
  edgesOnDemand_->AttachTo(*shape);
  // The tree is Bullet's own (MeshTree.h), owned here and freed after the shape.
  const size_t count = triangles_.size() / 3;
  const int threads = count >= kSharedTreeTriangles ? std::clamp(UsableCores(), 1, kTreeThreads) : 1;
  auto build = [this, shape, threads] {
    tree_ = BuildMeshTree(meshData_, shape->getLocalAabbMin(), shape->getLocalAabbMax(), threads);
    shape->setOptimizedBvh(tree_);
  };
  if (count >= kTreeJobTriangles)
    bvhJob_ = edge_jobs::Start(build);
  else
    build();
  return shape;
}

}  // namespace engine
