#pragma once
// Track scene builder: turns generated track data (content/track) into scene
// objects with their physics, drawing and kart components:
//
//   <root>            Level_Info (spawn points, checkpoint holder), TrackRoot (the data)
//     Route           first child; its children carry the waypoint chain (BasicWaypoint), a loop
//     Checkpoints     chkpointholder: trigger boxes tagged "checkpoint", each with a BasicWaypoint
//     Finish          trigger box tagged "Finish"
//     StartGrid       PlayerSpawn, AiSpawn1..3
//     Road            mesh collider (layer 0) + GroundSurface "road" + renderer
//     Verges          mesh collider + GroundSurface "verge" + renderer
//     Kerbs           mesh colliders + GroundSurface "kerb" + renderers
//     Walls           mesh colliders tagged "Wall" with the Wall marker + renderers
//     Terrain         Terrain + TerrainCollider + TerrainSurface (one preset per layer) + renderer
//     ItemBoxes       a trigger on each box, drawn by its child "Model" (content/items adds the giver)
//     BoostPads       triggers with BoostPad + renderers
//     Hazards         triggers with Hazard + renderers
//     Obstacles       solid colliders tagged "Obstacle" + renderers
//     Decorations     renderers, most with a collider
//
// Every collider is on physics layer 0, which ground rays, the camera and
// projectiles see by default. Surfaces are GroundSurfacePresets named after the
// track's surfaces (their tyre-mark material and tyre sound are the surface's
// name, for the feedback code to look up).
//
// Depends on content/track, engine/core, engine/physics, engine/render, kart
// (markers, surfaces) and drivers (BasicWaypoint). It adds no karts, camera or
// race logic.
#include <memory>
#include <string>
#include <vector>

#include "content/track/Track.h"
#include "content/track_scene/Level_Info.h"
#include "engine/core/Scene.h"
#include "kart/GroundSurface.h"

namespace Skidpan {
class BasicWaypoint;
}

namespace content::track {

// On the level root: the generated data, for questions such as "how far along
// the route is this point" and "is it on the road".
class TrackRoot : public engine::Component {
 public:
  std::shared_ptr<const TrackData> data;
  RoadLocation Locate(engine::Vector3 p) const { return data && data->line ? data->line->Locate(p) : RoadLocation{}; }
};

struct TrackSceneOptions {
  std::string rootName = "Level";
  bool visuals = true;  // renderers; off leaves physics and logic only
};

struct TrackObjects {
  engine::SceneObject* root = nullptr;
  Level_Info* info = nullptr;
  TrackRoot* track = nullptr;
  engine::SceneObject* route = nullptr;
  std::vector<Skidpan::BasicWaypoint*> waypoints;  // route order
  engine::SceneObject* checkpointHolder = nullptr;
  std::vector<engine::SceneObject*> checkpoints;   // route order
  engine::SceneObject* finish = nullptr;
  engine::SceneObject* playerSpawn = nullptr;
  engine::SceneObject* aiSpawns[3] = {nullptr, nullptr, nullptr};
  engine::SceneObject* road = nullptr;
  engine::SceneObject* verges = nullptr;
  engine::SceneObject* terrain = nullptr;
  std::vector<engine::SceneObject*> kerbs, walls, itemBoxes, boostPads, hazards, obstacles, decorations;
  // The preset of each surface by name (road, kerb, grass, ...).
  std::vector<std::pair<std::string, Skidpan::GroundSurfacePresetRef>> surfaces;
  Skidpan::GroundSurfacePresetRef Surface(std::string_view name) const;
};

// Builds the level under a new root object. Creation steps run at the scene's
// next flush, as for any other object.
TrackObjects BuildTrackScene(engine::Scene& scene, std::shared_ptr<const TrackData> data,
                             const TrackSceneOptions& options = {});

}  // namespace content::track
