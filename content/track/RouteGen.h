#pragma once
// The route along the track (waypoints, checkpoints, finish line), the start
// grid and the placements of item boxes, boost pads, hazards and props.
#include "content/track/CentreLine.h"
#include "content/track/RoadMesh.h"
#include "content/track/TrackData.h"
#include "content/track/TrackFile.h"

namespace content::track {

// Height above the road surface at which karts are placed and waypoints sit, metres.
inline constexpr float kRideHeight = 0.5f;

std::vector<Waypoint> BuildWaypoints(const TrackFile& track, const CentreLine& line);
// Checkpoints sit on waypoints, evenly spaced, the first one at the start line.
std::vector<TriggerBox> BuildCheckpoints(const TrackFile& track, const CentreLine& line,
                                         const std::vector<Waypoint>& waypoints);
TriggerBox BuildFinish(const TrackFile& track, const CentreLine& line);
StartGrid BuildStartGrid(const TrackFile& track, const CentreLine& line);

// Boxes, pads, hazards, obstacles and decorations (scatter included); the
// terrain gives the ground height off the road.
void BuildPlacements(const TrackFile& track, const CentreLine& line, const SideFlags& flags,
                     const TerrainData& terrain, TrackData& out);

}  // namespace content::track
