#pragma once
// Builds flat-shaded low-poly meshes: every face gets its own vertices with the
// face's normal and colour, so shapes read as clean facets. Faces may be given
// in either winding together with the side they face; the builder orders them.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
 public:
  // A triangle seen from the side `outward` points to.
  void Triangle(Vector3 a, Vector3 b, Vector3 c, Color color, Vector3 outward);
  // A triangle whose front is given by its winding (clockwise seen from the front).
  void Triangle(Vector3 a, Vector3 b, Vector3 c, Color color);
  // A flat quad a-b-c-d around its edge (either direction); a, b, c, d get uv (0,0), (1,0), (1,1), (0,1).
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color, Vector3 outward);

  // Solids, placed by the transform `at` (position, rotation, scale).
  void Box(Vector3 center, Vector3 size, Color color, const Quaternion& rot = Quaternion::Identity());
  void Cylinder(Vector3 baseCenter, float radius, float height, int segments, Color side, Color top);
  void Cone(Vector3 baseCenter, float radius, float height, int segments, Color color);
  // An icosahedron, split `detail` times (0: 20 faces, 1: 80), slightly jittered when `jitter` > 0.
  void Rock(Vector3 center, Vector3 radii, int detail, Color color, float jitter = 0, uint32_t seed = 1);
  // A flat grid on y = 0, centred, cells x cells, with a colour per cell from colorAt(i, j).
  template <class F>
  void Grid(Vector2 size, int cells, F colorAt) {
    for (int j = 0; j < cells; ++j)
      for (int i = 0; i < cells; ++i) {
        float x0 = -size.x / 2 + size.x * float(i) / float(cells),
              x1 = -size.x / 2 + size.x * float(i + 1) / float(cells);
        float z0 = -size.y / 2 + size.y * float(j) / float(cells),
              z1 = -size.y / 2 + size.y * float(j + 1) / float(cells);
        Quad({x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, colorAt(i, j), Vector3::Up());
      }
  }

  size_t VertexCount() const { return vertices_.size(); }
  MeshRef Build(bool dynamic = false) const;
  void BuildInto(Mesh& mesh) const;
  void Clear();

 private:
  std::vector<Vector3> vertices_, normals_;
  std::vector<Color> colors_;
  std::vector<Vector2> uvs_;
  std::vector<uint32_t> triangles_;
};

// One-call shapes centred on the origin (the box's, sphere's and rock's centre; the cylinder's and cone's
// base).
namespace shapes {
MeshRef Box(Vector3 size, Color color);
MeshRef Plane(Vector2 size, Color color);
MeshRef Cylinder(float radius, float height, int segments, Color color);
MeshRef Cone(float radius, float height, int segments, Color color);
MeshRef Sphere(float radius, Color color, int detail = 1);
}  // namespace shapes

}  // namespace engine
