#pragma once
// content/race_scene: the race scene "GamePlay". Every level of assets/levels
// is a switched-off sub-tree with its Level_Info; only the level being raced
// gets its geometry, when it is switched on, so the scene loads in the time of
// one level however many there are. The player's car (one per garage car), three
// computer karts with looks of their own, the chase camera, the minimap, the
// touch controls, the race display and the pause, result, failure and loading
// panels, laid out for 1280x720 up to 2400x1080.
//
// `skidpan --race LEVEL [--car N] [--autopilot]` starts here; a headless run
// with --report plays the race to the result panel and writes what happened.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/App.h"

namespace Skidpan {
struct InputRecording;
}

namespace content {

struct RaceResultLog;

struct GamePlayConfig {
  std::filesystem::path assetsDir;
  bool visuals = true;        // models, sound, effects, display (off in headless runs)
  bool screens = false;       // the display and panels even without visuals (scripted headless runs)
  bool autopilot = false;     // the player's kart drives itself with the computer karts' driver
  bool touchScreen = false;   // on-screen controls from the start
  bool itemBoxes = true;      // the item boxes hand out items (off with --no-items)
  std::shared_ptr<const Skidpan::InputRecording> replay;
  std::shared_ptr<Skidpan::InputRecording> record;
  std::shared_ptr<RaceResultLog> log;  // filled in when given (reports)
};

// The number of levels in assets/levels (level00.json, level01.json, ... without gaps).
int CountLevels(const std::filesystem::path& assetsDir);

// Registers the scene "GamePlay" in the world's build list.
void RegisterGamePlayScene(engine::World& world, const GamePlayConfig& config);

// The command-line entry "race" (--race LEVEL, --car N, --autopilot, ...).
void AddRaceScene(engine::SceneCatalog& catalog);

}  // namespace content
