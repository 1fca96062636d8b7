#include "content/items/ItemModels.h"

#include "engine/render/MeshBuilder.h"

namespace content::items {

using engine::Color;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The builder's cylinders and cones stand along +y; the models lie along +z.
const Quaternion kLie = Quaternion::FromToRotation(Vector3::Up(), Vector3::Forward());

engine::MeshRef Rocket() {
  // Built standing (nose up), then laid down: body, nose, nozzle and four fins.
  MeshBuilder b;
  const Color body = Color::Hex(0xe8352b), nose = Color::Hex(0xf4f1e8), trim = Color::Hex(0x2b2f3a);
  b.Cylinder({0, -0.7f, 0}, 0.26f, 1.1f, 8, body, body);
  b.Cone({0, 0.4f, 0}, 0.26f, 0.55f, 8, nose);
  b.Cylinder({0, -0.86f, 0}, 0.18f, 0.18f, 8, trim, trim);
  for (int i = 0; i < 4; ++i) {
    Quaternion r = Quaternion::AngleAxis(45.0f + 90.0f * float(i), Vector3::Up());
    b.Box(r * Vector3{0.36f, -0.52f, 0}, {0.26f, 0.4f, 0.05f}, trim, r);
  }
  return b.Build();
}

engine::MeshRef Bomb() {
  MeshBuilder b;
  b.Rock({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1, Color::Hex(0x2a2e3d));
  b.Box({0, 0, 0}, {1.04f, 0.14f, 1.04f}, Color::Hex(0xffc93c));  // a yellow band
  b.Cylinder({0, 0.45f, 0}, 0.13f, 0.14f, 6, Color::Hex(0x6b6f7d), Color::Hex(0x6b6f7d));
  b.Cylinder({0, 0.58f, 0}, 0.035f, 0.18f, 4, Color::Hex(0xd9b38c), Color::Hex(0xffe27a));
  return b.Build();
}

engine::MeshRef Bounce() {
  // A glowing core with spikes along the three axes and the diagonals of one plane.
  MeshBuilder b;
  const Color core = Color::Hex(0x36d6e7), spike = Color::Hex(0xe9fbff);
  b.Rock({0, 0, 0}, {0.3f, 0.3f, 0.3f}, 1, core);
  const Vector3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.707f, 0, 0.707f}, {-0.707f, 0, 0.707f}};
  for (Vector3 a : axes) {
    Quaternion r = Quaternion::FromToRotation(Vector3::Forward(), a);
    b.Box({0, 0, 0}, {0.12f, 0.12f, 0.9f}, spike, r);
  }
  return b.Build();
}

// A blocky question mark on the face at +z, drawn in the x-y plane of that face.
void QuestionMark(MeshBuilder& b, const Quaternion& face, float h, Color c) {
  const float t = 0.1f, z = h + 0.005f;  // stroke thickness, just proud of the face
  struct Bar {
    float x, y, w, hgt;
  };
  // The hook (top, right side, middle step), the stem and the dot.
  const Bar bars[] = {{0, 0.42f, 0.5f, t}, {0.25f, 0.28f, t, 0.28f}, {0.1f, 0.14f, 0.3f, t},
                      {0, 0.0f, t, 0.2f},  {-0.25f, 0.34f, t, 0.16f}, {0, -0.34f, t, t}};
  // Seen from outside the face its right is -x.
  for (const Bar& r : bars) b.Box(face * Vector3{-r.x, r.y, z}, {r.w, r.hgt, 0.02f}, c, face);
}

}  // namespace

engine::MeshRef ItemBoxModel() {
  static const engine::MeshRef box = [] {
    MeshBuilder b;
    const float h = 0.8f;
    const Color faces[6] = {Color::Hex(0xff4d6d), Color::Hex(0xffd23f), Color::Hex(0x3ddc97),
                            Color::Hex(0x4cc9f0), Color::Hex(0xb388ff), Color::Hex(0xff9f1c)};
    b.Box({0, 0, 0}, {2 * h, 2 * h, 2 * h}, faces[0]);
    // Each side its own colour, over the base cube.
    const Vector3 normals[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    for (int i = 0; i < 4; ++i) {
      Quaternion face = Quaternion::FromToRotation(Vector3::Forward(), normals[i]);
      b.Box(face * Vector3{0, 0, h - 0.001f}, {2 * h - 0.1f, 2 * h - 0.1f, 0.01f}, faces[i + 1], face);
      QuestionMark(b, face, h, Color::White());
    }
    b.Box({0, h - 0.001f, 0}, {2 * h - 0.1f, 0.01f, 2 * h - 0.1f}, faces[5]);
    return b.Build();
  }();
  return box;
}

ProjectileMesh ProjectileModel(std::string_view model) {
  static const engine::MeshRef rocket = Rocket(), bomb = Bomb(), bounce = Bounce();
  if (model == "bomb") return {bomb, Quaternion::Identity()};
  if (model == "bounce") return {bounce, Quaternion::Identity()};
  return {rocket, kLie};
}

}  // namespace content::items
