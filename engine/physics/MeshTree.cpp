/*
 * Builds a quantized Bullet tree in two stages. Bullet's own build runs first, with LeafTaker in
 * the mesh's place: it saves the finished leaves and cuts the tree's leaf array down to one, so
 * little is left for Bullet to do. SharedTree then restores the leaves and fills the node array
 * recursively, passing right halves to threads near the root. Subtree headers go into one growing
 * array, so the calls that make them are recorded during the recursion and replayed on the calling
 * thread afterwards.
 */
#include "engine/physics/MeshTree.h"

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/CollisionShapes/btStridingMeshInterface.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Hands Bullet's build the mesh's triangles, keeps the leaves its build makes
// from them and leaves it one, so its own (one-thread) tree build has nothing to do.
class LeafTaker : public btStridingMeshInterface {
 public:
  LeafTaker(btStridingMeshInterface* mesh, btQuantizedBvh& tree) : mesh_(mesh), tree_(tree) {
    // The base class's triangle walk applies this object's own scaling, not that of the mesh
    // behind it.
    setScaling(mesh->getScaling());
  }
  void InternalProcessAllTriangles(btInternalTriangleIndexCallback* callback, const btVector3& aabbMin,
                                   const btVector3& aabbMax) const override {
    // The base walk reads the mesh through the forwarding getters below, and Bullet's callback
    // appends a quantized leaf to tree_ for each triangle.
    btStridingMeshInterface::InternalProcessAllTriangles(callback, aabbMin, aabbMax);
    auto& made = tree_.getLeafNodeArray();
    leaves.resize(made.size());
    for (int i = 0; i < made.size(); ++i) leaves[size_t(i)] = made[i];
    // One leaf has to stay because Bullet's buildTree expects at least one. An empty mesh has none
    // to keep.
    if (made.size() > 1) made.resize(1);
  }
  void getLockedVertexIndexBase(unsigned char** vertexbase, int& numverts, PHY_ScalarType& type, int& stride,
                                unsigned char** indexbase, int& indexstride, int& numfaces,
                                PHY_ScalarType& indicestype, int subpart) override {
    mesh_->getLockedVertexIndexBase(vertexbase, numverts, type, stride, indexbase, indexstride, numfaces,
                                    indicestype, subpart);
  }
  void getLockedReadOnlyVertexIndexBase(const unsigned char** vertexbase, int& numverts, PHY_ScalarType& type,
                                        int& stride, const unsigned char** indexbase, int& indexstride,
                                        int& numfaces, PHY_ScalarType& indicestype, int subpart) const override {
    mesh_->getLockedReadOnlyVertexIndexBase(vertexbase, numverts, type, stride, indexbase, indexstride, numfaces,
                                            indicestype, subpart);
  }
  void unLockVertexBase(int subpart) override { mesh_->unLockVertexBase(subpart); }
  void unLockReadOnlyVertexBase(int subpart) const override { mesh_->unLockReadOnlyVertexBase(subpart); }
  int getNumSubParts() const override { return mesh_->getNumSubParts(); }
  void preallocateVertices(int) override {}
  void preallocateIndices(int) override {}

  // Mutable because the walk that fills it is const in Bullet's interface.
  mutable std::vector<btQuantizedBvhNode> leaves;

 private:
  btStridingMeshInterface* mesh_;
  btQuantizedBvh& tree_;
};

// Bullet's tree build, with the node places worked out up front.
class SharedTree : public btOptimizedBvh {
 public:
  using Headers = std::vector<std::pair<int, int>>;  // updateSubtreeHeaders calls, in Bullet's order

  void Build(btStridingMeshInterface* mesh, const btVector3& aabbMin, const btVector3& aabbMax, int threads) {
    LeafTaker taker(mesh, *this);
    // Also sets the quantization values from the bounds, which the leaves and the later node
    // bounds depend on.
    build(&taker, true, aabbMin, aabbMax);
    const int n = int(taker.leaves.size());
    if (n < 2) return;  // Bullet's build was the whole build
    // Back to the state Bullet's build had before its tree build, with every leaf.
    m_SubtreeHeaders.clear();
    m_quantizedLeafNodes.resize(n);
    for (int i = 0; i < n; ++i) m_quantizedLeafNodes[i] = taker.leaves[size_t(i)];
    m_quantizedContiguousNodes.clear();
    // Sized before any thread starts, because the recursion writes nodes by index and the array
    // must not move. The nodes take 2n - 1 places; Bullet also allocates 2n.
    m_quantizedContiguousNodes.resize(2 * n);
    // Rounds the thread count down to a power of two: 1 gives depth 0, 3 gives depth 1 (2 runs),
    // and 4 to 7 give depth 2 (4 runs).
    int depth = 0;
    while ((2 << depth) <= std::max(threads, 1)) ++depth;  // 2^depth runs at most
    Headers headers;
    Node(0, n, 0, depth, headers);
    m_curNodeIndex = 2 * n - 1;
    // Replayed once all nodes are complete, since each call reads the children's bounds and sizes.
    for (const auto& [left, right] : headers) updateSubtreeHeaders(left, right);
    // As Bullet's build ends.
    if (!m_SubtreeHeaders.size()) {
      btBvhSubtreeInfo& subtree = m_SubtreeHeaders.expand();
      subtree.setAabbFromQuantizeNode(m_quantizedContiguousNodes[0]);
      subtree.m_rootNodeIndex = 0;
      subtree.m_subtreeSize =
          m_quantizedContiguousNodes[0].isLeafNode() ? 1 : m_quantizedContiguousNodes[0].getEscapeIndex();
    }
    m_subtreeHeaderCount = m_SubtreeHeaders.size();
    m_quantizedLeafNodes.clear();
    m_leafNodes.clear();
  }

 private:
  // Bullet's buildTree for leaves [start, end) placed from node `at`; `split`
  // more levels hand their right half to a thread of its own.
  void Node(int start, int end, int at, int split, Headers& headers) {
    const int count = end - start;
    if (count == 1) {
      assignInternalNodeFromLeafNode(at, start);
      return;
    }
    const int axis = calcSplittingAxis(start, end);
    // Reorders leaves within [start, end) only, and leaves at least one on each side. Neither half
    // therefore touches the other's leaves once the split is made.
    const int middle = sortAndCalcSplittingIndex(start, end, axis);
    // The bounds start inside out, with the minimum at the tree's maximum and the reverse, so that
    // merging the leaves tightens them to fit.
    setInternalNodeAabbMin(at, m_bvhAabbMax);
    setInternalNodeAabbMax(at, m_bvhAabbMin);
    for (int i = start; i < end; ++i) mergeInternalNodeAabb(at, getAabbMin(i), getAabbMax(i));
    // The left half fills 2 * (middle - start) - 1 nodes right after this one. With at 0 and 3 of
    // 5 leaves on the left, left is 1 and right is 6; the left takes nodes 1-5 and the right 6-8.
    const int left = at + 1, right = at + 1 + 2 * (middle - start) - 1;
    if (split > 0) {
      // The right half records into its own list because both halves run at once. Appending it
      // after the join puts its calls behind the left's, as in a depth-first build.
      Headers rightHeaders;
      std::thread other([&] { Node(middle, end, right, split - 1, rightHeaders); });
      Node(start, middle, left, split - 1, headers);
      other.join();
      headers.insert(headers.end(), rightHeaders.begin(), rightHeaders.end());
    } else {
      Node(start, middle, left, 0, headers);
      Node(middle, end, right, 0, headers);
    }
    const int nodes = 2 * count - 1;
    // Recorded after both children's calls, which is Bullet's order. With 16-byte nodes and a
    // 2048-byte limit, 64 leaves (127 nodes, 2032 bytes) record nothing, while 65 (129 nodes, 2064
    // bytes) do.
    if (nodes * int(sizeof(btQuantizedBvhNode)) > MAX_SUBTREE_SIZE_IN_BYTES) headers.emplace_back(left, right);
    setInternalNodeEscapeIndex(at, nodes);
  }
};

}  // namespace

btOptimizedBvh* BuildMeshTree(btStridingMeshInterface* mesh, const btVector3& aabbMin, const btVector3& aabbMax,
                              int threads) {
  // SharedTree adds no data members and Bullet's tree has a virtual destructor, so the caller can
  // use and delete it as a btOptimizedBvh.
  auto* tree = new SharedTree();
  tree->Build(mesh, aabbMin, aabbMax, threads);
  return tree;
}

}  // namespace engine
