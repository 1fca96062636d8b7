/*
 * Extracts six inward-facing planes from a view-projection matrix and tests boxes and points
 * against them. Both tests stop at the first plane that rules the shape out.
 */
#include "engine/render/Frustum.h"

#include <array>
#include <cmath>

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4& m) {
  Frustum f;
  // Rows of the matrix; planes are row3 +- row0/1/2 (Gribb and Hartmann).
  auto row = [&](int r) { return std::array<float, 4>{m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)}; };
  auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  const std::array<float, 4>* rows[3] = {&r0, &r1, &r2};
  for (int i = 0; i < 3; ++i)
    for (int s = 0; s < 2; ++s) {
      // Plus gives the -w side and minus the +w side, so the order is left, right, bottom, top,
      // near, far.
      float sign = s == 0 ? 1.0f : -1.0f;
      const auto& r = *rows[i];
      Vector3 n{r3[0] + sign * r[0], r3[1] + sign * r[1], r3[2] + sign * r[2]};
      float dd = r3[3] + sign * r[3];
      float len = n.Magnitude();
      // Unit normals make d a true distance; a zero normal is left alone to avoid dividing by
      // zero.
      if (len > 0) {
        n = n / len;
        dd /= len;
      }
      f.normals[i * 2 + s] = n;
      f.d[i * 2 + s] = dd;
    }
  return f;
}

bool Frustum::Intersects(const Bounds& b) const {
  for (int i = 0; i < 6; ++i) {
    const Vector3& n = normals[i];
    // The box's reach along the normal: with n = (1, 0, 0), d = 0 and extents.x = 2, a centre at x
    // = -3 is rejected and one at -1 kept. A box outside near a corner can still pass.
    float r = std::fabs(n.x) * b.extents.x + std::fabs(n.y) * b.extents.y + std::fabs(n.z) * b.extents.z;
    if (Vector3::Dot(n, b.center) + d[i] < -r) return false;
  }
  return true;
}

bool Frustum::Contains(Vector3 p) const {
  for (int i = 0; i < 6; ++i)
    if (Vector3::Dot(normals[i], p) + d[i] < 0) return false;
  return true;
}

}  // namespace engine
