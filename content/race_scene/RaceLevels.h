#pragma once
// The race scene's levels: one switched-off root per level file with its
// Level_Info; BuildRaceLevel fills a root with the level's geometry when the
// race switches it on.
#include <filesystem>

#include "drivers/Level_Info.h"
#include "engine/core/Scene.h"

namespace Skidpan {
class ItemManager;
}

namespace content {

struct RaceLevelOptions {
  std::filesystem::path assetsDir;
  bool visuals = true;
  Skidpan::ItemManager* items = nullptr;  // gives the level's item boxes their items
};

// Loads and builds level `index` under `slot` (the level's root): the track
// with its route, checkpoints, finish line and props, and the start grid just
// past the finish line, so that three counted crossings are three whole laps.
// False (and an error line naming the file) when the level file is broken.
bool BuildRaceLevel(engine::Scene& scene, int index, Level_Info& slot, const RaceLevelOptions& options);

}  // namespace content
