#pragma once
// Everything the generator makes from a track file, as plain data: meshes,
// collision meshes, the terrain grid, the route (waypoints, checkpoints, finish),
// the start grid and the placements of boxes, pads, hazards and props.
// Scene objects are made from it by content/track_scene.
#include <memory>
#include <string>
#include <vector>

#include "content/track/CentreLine.h"
#include "content/track/MeshData.h"
#include "content/track/TrackFile.h"
#include "engine/core/Math.h"

namespace content::track {

// A kerb or wall along one side of the road between two distances.
struct SideStrip {
  Side side = Side::Left;     // Left or Right
  float from = 0, to = 0;     // distances from the start line; to < from wraps past the line
  bool closed = false;        // runs all the way round
  MeshData mesh;
  CollisionMesh collider;
};

struct WallStrip : SideStrip {
  float height = 1.2f;
  // Foot of the face that looks at the road, one per cross section, with the
  // face's normal there (horizontal, pointing at the road).
  std::vector<engine::Vector3> facePoints;
  std::vector<engine::Vector3> faceNormals;
};

// Square height grid around the track with painted layers. Vertex (ix, iz)
// sits at origin + (ix * cellSize, height, iz * cellSize); resX == resZ.
struct TerrainData {
  engine::Vector3 origin;  // x, z of the grid's first corner (y is 0)
  float cellSize = 3;
  int resX = 0, resZ = 0;   // vertex counts (equal)
  float MinHeight() const;
  float MaxHeight() const;
  std::vector<float> heights;  // resX * resZ, row by row along z: heights[iz * resX + ix]
  std::vector<std::string> layers;  // surface names, one per painted layer
  std::vector<float> weights;       // resX * resZ * layers, weights of one vertex together, summing to 1
  MeshData mesh;

  engine::Vector3 Size() const { return {cellSize * static_cast<float>(resX - 1), 0, cellSize * static_cast<float>(resZ - 1)}; }
  float Height(int ix, int iz) const { return heights[static_cast<size_t>(iz) * static_cast<size_t>(resX) + static_cast<size_t>(ix)]; }
  float Weight(int ix, int iz, int layer) const {
    return weights[(static_cast<size_t>(iz) * static_cast<size_t>(resX) + static_cast<size_t>(ix)) * layers.size() +
                   static_cast<size_t>(layer)];
  }
  // Bilinear height at a world x, z (clamped to the grid).
  float HeightAt(float x, float z) const;
  // The highest of the four grid heights around x, z: an upper bound of any
  // triangulation of the cell.
  float CellMaxAt(float x, float z) const;
  // Index of the layer with the largest weight at the vertex nearest x, z.
  int DominantLayerAt(float x, float z) const;
};

struct Waypoint {
  engine::Vector3 position;  // above the road centre by the kart's ride height
  float radius = 7;          // arrival radius, metres
  float distance = 0;        // metres from the start line
};

// A trigger box across the road. The object sits at `position` on the road
// (so a kart put back there stands on the road); the box is `center` above it.
struct TriggerBox {
  engine::Vector3 position;
  engine::Quaternion rotation;  // yaw only, facing along the route
  engine::Vector3 size;         // across, up, along
  engine::Vector3 center;       // local offset of the box
  int waypointIndex = -1;       // the waypoint it carries (checkpoints only)
  float distance = 0;
};

struct Pose {
  engine::Vector3 position;
  engine::Quaternion rotation;
};

struct StartGrid {
  Pose player;
  Pose ai[3];
  Pose slots[4];  // in grid order: 0 = pole
};

// A box, pad, hazard, obstacle or decoration.
struct Placement {
  std::string kind;           // "itemBox", "boostPad", "oil", "tree", "rock", ...
  engine::Vector3 position;   // on the ground or road surface
  engine::Quaternion rotation;
  engine::Vector3 size{1, 1, 1};
  float distance = 0;         // along the route, metres
  float offset = 0;           // right of the centre line, metres (scatter: signed distance)
  // Boost pads.
  float amount = 0, force = 0;
  bool continuous = false;
  // Hazards.
  int spinCount = 1;
  // Item boxes.
  std::string item;
  int ammo = 1;
  float cooldown = 1;
};

struct TrackData {
  std::string name;
  std::string file;
  std::shared_ptr<const TrackFile> source;
  std::shared_ptr<const CentreLine> line;  // built from *source

  MeshData road;                 // road, lines, start checkers, kicker stripes
  CollisionMesh roadCollider;
  MeshData verges;               // the slopes from kerbs and road edges down to the ground
  CollisionMesh vergeCollider;
  std::vector<SideStrip> kerbs;
  std::vector<WallStrip> walls;
  TerrainData terrain;

  std::vector<Waypoint> waypoints;    // in route order; the last leads back to the first
  std::vector<TriggerBox> checkpoints;  // in route order
  TriggerBox finish;
  StartGrid grid;

  std::vector<Placement> itemBoxes;
  std::vector<Placement> boostPads;
  std::vector<Placement> hazards;
  std::vector<Placement> obstacles;
  std::vector<Placement> decorations;

  std::vector<SurfaceDef> surfaces;
  const SurfaceDef* FindSurface(std::string_view n) const;

  float Length() const { return line ? line->Length() : 0; }
};

}  // namespace content::track
