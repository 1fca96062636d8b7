#pragma once
// Meshes: vertices, triangles, texture coordinates, colours and normals, with
// bounds. A static mesh is built once; a dynamic one (tyre marks) may be given
// new arrays every frame, and the backend re-uploads it only when its version
// grew. Triangles run clockwise seen from their front side (the face normal
// Cross(b - a, c - a) points out of the front), in the game's frame.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

// Axis-aligned box.
struct Bounds {
  Vector3 center{};
  Vector3 extents{};  // half size
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  static Bounds FromMinMax(Vector3 mn, Vector3 mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
  // The box around this one after the transform m.
  Bounds Transformed(const Matrix4& m) const;
  bool operator==(const Bounds&) const = default;
};

class Mesh {
 public:
  explicit Mesh(bool dynamic = false);
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // Each setter copies its array and grows the version. Arrays shorter than the
  // vertex array read as defaults (normal up, white, uv 0); indices out of
  // range make the mesh draw nothing (with one log line) until fixed.
  void SetVertices(std::span<const Vector3> v);
  void SetNormals(std::span<const Vector3> n);
  void SetUVs(std::span<const Vector2> uv);
  void SetColors(std::span<const Color> c);
  void SetTriangles(std::span<const uint32_t> indices);
  void SetTriangles(std::span<const int> indices);
  void Clear();  // drops every array

  // Smooth normals: each vertex gets the normalised sum of its triangles' face normals.
  void RecalculateNormals();
  void RecalculateBounds();

  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<Vector3>& Normals() const { return normals_; }
  const std::vector<Vector2>& UVs() const { return uvs_; }
  const std::vector<Color>& Colors() const { return colors_; }
  const std::vector<uint32_t>& Triangles() const { return triangles_; }
  size_t VertexCount() const { return vertices_.size(); }
  size_t TriangleCount() const { return triangles_.size() / 3; }
  // Bounds as last computed (SetVertices recomputes them).
  const Bounds& GetBounds() const { return bounds_; }
  // False when an index is out of range.
  bool IndicesValid() const;

  bool Dynamic() const { return dynamic_; }
  uint64_t Id() const { return id_; }
  uint32_t Version() const { return version_; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uvs_;
  std::vector<Color> colors_;
  std::vector<uint32_t> triangles_;
  Bounds bounds_{};
  bool dynamic_;
  uint64_t id_;
  uint32_t version_ = 1;
  mutable int validState_ = -1;  // -1 unknown, 0 invalid, 1 valid
};
using MeshRef = std::shared_ptr<Mesh>;

}  // namespace engine
