#pragma once
// A static mesh's bounding tree (Bullet's quantized tree), built with both
// halves of the upper splits worked on at once. Bullet builds it depth first on
// one thread; a subtree of n leaves always takes 2n - 1 nodes, so where each
// half's nodes go is known before it is built, and the tree, its subtree
// headers and their order come out exactly as Bullet's own build makes them.
// The leaves are Bullet's own (its build gathers them). Private to engine/physics.
class btOptimizedBvh;
class btStridingMeshInterface;
class btVector3;

namespace engine {

// A new tree over `mesh` within the bounds (the shape's local bounds), as
// btOptimizedBvh::build(mesh, true, aabbMin, aabbMax) makes it; `threads` > 1
// shares the upper splits out over that many threads. The caller owns the
// tree (hand it to the shape with setOptimizedBvh, delete it after the shape).
btOptimizedBvh* BuildMeshTree(btStridingMeshInterface* mesh, const btVector3& aabbMin, const btVector3& aabbMax,
                              int threads);

}  // namespace engine
