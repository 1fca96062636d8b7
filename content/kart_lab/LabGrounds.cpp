/*
 * Fills a scene with one of eight named test grounds and reports where the kart starts on it.
 * BuildLabGround picks a builder by name; the builder creates its objects through AddMeshPlane and
 * AddBox, or a terrain directly, and writes the start and any targets into the LabGround. Each
 * start lies 0.8 m above the surface under it, and the courses run along +z from there. Nothing is
 * kept here between calls apart from the constant list of names.
 */
#include "content/kart_lab/LabGrounds.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "kart/GroundSurface.h"
#include "kart/Markers.h"
#include "kart/TerrainSurface.h"

namespace content {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Moves a kinematic body at a constant velocity.
class LabPlatformMover : public engine::Component {
 public:
  Vector3 velocity{3, 0, 0};
  // The body is looked up once, so the Rigidbody must already be on the object by then;
  // BuildPlatform adds it before the mover. Without a body the step does nothing.
  void OnCreate() override { body = GetComponent<engine::Rigidbody>(); }
  void OnPhysicsStep() override {
    if (!body) return;
    // Scaled by the fixed step, so the speed does not depend on the step length: at 0.02 s the
    // platform moves 0.06 m a step.
    body->MovePosition(body->Position() + velocity * GetTime().fixedDeltaTime);
  }

 private:
  engine::Rigidbody* body = nullptr;
};

// The box is centred on pos, so one that stands on a floor at y = 0 needs pos.y at half its
// height.
engine::SceneObject& AddBox(engine::Scene& scene, const char* name, Vector3 pos, Vector3 size,
                            bool trigger = false) {
  engine::SceneObject& o = scene.CreateObject(name);
  o.GetTransform().SetPosition(pos);
  auto& box = o.AddComponent<engine::BoxCollider>();
  box.size = size;
  box.isTrigger = trigger;
  return o;
}

void BuildFlat(engine::Scene& s, LabGround& g) {
  AddMeshPlane(s, "ground", {0, 0, 0}, 600, 600, 30);
  // The default kart rests with its origin 0.72 m over the road, so it drops about 8 cm at the
  // start. The plane ends at z = -300, which leaves 50 m behind the kart and 550 m ahead.
  g.start = {0, 0.8f, -250};
}

void BuildSlope(engine::Scene& s, LabGround& g) {
  AddMeshPlane(s, "runup", {0, 0, -100}, 200, 200, 10);
  // 30 degrees, rising along +z from z = 0.
  const float len = 100, angle = 30 * engine::kDeg2Rad;
  // The plane turns about its centre, so the centre is put half a length up the incline: (0, 25,
  // 43.3). That brings the lower edge to y = 0, z = 0, where the run-up ends, and the upper edge
  // to y = 50, z = 86.6.
  AddMeshPlane(s, "slope", {0, std::sin(angle) * len / 2, std::cos(angle) * len / 2}, 200, len, 10, -30);
  g.start = {0, 0.8f, -60};
}

void BuildRamp(engine::Scene& s, LabGround& g) {
  // Deck 4 m up from z = -150 to 0, a 10 degree kicker to z = 8, then the drop.
  AddMeshPlane(s, "deck", {0, 4, -75}, 40, 150, 8);
  const float kick = 10 * engine::kDeg2Rad, klen = 8;
  // Placed like the slope, but from the deck's edge at y = 4, z = 0. Its 8 m at 10 degrees put the
  // lip at about y = 5.39, z = 7.88.
  AddMeshPlane(s, "kicker", {0, 4 + std::sin(kick) * klen / 2, std::cos(kick) * klen / 2}, 40, klen, 2, -10);
  AddMeshPlane(s, "lower", {0, 0, 150}, 200, 300, 15);
  AddMeshPlane(s, "under", {0, -0.01f, -75}, 200, 150, 4);
  g.start = {0, 4.8f, -120};
}

void BuildPlatform(engine::Scene& s, LabGround& g) {
  AddMeshPlane(s, "floor", {0, -10, 0}, 600, 600, 10);
  // One metre thick and centred at y = -0.5, so the top is at y = 0 and the start height fits the
  // other grounds.
  engine::SceneObject& p = AddBox(s, "platform", {0, -0.5f, 0}, {12, 1, 12});
  auto& body = p.AddComponent<engine::Rigidbody>();
  body.isKinematic = true;
  body.useGravity = false;
  p.AddComponent<LabPlatformMover>();
  g.start = {0, 0.8f, 0};
}

void BuildTerrain(engine::Scene& s, LabGround& g) {
  engine::SceneObject& t = s.CreateObject("terrain");
  // The terrain extends from its corner, not its centre: 400 m from -200 reaches +200 on x and z.
  // The heights are all zero, so its surface is at y = 0.
  t.GetTransform().SetPosition({-200, 0, -200});
  auto& terrain = t.AddComponent<engine::Terrain>();
  terrain.size = {400, 10, 400};
  const int hres = 33;
  terrain.SetHeights(hres, std::vector<float>(size_t(hres * hres), 0.0f));
  const int ares = 64, layers = 2;
  std::vector<float> w(size_t(ares * ares * layers), 0.0f);
  for (int z = 0; z < ares; ++z) {
    // Cell z covers the world z of its floor(v * (res - 1)) lookup.
    float worldZ = -200 + 400 * float(z) / float(ares - 1);
    // Cells are about 6.35 m apart, so the border falls on the grid: cell 15 is at z = -104.8 and
    // gets asphalt, cell 16 at z = -98.4 and gets grass.
    int layer = worldZ < LabTerrainLayers::kGrassStartZ ? 0 : 1;
    // The weights of one cell lie side by side, one per layer. Just one of them is set to 1, so
    // the layers meet at a hard edge without blending.
    for (int x = 0; x < ares; ++x) w[size_t((z * ares + x) * layers + layer)] = 1;
  }
  terrain.SetAlphamaps(ares, layers, std::move(w));
  t.AddComponent<engine::TerrainCollider>();
  auto& surface = t.AddComponent<Skidpan::TerrainSurface>();
  auto asphalt = std::make_shared<Skidpan::GroundSurfacePreset>();
  asphalt->friction = LabTerrainLayers::kAsphaltFriction;
  asphalt->speed = LabTerrainLayers::kAsphaltSpeed;
  auto grass = std::make_shared<Skidpan::GroundSurfacePreset>();
  grass->friction = LabTerrainLayers::kGrassFriction;
  grass->speed = LabTerrainLayers::kGrassSpeed;
  grass->alwaysSlide = true;
  // Same order as the alphamap's layers: 0 is asphalt, 1 is grass.
  surface.groundSurfaces = {asphalt, grass};
  g.start = {0, 0.8f, -190};
}

void BuildWalls(engine::Scene& s, LabGround& g) {
  AddMeshPlane(s, "floor", {0, 0, 0}, 40, 600, 30);
  // The walls are 1 m thick, so their inner faces are at x = -5 and 5 and the corridor is 10 m
  // wide.
  for (float x : {-5.5f, 5.5f}) {
    engine::SceneObject& wall = AddBox(s, x < 0 ? "wallLeft" : "wallRight", {x, 1, 0}, {1, 2, 600});
    wall.AddComponent<Skidpan::Wall>();
  }
  g.start = {0, 0.8f, -250};
}

void BuildPads(engine::Scene& s, LabGround& g) {
  AddMeshPlane(s, "floor", {0, 0, 0}, 40, 600, 30);
  // The pads and the hazard are triggers, so the kart drives through them. From the start at z =
  // -240 it meets this one at -201, the long pad from -180 to -160 and the hazard at -101.
  auto& once = AddBox(s, "boostPadOnce", {0, 0.5f, -200}, {6, 1, 2}, true).AddComponent<Skidpan::BoostPad>();
  once.boostAmount = 1;
  once.boostForce = 5;
  auto& cont =
      AddBox(s, "boostPadContinuous", {0, 0.5f, -170}, {6, 1, 20}, true).AddComponent<Skidpan::BoostPad>();
  cont.continuous = true;
  cont.boostAmount = 3;
  auto& hz = AddBox(s, "hazard", {0, 0.5f, -100}, {6, 1, 2}, true).AddComponent<Skidpan::Hazard>();
  hz.spinAxis = Skidpan::SpinAxis::Yaw;
  hz.spinCount = 1;
  g.start = {0, 0.8f, -240};
}

void BuildArena(engine::Scene& s, LabGround& g) {
  AddMeshPlane(s, "floor", {0, 0, 0}, 200, 400, 40);
  struct WallDef {
    const char* name;
    Vector3 centre, size;
  };
  const WallDef walls[] = {{"wallWest", {-100, 1, 0}, {1, 2, 400}},  {"wallEast", {100, 1, 0}, {1, 2, 400}},
                           {"wallSouth", {0, 1, -200}, {200, 2, 1}}, {"wallNorth", {0, 1, 200}, {200, 2, 1}},
                           {"wallAcross", {45, 1, -120}, {30, 2, 1}}};
  for (const WallDef& w : walls) {
    engine::SceneObject& wall = AddBox(s, w.name, w.centre, w.size);
    wall.tag = "Wall";
    wall.AddComponent<Skidpan::Wall>();
  }
  g.start = {0, 0.8f, -150};
  // Only positions are handed back; no target kart is created here.
  g.targets = {{0, 0.8f, -130}, {10, 0.8f, -105}, {-30, 0.8f, -150}, {0, 0.8f, -180}};
}

}  // namespace

void AddMeshPlane(engine::Scene& scene, const char* name, Vector3 centre, float sizeX, float sizeZ, int cells,
                  float pitchDegrees) {
  engine::SceneObject& o = scene.CreateObject(name);
  o.GetTransform().SetPose(centre, Quaternion::Euler(pitchDegrees, 0, 0));
  std::vector<Vector3> v;
  std::vector<uint32_t> idx;
  // At least one cell, so zero or a negative count still gives a plane. The count holds for both
  // directions, so cells are square only when sizeX equals sizeZ.
  const int n = std::max(1, cells);
  v.reserve(size_t((n + 1) * (n + 1)));
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
      v.push_back({-sizeX / 2 + sizeX * float(i) / float(n), 0, -sizeZ / 2 + sizeZ * float(j) / float(n)});
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      uint32_t a = uint32_t(j * (n + 1) + i), b = a + 1, c = a + uint32_t(n + 1), d = c + 1;
      // Both triangles go round so that the cross product of their edges points along +y, which
      // makes the upper side the front. Swapping two indices would turn the face down.
      idx.insert(idx.end(), {a, c, b, b, c, d});
    }
  o.AddComponent<engine::MeshCollider>().SetMesh(std::move(v), std::move(idx));
}

const std::vector<std::string>& LabGroundNames() {
  // Must list the same names as the chain in BuildLabGround, which uses this list only for its
  // error message.
  static const std::vector<std::string> names = {"flat",    "slope", "ramp", "platform",
                                                 "terrain", "walls", "pads",  "arena"};
  return names;
}

bool BuildLabGround(std::string_view name, engine::Scene& scene, LabGround& out, std::string& error) {
  // Cleared first, so targets from an earlier ground do not linger. An unknown name also leaves
  // out cleared, and adds nothing to the scene.
  out = LabGround{};
  if (name == "flat")
    BuildFlat(scene, out);
  else if (name == "slope")
    BuildSlope(scene, out);
  else if (name == "ramp")
    BuildRamp(scene, out);
  else if (name == "platform")
    BuildPlatform(scene, out);
  else if (name == "terrain")
    BuildTerrain(scene, out);
  else if (name == "walls")
    BuildWalls(scene, out);
  else if (name == "pads")
    BuildPads(scene, out);
  else if (name == "arena")
    BuildArena(scene, out);
  else {
    error = "unknown ground \"" + std::string(name) + "\"; choose one of";
    for (auto& n : LabGroundNames()) error += " " + n;
    return false;
  }
  return true;
}

}  // namespace content
