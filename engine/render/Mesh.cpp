/*
 * Keeps a mesh's arrays and what is derived from them: bounds, a cached index check and a version
 * that grows with each new array. Setters may run in any order, since indices are compared with
 * the vertex count only when IndicesValid is asked. New vertices or triangles can change that
 * answer, so both reset the cache to unknown.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

Bounds Bounds::Transformed(const Matrix4& m) const {
  // Centre moves as a point; extents grow by the absolute rotation-scale part.
  Vector3 c = m.MultiplyPoint3x4(center);
  // Absolute values stop the terms from cancelling: a quarter turn about y makes extents (1, 2, 3)
  // into (3, 2, 1).
  Vector3 e;
  for (int row = 0; row < 3; ++row)
    e[row] = std::fabs(m.At(row, 0)) * extents.x + std::fabs(m.At(row, 1)) * extents.y +
             std::fabs(m.At(row, 2)) * extents.z;
  return {c, e};
}

Mesh::Mesh(bool dynamic) : dynamic_(dynamic), id_(NextRenderResourceId()) {}

void Mesh::SetVertices(std::span<const Vector3> v) {
  vertices_.assign(v.begin(), v.end());
  RecalculateBounds();
  validState_ = -1;
  ++version_;
}
void Mesh::SetNormals(std::span<const Vector3> n) {
  normals_.assign(n.begin(), n.end());
  ++version_;
}
void Mesh::SetUVs(std::span<const Vector2> uv) {
  uvs_.assign(uv.begin(), uv.end());
  ++version_;
}
void Mesh::SetColors(std::span<const Color> c) {
  colors_.assign(c.begin(), c.end());
  ++version_;
}
void Mesh::SetTriangles(std::span<const uint32_t> indices) {
  // An unfinished last triangle is dropped: 7 indices keep 6.
  triangles_.assign(indices.begin(), indices.begin() + (indices.size() / 3) * 3);
  validState_ = -1;
  ++version_;
}
void Mesh::SetTriangles(std::span<const int> indices) {
  size_t n = (indices.size() / 3) * 3;
  triangles_.resize(n);
  // A negative index becomes the largest uint32_t, so IndicesValid rejects it as out of range.
  for (size_t i = 0; i < n; ++i) triangles_[i] = indices[i] < 0 ? UINT32_MAX : uint32_t(indices[i]);
  validState_ = -1;
  ++version_;
}
void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uvs_.clear();
  colors_.clear();
  triangles_.clear();
  bounds_ = {};
  validState_ = -1;
  ++version_;
}

void Mesh::RecalculateNormals() {
  normals_.assign(vertices_.size(), Vector3{});
  if (IndicesValid())
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
      uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
      // Left unnormalised, the cross product is twice the triangle's area long, so large faces
      // weigh more.
      Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      normals_[a] += n;
      normals_[b] += n;
      normals_[c] += n;
    }
  for (auto& n : normals_) {
    n = n.Normalized();
    // Covers vertices that no triangle uses, and all of them when the indices are invalid.
    if (n == Vector3{}) n = Vector3::Up();
  }
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  Vector3 mn = vertices_[0], mx = vertices_[0];
  for (auto& v : vertices_) {
    mn = Vector3::Min(mn, v);
    mx = Vector3::Max(mx, v);
  }
  bounds_ = Bounds::FromMinMax(mn, mx);
}

bool Mesh::IndicesValid() const {
  if (validState_ < 0) {
    size_t n = vertices_.size();
    validState_ =
        std::all_of(triangles_.begin(), triangles_.end(), [n](uint32_t i) { return i < n; }) ? 1 : 0;
  }
  return validState_ == 1;
}

}  // namespace engine
