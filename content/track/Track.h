#pragma once
// Track generator: reads a track file (assets/levels/levelNN.json), checks it
// and turns it into plain data: road, kerb and wall meshes with collision
// meshes, the terrain height grid with painted layers, the waypoint chain,
// checkpoints, finish line, start grid and the placements of item boxes, boost
// pads, hazards, obstacles and decorations. Everything is deterministic: the
// same file gives the same data.
//
// The file format is described in assets/levels/README.md.
//
// Depends on engine/core (math, random) and nlohmann-json. It makes no scene
// objects and knows no physics or drawing: content/track_scene does that.
//
//   auto built = content::track::LoadTrack("assets/levels/level00.json");
//   if (!built.ok()) { log(JoinMessages(built.errors)); ... }
//   const TrackData& data = *built.data;
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/track/TrackData.h"
#include "content/track/TrackError.h"
#include "content/track/TrackFile.h"

namespace content::track {

struct TrackResult {
  std::optional<TrackData> data;  // set when errors is empty
  std::vector<TrackError> errors;
  bool ok() const { return data.has_value(); }
};

// Generates from a checked track file; shape problems the parser cannot see
// (turns tighter than the road, a road running into itself, a grid wider than
// the road) come back as errors naming the points involved.
// Without `terrainMesh` the terrain's and the road's drawn meshes are left empty
// (a run that draws nothing); every collider is made all the same.
TrackResult GenerateTrack(const TrackFile& track, bool terrainMesh = true);
// ParseTrackFile + GenerateTrack.
TrackResult GenerateTrack(std::string_view jsonText, std::string fileName);
// LoadTrackFile + GenerateTrack.
TrackResult LoadTrack(const std::filesystem::path& path);

// assets/levels/levelNN.json under `assetsRoot` (the folder holding levels/).
std::filesystem::path LevelPath(const std::filesystem::path& assetsRoot, int levelIndex);

}  // namespace content::track
