/*
 * Builds the small coloured meshes for props and track furniture and keeps each one in a cache, so
 * asking again returns the mesh built the first time. Every public getter looks up its key, builds
 * on a miss and stores the result. Meshes that depend on a size carry the rounded size in the key,
 * and keys starting with # stay apart from the prop kinds. PropShapeOf describes the matching
 * solid shapes in separate numbers, so a change to a mesh may need one there too.
 */
#include "content/track_scene/PropMeshes.h"

#include <cmath>
#include <cstdio>

#include "engine/render/MeshBuilder.h"

namespace content::track {

using engine::Color;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector3;

namespace {
const Color kTrunk = Color::Hex(0x7a4f2a);
const Color kLeaf = Color::Hex(0x2f8f3a);
const Color kLeafLight = Color::Hex(0x4fb548);
const Color kPine = Color::Hex(0x1f6b3c);
const Color kRock = Color::Hex(0x8d8f94);
const Color kTyre = Color::Hex(0x1c1c1e);
const Color kWhite = Color::Hex(0xf2f2f2);
const Color kRed = Color::Hex(0xd9302b);
const Color kOrange = Color::Hex(0xff7a1a);
const Color kYellow = Color::Hex(0xffd23f);
const Color kBlue = Color::Hex(0x2f6fd6);

// The parts overlap so that no gap shows: the trunk ends at 1.6 inside the lower cone, which
// starts at 1.2 and ends at 3.6, and the upper cone starts at 2.6.
engine::MeshRef Tree() {
  MeshBuilder b;
  b.Cylinder({0, 0, 0}, 0.25f, 1.6f, 6, kTrunk, kTrunk);
  b.Cone({0, 1.2f, 0}, 1.7f, 2.4f, 7, kLeaf);
  b.Cone({0, 2.6f, 0}, 1.2f, 1.9f, 7, kLeafLight);
  return b.Build();
}

engine::MeshRef Pine() {
  MeshBuilder b;
  b.Cylinder({0, 0, 0}, 0.22f, 1.2f, 5, kTrunk, kTrunk);
  b.Cone({0, 1.0f, 0}, 1.3f, 2.2f, 6, kPine);
  b.Cone({0, 2.3f, 0}, 1.0f, 2.0f, 6, kPine);
  b.Cone({0, 3.5f, 0}, 0.7f, 1.7f, 6, kLeaf);
  return b.Build();
}

// A leaning trunk in segments with a crown of drooping fronds.
engine::MeshRef Palm() {
  MeshBuilder b;
  const Color bark = Color::Hex(0x9a7448), frond = Color::Hex(0x3f9a3a), frondLight = Color::Hex(0x6cc04a);
  Vector3 p{0, 0, 0};
  // Each segment is 0.9 tall and starts 0.12 further along x, which makes the trunk lean while it
  // thins from 0.22 to 0.14. After five rounds p is at (0.6, 4.5, 0), where the crown goes.
  for (int k = 0; k < 5; ++k) {
    b.Cylinder(p, 0.22f - 0.02f * static_cast<float>(k), 0.9f, 6, bark, bark);
    p += Vector3{0.12f, 0.9f, 0};
  }
  for (int k = 0; k < 6; ++k) {
    Quaternion rot = Quaternion::Euler(25, 60.0f * static_cast<float>(k), 0);
    // A frond is 2.2 long and its centre is moved 1.1 along its own turned z axis, so its inner
    // end sits at the top of the trunk. Moving it by an unturned offset would pull the fronds off
    // the crown.
    b.Box(p + rot * Vector3{0, 0, 1.1f}, {0.5f, 0.06f, 2.2f}, k % 2 ? frond : frondLight, rot);
  }
  b.Rock(p + Vector3{0, -0.1f, 0}, {0.3f, 0.25f, 0.3f}, 0, Color::Hex(0x6a4a2a), 0.1f, 3);
  return b.Build();
}

// A column with two raised arms.
engine::MeshRef Cactus() {
  MeshBuilder b;
  const Color green = Color::Hex(0x4f8a3a), light = Color::Hex(0x6aa84a);
  b.Cylinder({0, 0, 0}, 0.32f, 3.0f, 7, green, light);
  b.Cylinder({0.32f, 1.1f, 0}, 0.16f, 0.16f, 6, green, green);
  // The elbow begins at x = 0.3, just inside the column of radius 0.32, and reaches 0.7, under the
  // upright part of the arm. The other arm is joined in the same way.
  b.Box({0.5f, 1.18f, 0}, {0.4f, 0.26f, 0.26f}, green);
  b.Cylinder({0.62f, 1.1f, 0}, 0.17f, 1.1f, 6, green, light);
  b.Box({-0.45f, 1.68f, 0}, {0.35f, 0.24f, 0.24f}, green);
  b.Cylinder({-0.58f, 1.6f, 0}, 0.15f, 0.8f, 6, green, light);
  return b.Build();
}

engine::MeshRef Bush() {
  MeshBuilder b;
  b.Rock({0, 0.45f, 0}, {0.9f, 0.6f, 0.8f}, 0, kLeaf, 0.15f, 3);
  b.Rock({0.5f, 0.35f, 0.2f}, {0.5f, 0.4f, 0.5f}, 0, kLeafLight, 0.15f, 5);
  return b.Build();
}

engine::MeshRef RockMesh() {
  MeshBuilder b;
  b.Rock({0, 0.45f, 0}, {1.0f, 0.75f, 0.9f}, 0, kRock, 0.2f, 11);
  return b.Build();
}

engine::MeshRef Tyres() {
  MeshBuilder b;
  // Tyres are 0.34 high and stacked 0.35 apart, which leaves a thin gap between them. The stack
  // ends at 1.04, the height of the box in PropShapeOf.
  for (int k = 0; k < 3; ++k) b.Cylinder({0, 0.35f * static_cast<float>(k), 0}, 0.5f, 0.34f, 8, kTyre, k == 2 ? kWhite : kTyre);
  return b.Build();
}

engine::MeshRef Barrel() {
  MeshBuilder b;
  b.Cylinder({0, 0, 0}, 0.45f, 0.45f, 8, kRed, kRed);
  // The white band is 0.01 wider than the red parts, so it stands out slightly from them. The
  // three heights add up to 1.1, as in PropShapeOf.
  b.Cylinder({0, 0.45f, 0}, 0.46f, 0.2f, 8, kWhite, kWhite);
  b.Cylinder({0, 0.65f, 0}, 0.45f, 0.45f, 8, kRed, kRed);
  return b.Build();
}

engine::MeshRef TrafficCone() {
  MeshBuilder b;
  b.Box({0, 0.03f, 0}, {0.6f, 0.06f, 0.6f}, kOrange);
  b.Cone({0, 0.06f, 0}, 0.25f, 0.75f, 8, kOrange);
  return b.Build();
}

engine::MeshRef Grandstand() {
  MeshBuilder b;
  // Stepped seating rising towards -x, so it looks at a road on its +x side, a roof on posts at the back.
  const Color seat[3] = {kBlue, kWhite, kRed};
  for (int k = 0; k < 4; ++k) {
    // The steps grow from 0.8 at x = 1.8 to 3.2 at x = -1.8. Each box is centred at half its
    // height, so all of them stand on the ground.
    float h = 0.8f + 0.8f * static_cast<float>(k);
    b.Box({1.8f - 1.2f * static_cast<float>(k), h * 0.5f, 0}, {1.2f, h, 18}, k % 2 ? Color::Hex(0xb9b9b9) : Color::Hex(0xa3a3a3));
    b.Box({1.8f - 1.2f * static_cast<float>(k), h + 0.1f, 0}, {1.0f, 0.2f, 17.5f}, seat[k % 3]);
  }
  for (float z : {-8.5f, 0.0f, 8.5f}) b.Box({-2.6f, 2.9f, z}, {0.25f, 5.8f, 0.25f}, kWhite);
  b.Box({-0.6f, 5.9f, 0}, {5.6f, 0.25f, 19}, kRed);
  return b.Build();
}

engine::MeshRef Flag() {
  MeshBuilder b;
  b.Cylinder({0, 0, 0}, 0.08f, 5, 6, kWhite, kWhite);
  // The cloth is added twice with opposite normals, so it has a face towards either side.
  b.Triangle({0, 5, 0}, {0, 3.8f, 0}, {1.8f, 4.4f, 0}, kYellow, {0, 0, -1});
  b.Triangle({0, 5, 0}, {0, 3.8f, 0}, {1.8f, 4.4f, 0}, kYellow, {0, 0, 1});
  return b.Build();
}

// Used for a kind that has no mesh of its own. The cube is centred at 0.5 and so rests on the
// ground.
engine::MeshRef Box() {
  MeshBuilder b;
  b.Box({0, 0.5f, 0}, {1, 1, 1}, Color::Hex(0xe040fb));
  return b.Build();
}
}  // namespace

engine::MeshRef PropMeshes::Prop(const std::string& kind) {
  auto it = cache_.find(kind);
  if (it != cache_.end()) return it->second;
  engine::MeshRef m;
  if (kind == "tree") m = Tree();
  else if (kind == "pine") m = Pine();
  else if (kind == "bush") m = Bush();
  else if (kind == "palm") m = Palm();
  else if (kind == "cactus") m = Cactus();
  else if (kind == "rock") m = RockMesh();
  else if (kind == "tyres") m = Tyres();
  else if (kind == "barrel") m = Barrel();
  else if (kind == "cone") m = TrafficCone();
  else if (kind == "grandstand") m = Grandstand();
  else if (kind == "flag") m = Flag();
  else m = Box();
  // The fallback cube is stored under the requested name as well, so an unknown kind is built only
  // once.
  cache_[kind] = m;
  return m;
}

engine::MeshRef PropMeshes::ItemBox() {
  auto it = cache_.find("#itemBox");
  if (it != cache_.end()) return it->second;
  // A cube with a bright face colour each, tilted on a corner looks like a gift.
  MeshBuilder b;
  const float h = 0.8f;
  const Color faces[6] = {Color::Hex(0xff4d6d), Color::Hex(0xffd23f), Color::Hex(0x3ddc97),
                          Color::Hex(0x4cc9f0), Color::Hex(0xb388ff), Color::Hex(0xff9f1c)};
  // Corners 4 to 7 repeat 0 to 3 on the +z side. The cube is centred on the origin, so it reaches
  // 0.8 below it, unlike the props that stand on y = 0.
  Vector3 c[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}};
  b.Quad(c[0], c[1], c[2], c[3], faces[0], {0, 0, -1});
  b.Quad(c[4], c[5], c[6], c[7], faces[1], {0, 0, 1});
  b.Quad(c[0], c[3], c[7], c[4], faces[2], {-1, 0, 0});
  b.Quad(c[1], c[2], c[6], c[5], faces[3], {1, 0, 0});
  b.Quad(c[3], c[2], c[6], c[7], faces[4], {0, 1, 0});
  b.Quad(c[0], c[1], c[5], c[4], faces[5], {0, -1, 0});
  auto m = b.Build();
  cache_["#itemBox"] = m;
  return m;
}

engine::MeshRef PropMeshes::Oil(float radius) {
  char key[32];
  // The radius is rounded to two decimals, so 1.501 and 1.504 share the key "#oil1.50" and the
  // mesh built first.
  std::snprintf(key, sizeof key, "#oil%.2f", static_cast<double>(radius));
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  MeshBuilder b;
  b.Cylinder({0, 0.02f, 0}, radius, 0.03f, 10, Color::Hex(0x1a1330), Color::Hex(0x2b1f4f));
  // The lighter patch ends 0.01 above the main one, so the two tops do not lie in the same plane.
  // Its centre is about 0.36 radii out and it is 0.45 wide, so it stays inside the edge.
  b.Cylinder({0.3f * radius, 0.03f, -0.2f * radius}, radius * 0.45f, 0.03f, 7, Color::Hex(0x3a2b6b), Color::Hex(0x4b3a8a));
  auto m = b.Build();
  cache_[key] = m;
  return m;
}

engine::MeshRef PropMeshes::BoostPad(float width, float length) {
  char key[48];
  std::snprintf(key, sizeof key, "#pad%.2fx%.2f", static_cast<double>(width), static_cast<double>(length));
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  MeshBuilder b;
  b.Box({0, 0.03f, 0}, {width, 0.06f, length}, kOrange);
  // Three chevrons pointing forward (+z).
  for (int k = 0; k < 3; ++k) {
    // For a length of 6 the chevrons sit at z = -2.1, -0.3 and 1.5 and reach 0.72 to either side,
    // which keeps them on the pad. They lie at 0.07, just above its top at 0.06.
    float z = -length * 0.35f + length * 0.3f * static_cast<float>(k);
    float w = width * 0.4f, d = length * 0.12f;
    Vector3 tip{0, 0.07f, z + d}, l{-w, 0.07f, z - d}, r{w, 0.07f, z - d};
    Vector3 li{-w * 0.5f, 0.07f, z - d}, ri{w * 0.5f, 0.07f, z - d}, tipIn{0, 0.07f, z};
    b.Quad(l, tip, tipIn, li, kYellow, Vector3::Up());
    b.Quad(tip, r, ri, tipIn, kYellow, Vector3::Up());
  }
  auto m = b.Build();
  cache_[key] = m;
  return m;
}

engine::MeshRef PropMeshes::StartArch(float span) {
  char key[32];
  std::snprintf(key, sizeof key, "#arch%.1f", static_cast<double>(span));
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  MeshBuilder b;
  float half = span * 0.5f;
  for (float x : {-half, half}) b.Box({x, 3, 0}, {0.8f, 6, 0.8f}, kRed);
  b.Box({0, 6.4f, 0}, {span + 0.8f, 1.2f, 0.8f}, kWhite);
  // Checkered band on both faces of the beam.
  const int squares = static_cast<int>(span / 1.2f);
  for (int k = 0; k < squares; ++k) {
    float x0 = -half + span * static_cast<float>(k) / static_cast<float>(squares);
    float x1 = -half + span * static_cast<float>(k + 1) / static_cast<float>(squares);
    for (int row = 0; row < 2; ++row) {
      // Only every other square is drawn; the white beam shows through as the rest. The squares
      // lie at 0.41, just in front of the beam's faces at 0.4.
      if ((k + row) % 2) continue;
      float y0 = 5.8f + 0.6f * static_cast<float>(row), y1 = y0 + 0.6f;
      b.Quad({x0, y0, -0.41f}, {x1, y0, -0.41f}, {x1, y1, -0.41f}, {x0, y1, -0.41f}, Color::Hex(0x111111), {0, 0, -1});
      b.Quad({x0, y0, 0.41f}, {x1, y0, 0.41f}, {x1, y1, 0.41f}, {x0, y1, 0.41f}, Color::Hex(0x111111), {0, 0, 1});
    }
  }
  auto m = b.Build();
  cache_[key] = m;
  return m;
}

// Gives the solid shape for a kind, in the same units and around the same origin as its mesh.
// Kinds without a branch keep the defaults of PropShape. For trees, palms and cactuses it is a
// slim capsule around the trunk, so crowns and arms do not count.
PropShape PropShapeOf(const std::string& kind) {
  PropShape s;
  if (kind == "tree" || kind == "pine") {
    s.capsule = true;
    s.radius = 0.35f;
    s.height = 3;
    s.center = {0, 1.5f, 0};
  } else if (kind == "palm" || kind == "cactus") {
    s.capsule = true;
    s.radius = 0.35f;
    s.height = 3;
    s.center = {0, 1.5f, 0};
  } else if (kind == "bush") {
    s.solid = false;
  } else if (kind == "rock") {
    s.center = {0, 0.45f, 0};
    s.size = {1.6f, 1.1f, 1.5f};
  } else if (kind == "tyres") {
    s.center = {0, 0.52f, 0};
    s.size = {1, 1.04f, 1};
  } else if (kind == "barrel") {
    s.center = {0, 0.55f, 0};
    s.size = {0.9f, 1.1f, 0.9f};
  } else if (kind == "cone") {
    s.center = {0, 0.4f, 0};
    s.size = {0.5f, 0.8f, 0.5f};
  } else if (kind == "grandstand") {
    // The box spans x from -3 to 2.6 and ends at 3.2, the top of the highest step; the roof above
    // is not part of it.
    s.center = {-0.2f, 1.6f, 0};
    s.size = {5.6f, 3.2f, 18};
  } else if (kind == "flag") {
    s.capsule = true;
    s.radius = 0.12f;
    s.height = 5;
    s.center = {0, 2.5f, 0};
  }
  return s;
}

}  // namespace content::track
