/*
 * Gathers flat-shaded faces into per-vertex arrays and an index list, then copies them into a
 * Mesh. The solids work out corner points and pass each face to Quad or Triangle with a direction
 * pointing outwards; those two settle the winding and append the vertices. Building does not empty
 * the builder, so shapes add up, and a second Build repeats them all unless Clear comes first.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/core/Random.h"

namespace engine {

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Color color) {
  Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
  uint32_t base = uint32_t(vertices_.size());
  for (Vector3 p : {a, b, c}) {
    vertices_.push_back(p);
    normals_.push_back(n);
    colors_.push_back(color);
    // The uv is the corner's x and z, a projection straight down, so it is not limited to 0..1.
    uvs_.push_back({p.x, p.z});
  }
  triangles_.insert(triangles_.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Color color, Vector3 outward) {
  // Swapping two corners reverses the face normal. With a at the origin, b = (1, 0, 0) and c = (0,
  // 0, 1), the cross product is (0, -1, 0), so an outward of up swaps them.
  if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) < 0) std::swap(b, c);
  Triangle(a, b, c, color);
}

void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color, Vector3 outward) {
  // Side and normal come from a, b and c alone, so d must lie in their plane for the shading to
  // fit.
  bool flip = Vector3::Dot(Vector3::Cross(b - a, c - a), outward) < 0;
  Vector3 n = Vector3::Cross(b - a, c - a).Normalized() * (flip ? -1.0f : 1.0f);
  uint32_t base = uint32_t(vertices_.size());
  const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  int k = 0;
  for (Vector3 p : {a, b, c, d}) {
    vertices_.push_back(p);
    normals_.push_back(n);
    colors_.push_back(color);
    uvs_.push_back(uv[k++]);
  }
  // The vertices keep their order and uv; a flipped quad only walks them as a-d-c and a-c-b.
  if (flip)
    triangles_.insert(triangles_.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
  else
    triangles_.insert(triangles_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::Box(Vector3 c, Vector3 size, Color color, const Quaternion& r) {
  Vector3 h = size * 0.5f;
  // Signs pick a corner: for size (2, 4, 6), P(1, 1, -1) is c plus the rotated (1, 2, -3). The
  // outward directions below are turned by r too, or a rotated box could get faces wound inwards.
  auto P = [&](float x, float y, float z) { return c + r * Vector3(x * h.x, y * h.y, z * h.z); };
  Quad(P(-1, 1, -1), P(1, 1, -1), P(1, 1, 1), P(-1, 1, 1), color, r * Vector3::Up());
  Quad(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1), color, r * Vector3::Down());
  Quad(P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1), color, r * Vector3::Right());
  Quad(P(-1, -1, -1), P(-1, 1, -1), P(-1, 1, 1), P(-1, -1, 1), color, r * Vector3::Left());
  Quad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), color, r * Vector3::Forward());
  Quad(P(-1, -1, -1), P(1, -1, -1), P(1, 1, -1), P(-1, 1, -1), color, r * Vector3::Back());
}

void MeshBuilder::Cylinder(Vector3 b, float radius, float height, int segments, Color side, Color top) {
  segments = std::max(3, segments);
  Vector3 up{0, height, 0};
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * kPi * float(i) / float(segments), a1 = 2 * kPi * float(i + 1) / float(segments);
    Vector3 p0 = b + Vector3(std::cos(a0) * radius, 0, std::sin(a0) * radius);
    Vector3 p1 = b + Vector3(std::cos(a1) * radius, 0, std::sin(a1) * radius);
    // Points from the axis to the middle of the edge, level with the base. With 4 segments and
    // radius 1 the first is (0.5, 0, 0.5).
    Vector3 out = ((p0 + p1) * 0.5f - b);
    Quad(p0, p1, p1 + up, p0 + up, side, out);
    Triangle(b + up, p0 + up, p1 + up, top, Vector3::Up());
    Triangle(b, p0, p1, side, Vector3::Down());
  }
}

void MeshBuilder::Cone(Vector3 b, float radius, float height, int segments, Color color) {
  segments = std::max(3, segments);
  Vector3 tip = b + Vector3(0, height, 0);
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * kPi * float(i) / float(segments), a1 = 2 * kPi * float(i + 1) / float(segments);
    Vector3 p0 = b + Vector3(std::cos(a0) * radius, 0, std::sin(a0) * radius);
    Vector3 p1 = b + Vector3(std::cos(a1) * radius, 0, std::sin(a1) * radius);
    Vector3 mid = (p0 + p1) * 0.5f;
    // The upward part tilts the direction square to the slope: radius 2 and height 4 give about 2
    // out and 1 up, while the slope runs 2 in and 4 up. The floor on height avoids dividing by
    // zero.
    Triangle(p0, p1, tip, color, (mid - b) + Vector3(0, radius * radius / std::max(height, 0.001f), 0));
    Triangle(b, p0, p1, color, Vector3::Down());
  }
}

void MeshBuilder::Rock(Vector3 center, Vector3 radii, int detail, Color color, float jitter, uint32_t seed) {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<Vector3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                            {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (auto& p : v) p = p.Normalized();
  std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                       {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                       {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                       {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  for (int d = 0; d < detail; ++d) {
    std::map<std::pair<int, int>, int> mids;
    // Both triangles on an edge must share one midpoint vertex, so the key orders its ends.
    // Separate copies would be jittered apart below and open cracks. The first split takes 12
    // vertices and 20 faces to 42 and 80.
    auto mid = [&](int a, int b) {
      auto key = std::minmax(a, b);
      auto it = mids.find(key);
      if (it != mids.end()) return it->second;
      v.push_back(((v[a] + v[b]) * 0.5f).Normalized());
      return mids[key] = int(v.size()) - 1;
    };
    std::vector<std::array<int, 3>> nf;
    for (auto& tri : f) {
      int ab = mid(tri[0], tri[1]), bc = mid(tri[1], tri[2]), ca = mid(tri[2], tri[0]);
      nf.push_back({tri[0], ab, ca});
      nf.push_back({tri[1], bc, ab});
      nf.push_back({tri[2], ca, bc});
      nf.push_back({ab, bc, ca});
    }
    f = std::move(nf);
  }
  Random rnd(seed);
  for (auto& p : v) {
    // Jitter scales the unit vector before the radii stretch it, so it stays in proportion on each
    // axis: 0.1 gives 0.9 to 1.1 of the radius.
    float k = 1.0f + (jitter > 0 ? rnd.Range(-jitter, jitter) : 0.0f);
    p = center + Vector3::Scale(p * k, radii);
  }
  for (auto& tri : f) {
    Vector3 a = v[tri[0]], b = v[tri[1]], c = v[tri[2]];
    Triangle(a, b, c, color, (a + b + c) * (1.0f / 3.0f) - center);
  }
}

void MeshBuilder::BuildInto(Mesh& mesh) const {
  mesh.SetVertices(vertices_);
  mesh.SetNormals(normals_);
  mesh.SetColors(colors_);
  mesh.SetUVs(uvs_);
  mesh.SetTriangles(std::span<const uint32_t>(triangles_));
}

MeshRef MeshBuilder::Build(bool dynamic) const {
  auto m = std::make_shared<Mesh>(dynamic);
  BuildInto(*m);
  return m;
}

void MeshBuilder::Clear() {
  vertices_.clear();
  normals_.clear();
  colors_.clear();
  uvs_.clear();
  triangles_.clear();
}

namespace shapes {
MeshRef Box(Vector3 size, Color color) {
  MeshBuilder b;
  b.Box({}, size, color);
  return b.Build();
}
MeshRef Plane(Vector2 size, Color color) {
  MeshBuilder b;
  b.Quad({-size.x / 2, 0, -size.y / 2}, {size.x / 2, 0, -size.y / 2}, {size.x / 2, 0, size.y / 2},
         {-size.x / 2, 0, size.y / 2}, color, Vector3::Up());
  return b.Build();
}
MeshRef Cylinder(float radius, float height, int segments, Color color) {
  MeshBuilder b;
  b.Cylinder({}, radius, height, segments, color, color);
  return b.Build();
}
MeshRef Cone(float radius, float height, int segments, Color color) {
  MeshBuilder b;
  b.Cone({}, radius, height, segments, color);
  return b.Build();
}
MeshRef Sphere(float radius, Color color, int detail) {
  MeshBuilder b;
  // Equal radii and Rock's default jitter of 0 keep every vertex on the sphere.
  b.Rock({}, {radius, radius, radius}, detail, color);
  return b.Build();
}
}  // namespace shapes

}  // namespace engine
