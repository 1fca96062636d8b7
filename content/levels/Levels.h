#pragma once
// content/levels: the game's levels as a list: how many there are, their
// names, and each one loaded as a track in its environment variant's colours
// and props (assets/levels/levelNN.json, level00 first).
#include <filesystem>
#include <string>

#include "content/track/Track.h"

namespace content::levels {

// The game ships this many levels; CountLevels says how many files are there.
constexpr int kLevelCount = 12;
// At most this many level files are looked for.
constexpr int kMaxLevels = 64;

// Level files present from level00 on, without gaps.
int CountLevels(const std::filesystem::path& assetsRoot);

struct LevelSummary {
  bool ok = false;
  std::string name;    // the track's name, or "Level N" when the file is broken
  std::string error;   // what was wrong with the file (empty when ok)
  float length = 0;    // metres of one lap
  int environment = 0; // its environment variant
  std::string environmentName;
};

// Reads the level's file (not the whole track) for the level list.
LevelSummary DescribeLevel(const std::filesystem::path& assetsRoot, int level);

// Reads level `level`, puts its environment variant on it and generates the track
// (without the terrain's and the road's drawn meshes when `terrainMesh` is false).
track::TrackResult LoadLevel(const std::filesystem::path& assetsRoot, int level, bool terrainMesh = true);

}  // namespace content::levels
