#pragma once
// The ground around the track: a height grid that lies just under the road and
// its verges, eases out into rolling ground and rises towards the map's rim,
// painted with the file's terrain layers (layer 0 the open ground, layer 1
// the road side, further layers in patches).
#include "content/track/CentreLine.h"
#include "content/track/RoadMesh.h"
#include "content/track/TrackData.h"
#include "content/track/TrackFile.h"

namespace content::track {

// How far below the road surface the ground lies under the road, metres.
inline constexpr float kGroundSink = 0.5f;

TerrainData BuildTerrain(const TrackFile& track, const CentreLine& line, const SideFlags& flags, bool mesh = true);

// Smooth value noise in about -1..1, the same for the same seed everywhere.
float ValueNoise(uint32_t seed, float x, float z);

}  // namespace content::track
