#pragma once
// A view volume as six planes, for culling boxes and spheres.
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

struct Frustum {
  // Plane i: dot(n, p) + d >= 0 inside.
  Vector3 normals[6];
  float d[6] = {};

  // From a GL view-projection matrix (clip space -w..w on every axis).
  static Frustum FromMatrix(const Matrix4& viewProjection);
  bool Intersects(const Bounds& box) const;
  bool Contains(Vector3 point) const;
};

}  // namespace engine
