#pragma once
// GameManager: runs the race scene ("GamePlay"). Set-up: the level and car from
// the saved progress, the karts on their spawn points, the route for the
// computer drivers, the checkpoints for the standings, camera, display and
// minimap on the player's kart, one of four environment variants. A 3.5 s start
// hold, the level-complete sequence (1 s wait, freeze, result panel, unlock),
// pause, resume, restart, next, home and level failed, and leaving the race
// through a loading bar.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drivers/BasicWaypoint.h"
#include "drivers/Level_Info.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "race/RaceFlow.h"

namespace Skidpan {
class KartCamera;
class UIControl;
}  // namespace Skidpan
class RaceManager;

// Which environment variant (0..3: level1..level4) a level index switches on.
int EnvironmentVariantOf(int levelIndex);
// The loading bar's value for a load progress of 0..1: progress x 112, truncated.
int LoadingBarValue(float progress);

class GameManager : public RaceFlow {
 public:
  static GameManager* instance;
  static int CarIndex;

  std::vector<engine::Ref<Level_Info>> levels;  // one per level, all switched off at first
  int currentLevel = 0;
  std::vector<engine::Ref<engine::SceneObject>> Ai;  // the computer karts, each with a drifting follower
  engine::Ref<engine::SceneObject> lvlCompleted;
  engine::Ref<engine::SceneObject> lvlFailed;
  engine::Ref<engine::SceneObject> pausePnl;
  engine::Ref<engine::ui::Slider> loadingBar;
  engine::Ref<engine::SceneObject> LoadingPnl;
  engine::Ref<Skidpan::KartCamera> kc;
  engine::Ref<Skidpan::UIControl> UI;
  engine::Ref<Skidpan::BasicWaypoint> waypoint;
  engine::Ref<RaceManager> rm;
  engine::Ref<engine::SceneObject> bg;
  std::vector<engine::Ref<engine::SceneObject>> PlayerAudio;  // one per car, same order as player
  engine::Ref<engine::SceneObject> canvas;
  engine::Ref<engine::SceneObject> level1, level2, level3, level4;
  // The minimap display: shown the map camera that follows the given car.
  std::function<void(engine::SceneObject& car)> minimaprenderer;
  // The Next button of the result panel; hidden on the last level.
  engine::Ref<engine::SceneObject> nextButton;
  // Called when a level is switched on, before anything is placed on it
  // (the scene builds the level's geometry here).
  std::function<void(int levelIndex, Level_Info& level)> buildLevel;
  // Where Home leads when the build has no "MainMenu" scene.
  std::string homeFallbackScene = "freedrive";
  // Hold the player's kart during the start hold too (no jump start).
  bool holdPlayerAtStart = true;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnAppPause(bool paused) override;
  void OnFrame() override;

  void Levelcompleted() override;
  void StartLevelCompletedWait() override;
  void StarAwarded() override;
  void LevelFailed();
  void pauseBtn();
  void Resume();
  void Restart();
  void NextButton();
  void HomeButton();
  void Starting();
  void SetEnvir();

  engine::Routine CarsWait();
  engine::Routine LevelCompletedWait();
  engine::Routine Wait(std::string scene);

  bool Paused() const { return paused_; }
  bool LevelCompleteShown() const { return completeShown_; }
  bool Leaving() const { return bool(load_); }
  // Set when the level-complete sequence has run its last step.
  std::function<void()> onLevelCompleteShown;

 private:
  void Pause();
  void GoOn();
  void EndPause();
  void SetDriversEnabled(bool on);
  void HoldPlayer(bool hold);
  bool holding_ = false;
  bool completeStarted_ = false;
  bool completeShown_ = false;
  bool paused_ = false;
  std::shared_ptr<const engine::SceneLoad> load_;
};
