#pragma once
// Road, kerb and wall geometry along the centre line.
#include <vector>

#include "content/track/CentreLine.h"
#include "content/track/TrackData.h"
#include "content/track/TrackFile.h"

namespace content::track {

// Per cross section: which sides have kerbs and walls (from the file's spans).
struct SideFlags {
  std::vector<bool> kerbLeft, kerbRight, wallLeft, wallRight;
  std::vector<float> wallHeightLeft, wallHeightRight;
};
SideFlags MarkSides(const TrackFile& track, const CentreLine& line);

// Metres from the centre to the outer edge of the kerb (or the road edge) on a side.
float KerbOuterOffset(const TrackFile& track, const RoadSample& s, bool kerb);
// Metres from the centre to the face of a wall on a side.
float WallOffset(const TrackFile& track, const RoadSample& s, bool kerb);

// The road surface (lines, lanes, start checkers, kicker stripes) and, apart,
// the verges that slope from the kerbs or road edges down to the ground.
// Without `drawn` only the colliders are made (a run that draws nothing).
void BuildRoad(const TrackFile& track, const CentreLine& line, const SideFlags& flags, MeshData& mesh,
               CollisionMesh& collider, MeshData& vergeMesh, CollisionMesh& vergeCollider, bool drawn = true);
std::vector<SideStrip> BuildKerbs(const TrackFile& track, const CentreLine& line, const SideFlags& flags);
std::vector<WallStrip> BuildWalls(const TrackFile& track, const CentreLine& line, const SideFlags& flags);

// Runs of set flags: [first, last] sample indices, wrapping; `closed` when all are set.
struct FlagRun {
  size_t first = 0, count = 0;
  bool closed = false;
};
std::vector<FlagRun> FindRuns(const std::vector<bool>& flags);

}  // namespace content::track
