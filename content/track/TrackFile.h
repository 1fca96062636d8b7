#pragma once
// The track description as read from a level file (assets/levels/levelNN.json),
// checked field by field. Positions along the track are "track positions": a
// control point index plus a fraction towards the next point (3.5 is half way
// from points[3] to points[4]); lateral offsets are metres, positive to the
// right of the driving direction. Defaults live here, next to each field.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/track/TrackError.h"

namespace content::track {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

enum class Side { Left, Right, Both };

struct ControlPoint {
  float x = 0, z = 0;  // metres
  float y = 0;         // height of the road centre, metres
  float width = 0;     // road width, metres (0 = the road's default width)
  float bank = 0;      // roll, degrees; positive lowers the right edge (for right turns)
};

// A stretch between two track positions, in driving order (wraps past the last point).
struct Span {
  float from = 0, to = 0;
  Side side = Side::Both;
  float height = 1.2f;  // walls only: metres above the road edge
};

struct Jump {
  float at = 0;            // track position of the lip
  float rampLength = 12;   // metres of kicker before the lip
  float height = 1.5f;     // metres the lip stands above the road
  float dropLength = 3;    // metres from the lip back down to the road
};

struct SurfaceDef {
  std::string name;
  float friction = 1;     // grip factor
  float speed = 1;        // top-speed factor
  bool alwaysSlide = false;
  Color color;            // main vertex colour
};

struct RoadDef {
  float width = 14;           // default road width, metres
  float sampleSpacing = 2;    // metres between cross sections
  float kerbWidth = 1.2f;     // metres
  float vergeWidth = 1.5f;    // sloped strip from the road edge down to the ground, metres
  Color color{0.30f, 0.31f, 0.34f, 1};
  Color colorAlt{0.27f, 0.28f, 0.31f, 1};
  Color lineColor{0.92f, 0.92f, 0.90f, 1};
  Color kerbColor{0.85f, 0.12f, 0.10f, 1};
  Color kerbColorAlt{0.95f, 0.95f, 0.95f, 1};
  Color wallColor{0.20f, 0.45f, 0.85f, 1};
  Color wallColorAlt{0.95f, 0.95f, 0.95f, 1};
  Color jumpColor{1.0f, 0.78f, 0.1f, 1};  // stripes on a kicker
};

struct TerrainDef {
  float margin = 80;        // metres of ground beyond the track's bounds
  float cellSize = 3;       // metres between height samples
  float shoulder = 3;       // metres beside the verge kept at road level
  float blend = 30;         // metres over which the ground eases to its natural shape
  float baseHeight = -0.5f; // natural ground level, metres
  float hillHeight = 3;     // amplitude of the rolling ground, metres
  float hillSize = 90;      // wavelength of the rolling ground, metres
  float rimHeight = 14;     // how far the ground rises towards the edge of the map, metres
  std::vector<std::string> layers{"grass", "dirt", "sand"};  // painted layers, by surface name
};

struct StartDef {
  float at = 0;             // track position of the start/finish line
  float firstRow = 8;       // metres from the line back to the first slot
  float slotGap = 6;        // metres between consecutive (staggered) slots
  float columnSpacing = 6;  // metres between the left and right column
  int playerSlot = 3;       // 0 = pole ... 3 = last
};

struct RouteDef {
  float waypointSpacing = 14;    // metres
  float waypointRadius = 0;      // metres; 0 = half the local road width
  float checkpointSpacing = 75;  // metres
};

struct ItemBoxRow {
  float at = 0;
  std::vector<float> offsets{-4, 0, 4};
  std::string item;    // kind every box of the row gives; empty: a random kind
  int ammo = 1;        // uses given with it
  float cooldown = 1;  // seconds a taken box stays away
};

struct BoostPadDef {
  float at = 0, offset = 0;
  float length = 6, width = 3;  // metres
  float amount = 1;             // boost reserve added
  float force = 6;              // forward velocity change, m/s
  bool continuous = false;
};

struct HazardDef {
  float at = 0, offset = 0;
  std::string kind = "oil";
  float radius = 1.5f;
  int spinCount = 1;
};

struct PropDef {  // obstacles and decorations
  float at = 0, offset = 0;
  std::string kind;
  float size = 1;  // scale, metres
};

struct ScatterDef {
  std::string kind;
  int count = 0;
  float minOffset = 14;  // metres from the road centre (at least clear of walls and verges)
  float maxOffset = 60;
  float minSize = 0.8f, maxSize = 1.4f;
};

struct TrackFile {
  std::string file;  // where it was read from, for messages
  std::string name;
  uint32_t seed = 1;
  RoadDef road;
  std::vector<ControlPoint> points;
  std::vector<Span> kerbs;
  std::vector<Span> walls;
  std::vector<Jump> jumps;
  std::vector<SurfaceDef> surfaces;  // road, kerb, verge, wall, grass, dirt, sand, plus any the file adds
  TerrainDef terrain;
  StartDef start;
  RouteDef route;
  std::vector<ItemBoxRow> itemBoxes;
  std::vector<BoostPadDef> boostPads;
  std::vector<HazardDef> hazards;
  std::vector<PropDef> obstacles;
  std::vector<PropDef> decorations;
  std::vector<ScatterDef> scatter;

  const SurfaceDef* FindSurface(std::string_view name) const;
};

struct TrackFileResult {
  std::optional<TrackFile> track;  // set when errors is empty
  std::vector<TrackError> errors;
  bool ok() const { return track.has_value(); }
};

// Parses and checks a track description; `fileName` only labels the messages.
TrackFileResult ParseTrackFile(std::string_view jsonText, std::string fileName);
// Reads and parses a file; a missing or unreadable file is an error too.
TrackFileResult LoadTrackFile(const std::filesystem::path& path);

// Kinds of props the scene builder knows how to draw (obstacles, decorations, scatter).
const std::vector<std::string>& PropKinds();
// Kinds of hazards.
const std::vector<std::string>& HazardKinds();

// The surfaces every track has, with their default grip, speed and colour.
std::vector<SurfaceDef> DefaultSurfaces();

}  // namespace content::track
