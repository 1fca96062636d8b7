/*
 * Turns finished track data into a tree of scene objects under one root, adding colliders, kart
 * components and, when visuals are on, renderers. A short-lived builder runs the steps in a fixed
 * order, and each step records what it made in one shared result struct that later steps and the
 * final wiring read back. The surface presets are made first, because the road, kerb and ground
 * steps look them up by name. Colliders come from the data itself and never from the drawn meshes,
 * so physics is the same with visuals off.
 */
#include "content/track_scene/TrackScene.h"

#include <algorithm>
#include <cstdio>

#include "content/track_scene/PropMeshes.h"
#include "content/track_scene/TerrainTiles.h"
#include "drivers/BasicWaypoint.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "kart/Markers.h"
#include "kart/TerrainSurface.h"

namespace content::track {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

// The ground's tiles: 20 x 20 cells (60 m at 3 m cells), drawn coarse beyond 50 m.
constexpr int kTerrainTileCells = 20;
constexpr float kTerrainFarDistance = 50.0f;

engine::Color ToColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// A renderable mesh from generated data, with positions moved by -origin.
engine::MeshRef ToMesh(const MeshData& m, Vector3 origin = {}) {
  auto mesh = std::make_shared<engine::Mesh>();
  std::vector<Vector3> v(m.positions);
  // Only positions are shifted, since moving a mesh leaves its normals unchanged. A zero origin
  // skips the loop, which is the case for world-space strips such as the road.
  if (origin != Vector3{})
    for (Vector3& p : v) p -= origin;
  std::vector<engine::Color> c;
  c.reserve(m.colors.size());
  for (const Color& k : m.colors) c.push_back(ToColor(k));
  mesh->SetVertices(v);
  mesh->SetNormals(m.normals);
  mesh->SetColors(c);
  mesh->SetTriangles(std::span<const uint32_t>(m.indices));
  return mesh;
}

// Working state of one build. It keeps references to the scene, data, options and result, so it
// must not outlive the call that owns them, and its steps rely on being called in the order used
// by BuildTrackScene.
struct Builder {
  Builder(engine::Scene& s, const TrackData& d, const TrackSceneOptions& o, TrackObjects& result)
      : scene(s), data(d), options(o), out(result) {}
  engine::Scene& scene;
  const TrackData& data;
  const TrackSceneOptions& options;
  TrackObjects& out;
  // One material serves every renderer of the level; the differences in colour come from the
  // vertex colours set in ToMesh.
  engine::MaterialRef material = engine::MakeMaterial();
  PropMeshes props;

  SceneObject& Make(const std::string& name, SceneObject& parent) {
    return scene.CreateObject(name, &parent.GetTransform());
  }
  // `make` gives the mesh; it is not called at all for a run without visuals.
  template <class MakeMesh>
  void Draw(SceneObject& o, MakeMesh&& make, bool shadows = true) {
    if (!options.visuals) return;
    auto& r = o.AddComponent<engine::MeshRenderer>(make(), material);
    r.castShadows = shadows ? engine::ShadowCasting::On : engine::ShadowCasting::Off;
  }
  // An unknown name still adds the component, with null props. Objects of one surface share a
  // single preset, so changing that preset changes all of them.
  void Surface(SceneObject& o, const char* name) { o.AddComponent<Skidpan::GroundSurface>().props = out.Surface(name); }

  SceneObject& Trigger(const std::string& name, SceneObject& parent, const TriggerBox& t) {
    SceneObject& o = Make(name, parent);
    o.GetTransform().SetPose(t.position, t.rotation);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.center = t.center;
    box.size = t.size;
    return o;
  }

  // Must run before any step that calls Surface, because lookups search the list filled here.
  void Presets() {
    for (const SurfaceDef& s : data.surfaces) {
      auto p = std::make_shared<Skidpan::GroundSurfacePreset>();
      p->friction = s.friction;
      p->speed = s.speed;
      p->alwaysSlide = s.alwaysSlide;
      p->tireMarkMaterial = s.name;
      p->tireSnd = s.name;
      out.surfaces.emplace_back(s.name, p);
    }
  }

  void Route() {
    out.route = &Make("Route", *out.root);
    char name[32];
    for (size_t i = 0; i < data.waypoints.size(); ++i) {
      std::snprintf(name, sizeof name, "Waypoint%03zu", i);
      SceneObject& o = Make(name, *out.route);
      o.GetTransform().SetPosition(data.waypoints[i].position);
      auto& w = o.AddComponent<Skidpan::BasicWaypoint>();
      w.radius = data.waypoints[i].radius;
      w.distance = data.waypoints[i].distance;
      // The address of the component is kept here and in the links below, so components must stay
      // in place once added.
      out.waypoints.push_back(&w);
    }
    // Linking needs a second pass because a waypoint's successor does not exist yet while it is
    // being made. The modulo closes the loop: with three waypoints the links run 0 to 1, 1 to 2
    // and 2 to 0. A single waypoint points to itself, and an empty list never reaches the modulo.
    for (size_t i = 0; i < out.waypoints.size(); ++i)
      out.waypoints[i]->nextPoint = out.waypoints[(i + 1) % out.waypoints.size()];
  }

  void Checkpoints() {
    out.checkpointHolder = &Make("Checkpoints", *out.root);
    char name[32];
    std::vector<Skidpan::BasicWaypoint*> nodes;
    float along = 0;
    for (size_t i = 0; i < data.checkpoints.size(); ++i) {
      const TriggerBox& c = data.checkpoints[i];
      std::snprintf(name, sizeof name, "Checkpoint%02zu", i);
      SceneObject& o = Trigger(name, *out.checkpointHolder, c);
      o.tag = "checkpoint";
      auto& w = o.AddComponent<Skidpan::BasicWaypoint>();
      // The checkpoint borrows the radius of the route waypoint it belongs to. The index is used
      // unchecked, so the data must hold a valid one.
      w.radius = data.waypoints[static_cast<size_t>(c.waypointIndex)].radius;
      // The standings number these again when a race is set up; the same
      // straight-line sum is filled in here so the chain reads right on its own.
      if (i > 0) along += Vector3::Distance(c.position, data.checkpoints[i - 1].position);
      // The first checkpoint gets 0. With gaps of 30 and then 40 the distances are 0, 30 and 70;
      // the leg from the last checkpoint back to the first is not counted.
      w.distance = along;
      nodes.push_back(&w);
      out.checkpoints.push_back(&o);
    }
    // Checkpoints form their own closed loop, separate from the route's waypoints.
    for (size_t i = 0; i < nodes.size(); ++i) nodes[i]->nextPoint = nodes[(i + 1) % nodes.size()];
    out.finish = &Trigger("Finish", *out.root, data.finish);
    out.finish->tag = "Finish";
  }

  void Grid() {
    SceneObject& grid = Make("StartGrid", *out.root);
    out.playerSpawn = &Make("PlayerSpawn", grid);
    out.playerSpawn->GetTransform().SetPose(data.grid.player.position, data.grid.player.rotation);
    char name[16];
    for (int k = 0; k < 3; ++k) {
      std::snprintf(name, sizeof name, "AiSpawn%d", k + 1);
      // Slot k holds the object named k + 1, so index 0 is AiSpawn1.
      out.aiSpawns[k] = &Make(name, grid);
      out.aiSpawns[k]->GetTransform().SetPose(data.grid.ai[k].position, data.grid.ai[k].rotation);
    }
  }

  void RoadAndSides() {
    out.road = &Make("Road", *out.root);
    out.road->AddComponent<engine::MeshCollider>().SetMesh(data.roadCollider.vertices, data.roadCollider.indices);
    Surface(*out.road, "road");
    Draw(*out.road, [&] { return ToMesh(data.road); }, false);
    out.verges = &Make("Verges", *out.root);
    out.verges->AddComponent<engine::MeshCollider>().SetMesh(data.vergeCollider.vertices, data.vergeCollider.indices);
    Surface(*out.verges, "verge");
    Draw(*out.verges, [&] { return ToMesh(data.verges); }, false);

    SceneObject& kerbs = Make("Kerbs", *out.root);
    char name[32];
    for (size_t i = 0; i < data.kerbs.size(); ++i) {
      const SideStrip& k = data.kerbs[i];
      // The number is the index in the whole list, not a count per side, so a left strip followed
      // by a right one gives KerbL0 and KerbR1.
      std::snprintf(name, sizeof name, "Kerb%s%zu", k.side == Side::Left ? "L" : "R", i);
      SceneObject& o = Make(name, kerbs);
      o.AddComponent<engine::MeshCollider>().SetMesh(k.collider.vertices, k.collider.indices);
      Surface(o, "kerb");
      Draw(o, [&] { return ToMesh(k.mesh); }, false);
      out.kerbs.push_back(&o);
    }
    SceneObject& walls = Make("Walls", *out.root);
    for (size_t i = 0; i < data.walls.size(); ++i) {
      const WallStrip& w = data.walls[i];
      std::snprintf(name, sizeof name, "Wall%s%zu", w.side == Side::Left ? "L" : "R", i);
      SceneObject& o = Make(name, walls);
      o.tag = "Wall";
      o.AddComponent<engine::MeshCollider>().SetMesh(w.collider.vertices, w.collider.indices);
      o.AddComponent<Skidpan::Wall>();
      Draw(o, [&] { return ToMesh(w.mesh); });
      out.walls.push_back(&o);
    }
  }

  void Ground() {
    const TerrainData& t = data.terrain;
    float lo = t.MinHeight(), hi = t.MaxHeight();
    // The floor keeps the division below defined on flat ground, where every height then becomes
    // 0.
    float range = std::max(hi - lo, 0.01f);
    Vector3 corner{t.origin.x, lo, t.origin.z};
    out.terrain = &Make("Terrain", *out.root);
    // The object sits at the lowest height, so stored heights are measured up from there. With
    // heights from -2 to 6 the range is 8, and a height of 0 is stored as 0.25, because -2 + 0.25
    // * 8 = 0.
    out.terrain->GetTransform().SetPosition(corner);
    auto& terrain = out.terrain->AddComponent<engine::Terrain>();
    terrain.size = {t.Size().x, range, t.Size().z};
    std::vector<float> h01(t.heights.size());
    for (size_t i = 0; i < h01.size(); ++i) h01[i] = (t.heights[i] - lo) / range;
    terrain.SetHeights(t.resX, std::move(h01));
    terrain.SetAlphamaps(t.resX, static_cast<int>(t.layers.size()), t.weights);
    out.terrain->AddComponent<engine::TerrainCollider>();
    auto& surface = out.terrain->AddComponent<Skidpan::TerrainSurface>();
    // Presets are pushed in the order of the layers, the same list whose length goes to
    // SetAlphamaps, so position i here belongs to layer i. A layer without a preset still takes
    // its place as null, which keeps the later ones aligned.
    for (const std::string& layer : t.layers) surface.groundSurfaces.push_back(out.Surface(layer));
    // Drawn in tiles, each with a coarse twin for where it is far from the
    // camera (the renderer picks, at the qualities that ask for it).
    if (!options.visuals) return;
    std::vector<TerrainTile> tiles = BuildTerrainTiles(t, kTerrainTileCells);
    // No tiles come back when the ground mesh does not have exactly two triangles per grid cell.
    // The whole mesh is then drawn as one piece on the terrain object, without a coarse version.
    if (tiles.empty()) {
      Draw(*out.terrain, [&] { return ToMesh(t.mesh, corner); }, false);
      return;
    }
    char name[32];
    for (size_t i = 0; i < tiles.size(); ++i) {
      std::snprintf(name, sizeof name, "TerrainTile%03zu", i);
      SceneObject& o = Make(name, *out.terrain);
      Draw(o, [&] { return ToMesh(tiles[i].full, corner); }, false);
      auto* r = o.GetComponent<engine::MeshRenderer>();
      // Both meshes are moved by the same corner, because the tile hangs under the terrain object
      // placed there. Using another origin for one of them would make the ground jump when the
      // detail changes. The renderer is present, as visuals were checked above.
      r->farMesh = ToMesh(tiles[i].coarse, corner);
      r->farDistance = kTerrainFarDistance;
    }
  }

  // A trigger box at a placement's pose.
  SceneObject& PlacedTrigger(const char* name, SceneObject& parent, const Placement& p, engine::Vector3 size,
                             engine::Vector3 center) {
    TriggerBox t;
    t.position = p.position;
    t.rotation = p.rotation;
    t.size = size;
    t.center = center;
    return Trigger(name, parent, t);
  }
  // A pad or patch on the road: 1.2 m tall from the surface up, so karts pass through it.
  SceneObject& FloorTrigger(const char* name, SceneObject& parent, const Placement& p) {
    return PlacedTrigger(name, parent, p, {p.size.x, 1.2f, p.size.z}, {0, 0.6f, 0});
  }

  void Placements() {
    char name[32];
    SceneObject& boxes = Make("ItemBoxes", *out.root);
    for (size_t i = 0; i < data.itemBoxes.size(); ++i) {
      const Placement& p = data.itemBoxes[i];
      std::snprintf(name, sizeof name, "ItemBox%02zu", i);
      // The Model child below is created even with visuals off, because it is made as an argument
      // before Draw returns early.
      SceneObject& o = PlacedTrigger(name, boxes, p, p.size, {});
      // The box is drawn by a child, which may turn while the trigger keeps still.
      Draw(Make("Model", o), [&] { return props.ItemBox(); });
      out.itemBoxes.push_back(&o);
    }
    SceneObject& pads = Make("BoostPads", *out.root);
    for (size_t i = 0; i < data.boostPads.size(); ++i) {
      const Placement& p = data.boostPads[i];
      std::snprintf(name, sizeof name, "BoostPad%02zu", i);
      SceneObject& o = FloorTrigger(name, pads, p);
      auto& pad = o.AddComponent<Skidpan::BoostPad>();
      pad.boostAmount = p.amount;
      pad.boostForce = p.force;
      pad.continuous = p.continuous;
      Draw(o, [&] { return props.BoostPad(p.size.x, p.size.z); }, false);
      out.boostPads.push_back(&o);
    }
    SceneObject& hazards = Make("Hazards", *out.root);
    for (size_t i = 0; i < data.hazards.size(); ++i) {
      const Placement& p = data.hazards[i];
      std::snprintf(name, sizeof name, "Hazard%02zu", i);
      SceneObject& o = FloorTrigger(name, hazards, p);
      o.AddComponent<Skidpan::Hazard>().spinCount = p.spinCount;
      // The placement gives a full width and the mesh takes a radius, so a width of 3 gives 1.5.
      Draw(o, [&] { return props.Oil(p.size.x * 0.5f); }, false);
      out.hazards.push_back(&o);
    }
    SceneObject& obstacles = Make("Obstacles", *out.root);
    for (size_t i = 0; i < data.obstacles.size(); ++i) {
      // Prop sets no tag, as decorations use it too; the tag added here is what sets obstacles
      // apart.
      SceneObject& o = Prop(obstacles, data.obstacles[i], "Obstacle", i);
      o.tag = "Obstacle";
      out.obstacles.push_back(&o);
    }
    SceneObject& decorations = Make("Decorations", *out.root);
    for (size_t i = 0; i < data.decorations.size(); ++i)
      out.decorations.push_back(&Prop(decorations, data.decorations[i], "Decoration", i));
  }

  // Builds one obstacle or decoration by its kind. The start arch is made to measure and returns
  // early; other kinds share a mesh and are sized by the object's scale. A long kind is cut off in
  // the name but still used whole for the lookups.
  SceneObject& Prop(SceneObject& parent, const Placement& p, const char* prefix, size_t i) {
    char name[48];
    std::snprintf(name, sizeof name, "%s%03zu_%s", prefix, i, p.kind.c_str());
    SceneObject& o = Make(name, parent);
    Quaternion rot = p.rotation;
    // Stands look at the road whichever side they are on.
    if (p.kind == "grandstand" && p.offset > 0) rot = rot * Quaternion::Euler(0, 180, 0);
    o.GetTransform().SetPose(p.position, rot);
    if (p.kind == "startArch") {
      // The arch spans the road width at its own distance plus 3, so a width of 12 gives 15 and
      // pillars at -7.5 and 7.5.
      float span = data.line->At(p.distance).width + 3;
      Draw(o, [&] { return props.StartArch(span); });
      for (float x : {-span * 0.5f, span * 0.5f}) {
        SceneObject& pillar = Make("Pillar", o);
        // Half the pillar's height of 6, so its box reaches from the arch's base up to 6. Two
        // separate boxes leave the middle open to drive through.
        pillar.GetTransform().SetLocalPosition({x, 3, 0});
        pillar.AddComponent<engine::BoxCollider>().size = {0.8f, 6, 0.8f};
      }
      return o;
    }
    // The shape and mesh used below are for scale 1, so this scale fits both to the placement. The
    // arch returns before this point because its size is already in its mesh.
    o.GetTransform().SetLocalScale(p.size);
    PropShape shape = PropShapeOf(p.kind);
    if (shape.solid) {
      if (shape.capsule) {
        auto& c = o.AddComponent<engine::CapsuleCollider>();
        c.center = shape.center;
        c.radius = shape.radius;
        c.height = shape.height;
      } else {
        auto& c = o.AddComponent<engine::BoxCollider>();
        c.center = shape.center;
        c.size = shape.size;
      }
    }
    Draw(o, [&] { return props.Prop(p.kind); });
    return o;
  }
};

}  // namespace

Skidpan::GroundSurfacePresetRef TrackObjects::Surface(std::string_view name) const {
  // A linear search that returns the first match, so a repeated name yields the earlier preset.
  for (const auto& [n, p] : surfaces)
    if (n == name) return p;
  return nullptr;
}

// The data must not be null, as it is dereferenced for the builder. The result holds plain
// pointers to objects created in the scene and does not own them.
TrackObjects BuildTrackScene(engine::Scene& scene, std::shared_ptr<const TrackData> data,
                             const TrackSceneOptions& options) {
  TrackObjects out;
  out.root = &scene.CreateObject(options.rootName);
  out.track = &out.root->AddComponent<TrackRoot>();
  // The root keeps its own share of the data, so later queries through TrackRoot still work after
  // the caller lets go of it.
  out.track->data = data;
  out.info = &out.root->AddComponent<Level_Info>();
  Builder b(scene, *data, options, out);
  b.Presets();
  b.Route();  // first child: the route
  b.Checkpoints();
  b.Grid();
  b.RoadAndSides();
  b.Ground();
  b.Placements();
  // These links need the spawns and checkpoint holder to exist, so they come after Grid and
  // Checkpoints have run.
  out.info->playerSpawnpoint = out.playerSpawn->GetTransform();
  out.info->AiSpwanPoint1 = out.aiSpawns[0]->GetTransform();
  out.info->AiSpwanPoint2 = out.aiSpawns[1]->GetTransform();
  out.info->AiSpwanPoint3 = out.aiSpawns[2]->GetTransform();
  out.info->chkpointholder = out.checkpointHolder->GetTransform();
  return out;
}

}  // namespace content::track
