#pragma once
// A plain triangle mesh with vertex colours, as the generators hand it to the
// renderer and to mesh colliders. Faces are flat: every triangle has its own
// three vertices, all carrying the face normal. Front faces: cross(v1 - v0,
// v2 - v0) points along the normal (out of the solid, up from the road).
#include <cstdint>
#include <vector>

#include "content/track/TrackFile.h"
#include "engine/core/Math.h"

namespace content::track {

struct MeshData {
  std::vector<engine::Vector3> positions;
  std::vector<engine::Vector3> normals;
  std::vector<Color> colors;
  std::vector<uint32_t> indices;

  size_t TriangleCount() const { return indices.size() / 3; }
  bool Empty() const { return indices.empty(); }

  // One flat triangle (normal from its winding).
  void AddTriangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, Color col);
  // A flat quad a-b-c-d, split along a-c.
  void AddQuad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d, Color col);
  void Append(const MeshData& other);
};

// Positions and indices only, with shared vertices: what a static mesh
// collider wants (shared edges let the physics smooth the seams).
struct CollisionMesh {
  std::vector<engine::Vector3> vertices;
  std::vector<uint32_t> indices;
};

inline void MeshData::AddTriangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, Color col) {
  engine::Vector3 n = engine::Vector3::Cross(b - a, c - a).Normalized();
  uint32_t base = static_cast<uint32_t>(positions.size());
  positions.insert(positions.end(), {a, b, c});
  normals.insert(normals.end(), {n, n, n});
  colors.insert(colors.end(), {col, col, col});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

inline void MeshData::AddQuad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d,
                              Color col) {
  engine::Vector3 n = (engine::Vector3::Cross(b - a, c - a) + engine::Vector3::Cross(c - a, d - a)).Normalized();
  uint32_t base = static_cast<uint32_t>(positions.size());
  positions.insert(positions.end(), {a, b, c, d});
  normals.insert(normals.end(), {n, n, n, n});
  colors.insert(colors.end(), {col, col, col, col});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

inline void MeshData::Append(const MeshData& o) {
  uint32_t base = static_cast<uint32_t>(positions.size());
  positions.insert(positions.end(), o.positions.begin(), o.positions.end());
  normals.insert(normals.end(), o.normals.begin(), o.normals.end());
  colors.insert(colors.end(), o.colors.begin(), o.colors.end());
  for (uint32_t i : o.indices) indices.push_back(base + i);
}

}  // namespace content::track
