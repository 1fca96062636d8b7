#include "content/kart_model/KartPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace content {

using engine::Color;
using engine::Vector3;

namespace {

struct Tri {
  Vector3 a, b, c;  // picture x, y (down), depth
  Color color;
};

// Appends a mesh's triangles, each vertex moved by `place`, lit from the upper
// front left and seen along `view` (right, up and forward of the viewer).
template <class Place>
void AddMesh(const engine::Mesh* mesh, Place place, const Vector3 (&view)[3], Vector3 light, std::vector<Tri>& out) {
  if (!mesh || !mesh->IndicesValid()) return;
  const auto& v = mesh->Vertices();
  const auto& colors = mesh->Colors();
  const auto& idx = mesh->Triangles();
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    Vector3 p[3];
    Color c{0, 0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      uint32_t j = idx[i + size_t(k)];
      p[k] = place(v[j]);
      Color vc = j < colors.size() ? colors[j] : Color::White();
      c = {c.r + vc.r / 3, c.g + vc.g / 3, c.b + vc.b / 3, 1};
    }
    Vector3 n = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
    float len = n.Magnitude();
    if (len <= 1e-9f) continue;
    n = n * (1.0f / len);
    // Lit both ways so a face wound either way reads; the depth test hides the back.
    float lit = 0.42f + 0.58f * std::fabs(Vector3::Dot(n, light));
    Tri t;
    Vector3* corners[3] = {&t.a, &t.b, &t.c};
    for (int k = 0; k < 3; ++k)
      *corners[k] = {Vector3::Dot(p[k], view[0]), -Vector3::Dot(p[k], view[1]), Vector3::Dot(p[k], view[2])};
    t.color = {c.r * lit, c.g * lit, c.b * lit, 1};
    out.push_back(t);
  }
}

}  // namespace

engine::Bitmap DrawKartPicture(const KartModel& model, int size) {
  size = std::clamp(size, 8, 1024);
  // The viewer: in front of the kart's left side, a little above it.
  const Vector3 from = Vector3{-1.0f, 0.95f, 1.2f}.Normalized();
  const Vector3 forward = from * -1.0f;
  const Vector3 right = Vector3::Cross({0, 1, 0}, forward).Normalized();
  const Vector3 up = Vector3::Cross(forward, right);
  const Vector3 view[3] = {right, up, forward};
  const Vector3 light = Vector3{-0.5f, 1.0f, 0.7f}.Normalized();

  std::vector<Tri> tris;
  auto same = [](Vector3 p) { return p; };
  AddMesh(model.body.get(), same, view, light, tris);
  AddMesh(model.driver.get(), same, view, light, tris);
  for (size_t i = 0; i < 4; ++i) {
    // A wheel's mesh has its axle along z: turn it onto the kart's x and put it on its hub.
    const Vector3 hub = model.wheelPositions[i];
    AddMesh(model.wheels[i].get(), [hub](Vector3 p) { return Vector3{p.z, p.y, -p.x} + hub; }, view, light, tris);
  }

  engine::Bitmap out;
  out.width = out.height = size;
  out.rgba.assign(size_t(size) * size_t(size) * 4, 0);
  if (tris.empty()) return out;

  // Fit the picture: the model's extent on screen to the picture less a margin.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Tri& t : tris)
    for (const Vector3* p : {&t.a, &t.b, &t.c})
      x0 = std::min(x0, p->x), x1 = std::max(x1, p->x), y0 = std::min(y0, p->y), y1 = std::max(y1, p->y);
  const int ss = 2;  // samples a pixel each way, for smooth edges
  const int n = size * ss;
  const float margin = 0.06f * float(n);
  const float scale = (float(n) - 2 * margin) / std::max({x1 - x0, y1 - y0, 1e-6f});
  const float ox = (float(n) - (x1 - x0) * scale) * 0.5f, oy = (float(n) - (y1 - y0) * scale) * 0.5f;

  std::vector<float> depth(size_t(n) * size_t(n), std::numeric_limits<float>::infinity());
  std::vector<Color> color(size_t(n) * size_t(n), Color{0, 0, 0, 0});
  for (const Tri& t : tris) {
    auto px = [&](const Vector3& p) { return Vector3{(p.x - x0) * scale + ox, (p.y - y0) * scale + oy, p.z}; };
    const Vector3 a = px(t.a), b = px(t.b), c = px(t.c);
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-8f) continue;
    const int minX = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
    const int maxX = std::min(n - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
    const int minY = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
    const int maxY = std::min(n - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = minY; y <= maxY; ++y)
      for (int x = minX; x <= maxX; ++x) {
        const float sx = float(x) + 0.5f, sy = float(y) + 0.5f;
        float w0 = ((b.x - sx) * (c.y - sy) - (b.y - sy) * (c.x - sx)) / area;
        float w1 = ((c.x - sx) * (a.y - sy) - (c.y - sy) * (a.x - sx)) / area;
        float w2 = 1.0f - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const float z = w0 * a.z + w1 * b.z + w2 * c.z;
        const size_t i = size_t(y) * size_t(n) + size_t(x);
        if (z >= depth[i]) continue;
        depth[i] = z;
        color[i] = t.color;
      }
  }
  // Down to the picture: the samples' average colour of the covered ones, coverage as alpha.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, bl = 0, cover = 0;
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          const Color& c = color[size_t(y * ss + sy) * size_t(n) + size_t(x * ss + sx)];
          r += c.r * c.a, g += c.g * c.a, bl += c.b * c.a, cover += c.a;
        }
      uint8_t* p = out.Pixel(x, y);
      if (cover <= 0) continue;
      auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
      p[0] = byte(r / cover), p[1] = byte(g / cover), p[2] = byte(bl / cover);
      p[3] = byte(cover / float(ss * ss));
    }
  return out;
}

}  // namespace content
