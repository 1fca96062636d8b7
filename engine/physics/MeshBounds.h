#pragma once
// A triangle mesh's bounds as Bullet's mesh shape works them out for itself
// (each axis's extreme over the triangles' corners, first found among equals),
// from the packed corner positions, so a shape can be handed them ready made
// instead of walking its triangles six times. Private to engine/physics.
#include <LinearMath/btVector3.h>

#include <cstddef>

namespace engine {

inline void TriangleMeshBounds(const float* xyz, const int* indices, size_t indexCount, btVector3& aabbMin,
                               btVector3& aabbMax) {
  if (indexCount == 0) {
    aabbMin = aabbMax = btVector3(0, 0, 0);
    return;
  }
  const float* first = xyz + size_t(indices[0]) * 3;
  float lo[3] = {first[0], first[1], first[2]}, hi[3] = {first[0], first[1], first[2]};
  for (size_t i = 1; i < indexCount; ++i) {
    const float* v = xyz + size_t(indices[i]) * 3;
    for (int k = 0; k < 3; ++k) {
      if (v[k] > hi[k]) hi[k] = v[k];
      if (v[k] < lo[k]) lo[k] = v[k];
    }
  }
  aabbMin = btVector3(lo[0], lo[1], lo[2]);
  aabbMax = btVector3(hi[0], hi[1], hi[2]);
}

}  // namespace engine
