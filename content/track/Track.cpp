/*
 * Checks a track's sampled centre line and then runs the builders that fill a TrackData. Parse
 * errors and shape errors both end the run before any geometry is made, so a result holds either
 * data or errors. The build order matters: side flags feed the road, kerbs, walls, terrain and
 * placements, waypoints feed the checkpoints, and the terrain must be finished before props are
 * set on it.
 */
#include "content/track/Track.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "content/track/CentreLine.h"
#include "content/track/RoadMesh.h"
#include "content/track/RouteGen.h"
#include "content/track/TerrainGen.h"

namespace content::track {

namespace {
constexpr int kMaxTerrainCells = 1024;

std::string Metres(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f m", static_cast<double>(v));
  return buf;
}

std::string PointName(const TrackFile& t, float position) {
  // A position counts control points with fractions, so it is rounded to the nearest one and
  // wrapped: on an 8-point loop 7.6 rounds to 8 and names points[0].
  size_t i = static_cast<size_t>(std::lround(position)) % t.points.size();
  return "points[" + std::to_string(i) + "]";
}

// Shape checks on the sampled line.
void CheckShape(const TrackFile& t, const CentreLine& line, std::vector<TrackError>& errors) {
  const auto& s = line.Samples();
  const size_t n = s.size();
  if (line.Length() / t.road.sampleSpacing > CentreLine::kMaxSamples) {
    errors.push_back({t.file, "points", "make a loop of " + Metres(line.Length()) + ", more than " +
                                            std::to_string(CentreLine::kMaxSamples) +
                                            " cross sections at road.sampleSpacing; shorten it or raise the spacing"});
    return;
  }
  // The terrain grid must stay a sensible size.
  {
    float minX = s[0].centre.x, maxX = minX, minZ = s[0].centre.z, maxZ = minZ;
    for (const RoadSample& r : s) {
      minX = std::min(minX, r.centre.x);
      maxX = std::max(maxX, r.centre.x);
      minZ = std::min(minZ, r.centre.z);
      maxZ = std::max(maxZ, r.centre.z);
    }
    // Follows the size BuildTerrain works out and must change with it. A track 3000 m across with
    // a 60 m margin and 3 m cells needs 3120 / 3 = 1040 cells, over the limit of 1024.
    float side = std::max(maxX - minX, maxZ - minZ) + 2 * t.terrain.margin;
    float cells = side / t.terrain.cellSize;
    if (cells > kMaxTerrainCells) {
      errors.push_back({t.file, "terrain.cellSize",
                        "gives a ground grid of " + std::to_string(static_cast<long>(cells)) + " cells a side for " +
                            Metres(side) + "; at most " + std::to_string(kMaxTerrainCells) +
                            ": raise terrain.cellSize, lower terrain.margin or make the track smaller"});
      return;
    }
  }
  if (line.Length() < 200) {
    errors.push_back({t.file, "points", "make a loop of only " + Metres(line.Length()) +
                                            "; a track needs at least 200 m, spread the points out"});
    return;
  }
  // The inner edge (and its kerb and verge) must not fold over itself.
  size_t reported = 0;
  for (size_t i = 0; i < n && reported < 3; ++i) {
    float r = line.TurnRadius(i);
    // A 10 m road with 1 m kerbs and 2 m verges needs 5 + 1 + 2 = 8 m; in a tighter turn the
    // verge's inner edge would pass the turn's centre.
    float need = s[i].width * 0.5f + t.road.kerbWidth + t.road.vergeWidth;
    if (r < need) {
      errors.push_back({t.file, PointName(t, s[i].position),
                        "the turn here has a radius of " + Metres(r) + ", tighter than the " + Metres(need) +
                            " from the centre to the verge's edge; move the points apart or narrow the road"});
      ++reported;
      // Skip the rest of this turn.
      while (i + 1 < n && line.TurnRadius(i + 1) < need) ++i;
    }
  }
  // Two stretches of road closer than their widths, away from each other along the loop.
  const float margin = 2 * (t.road.kerbWidth + t.road.vergeWidth);
  for (size_t i = 0; i < n; ++i) {
    bool crossed = false;
    size_t other = 0;
    float gap = 0, needed = 0;
    // The search radius covers `reach` for road widths averaging up to 40 m.
    line.ForEachNear(s[i].centre.x, s[i].centre.z, 40 + margin, [&](size_t j) {
      // Each pair is tested once, from its lower index, and the first hit silences the remaining
      // calls.
      if (crossed || j <= i) return;
      float along = std::abs(s[i].distance - s[j].distance);
      // Takes the shorter way round the loop: on 1000 m, distances 20 and 980 are 40 m apart, not
      // 960.
      along = std::min(along, line.Length() - along);
      float reach = (s[i].width + s[j].width) * 0.5f + margin;
      // Cross sections that follow each other closely are near by nature and must not count. With
      // 10 m roads, 1 m kerbs and 2 m verges, reach is 16, so pairs less than 42 m apart along the
      // loop are skipped.
      if (along < 2 * reach + 10) return;
      float dx = s[i].centre.x - s[j].centre.x, dz = s[i].centre.z - s[j].centre.z;
      float d = std::sqrt(dx * dx + dz * dz);
      // Stretches 5 m or more apart in height may cross, one over the other.
      if (d < reach && std::abs(s[i].centre.y - s[j].centre.y) < 5) {
        crossed = true;
        other = j;
        gap = d;
        needed = reach;
      }
    });
    if (crossed) {
      errors.push_back({t.file, PointName(t, s[i].position) + " and " + PointName(t, s[other].position),
                        "the road runs into itself here (centre lines " + Metres(gap) + " apart, " +
                            Metres(needed) + " needed); move the points apart"});
      return;
    }
  }
  // The grid's outer columns must stand on the road.
  RoadSample gs = line.At(-(t.start.firstRow + 3 * t.start.slotGap));
  if (t.start.columnSpacing * 0.5f + 1 > gs.width * 0.5f)
    errors.push_back({t.file, "start.columnSpacing",
                      Metres(t.start.columnSpacing) + " puts karts off the " + Metres(gs.width) +
                          " wide road; use at most " + Metres(gs.width - 2)});
  if (t.start.firstRow + 3 * t.start.slotGap > line.Length() * 0.5f)
    errors.push_back({t.file, "start.slotGap", "the grid is longer than half the loop; shorten it"});
}
}  // namespace

// Gives the first match, or null for an unknown name. The pointer refers into `surfaces` and lasts
// only as long as that vector is left unchanged.
const SurfaceDef* TrackData::FindSurface(std::string_view n) const {
  for (const SurfaceDef& s : surfaces)
    if (s.name == n) return &s;
  return nullptr;
}

TrackResult GenerateTrack(const TrackFile& file, bool terrainMesh) {
  TrackResult result;
  // Works on its own copy of the file. The line is built from that copy, and the result shares
  // ownership of both, so the caller's file may go away afterwards.
  auto source = std::make_shared<const TrackFile>(file);
  const TrackFile& t = *source;
  auto line = std::make_shared<const CentreLine>(t);
  CheckShape(t, *line, result.errors);
  if (!result.errors.empty()) return result;

  TrackData d;
  d.name = t.name;
  d.file = t.file;
  d.source = source;
  d.line = line;
  d.surfaces = t.surfaces;
  SideFlags flags = MarkSides(t, *line);
  BuildRoad(t, *line, flags, d.road, d.roadCollider, d.verges, d.vergeCollider, terrainMesh);
  d.kerbs = BuildKerbs(t, *line, flags);
  d.walls = BuildWalls(t, *line, flags);
  d.terrain = BuildTerrain(t, *line, flags, terrainMesh);
  d.waypoints = BuildWaypoints(t, *line);
  d.checkpoints = BuildCheckpoints(t, *line, d.waypoints);
  d.finish = BuildFinish(t, *line);
  d.grid = BuildStartGrid(t, *line);
  // `d` is passed both as the terrain to read and as the output. That works because
  // BuildPlacements only appends to the placement lists and leaves the terrain alone.
  BuildPlacements(t, *line, flags, d.terrain, d);
  result.data = std::move(d);
  return result;
}

// Parse errors are moved out unchanged and nothing is generated; otherwise the drawn meshes are
// made too, by the default argument.
TrackResult GenerateTrack(std::string_view jsonText, std::string fileName) {
  TrackFileResult parsed = ParseTrackFile(jsonText, std::move(fileName));
  if (!parsed.ok()) return TrackResult{std::nullopt, std::move(parsed.errors)};
  return GenerateTrack(*parsed.track);
}

TrackResult LoadTrack(const std::filesystem::path& path) {
  TrackFileResult parsed = LoadTrackFile(path);
  if (!parsed.ok()) return TrackResult{std::nullopt, std::move(parsed.errors)};
  return GenerateTrack(*parsed.track);
}

std::filesystem::path LevelPath(const std::filesystem::path& assetsRoot, int levelIndex) {
  char name[32];
  // Pads to two digits: 3 gives level03.json and 12 gives level12.json.
  std::snprintf(name, sizeof name, "level%02d.json", levelIndex);
  return assetsRoot / "levels" / name;
}

}  // namespace content::track
