/*
 * Finds, describes and loads levels by their zero-based index, with the file path and the
 * environment both derived from that number. Each call reads the file afresh and keeps nothing
 * between calls.
 */
#include "content/levels/Levels.h"

#include "content/environment/Environment.h"
#include "content/track/CentreLine.h"
#include "engine/assets/AssetFile.h"

namespace content::levels {

int CountLevels(const std::filesystem::path& assetsRoot) {
  int n = 0;
  while (n < kMaxLevels && engine::AssetExists(track::LevelPath(assetsRoot, n).string())) ++n;
  return n;
}

LevelSummary DescribeLevel(const std::filesystem::path& assetsRoot, int level) {
  LevelSummary s;
  // Index 0 reads "Level 1"; the track's own name replaces this once the file loads.
  s.name = "Level " + std::to_string(level + 1);
  s.environment = environment::EnvironmentOfLevel(level);
  s.environmentName = environment::EnvironmentName(s.environment);
  track::TrackFileResult file = track::LoadTrackFile(track::LevelPath(assetsRoot, level));
  if (!file.ok()) {
    s.error = track::JoinMessages(file.errors);
    return s;
  }
  s.ok = true;
  s.name = file.track->name;
  s.length = track::CentreLine(*file.track).Length();
  return s;
}

track::TrackResult LoadLevel(const std::filesystem::path& assetsRoot, int level, bool terrainMesh) {
  track::TrackFileResult file = track::LoadTrackFile(track::LevelPath(assetsRoot, level));
  if (!file.ok()) {
    track::TrackResult failed;
    failed.errors = std::move(file.errors);
    return failed;
  }
  // Styling changes the track definition in place, so it has to come before GenerateTrack reads
  // it.
  environment::StyleTrack(environment::GetEnvironment(environment::EnvironmentOfLevel(level)), *file.track);
  return track::GenerateTrack(*file.track, terrainMesh);
}

}  // namespace content::levels
