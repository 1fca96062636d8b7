#pragma once
// race/: the race rules. Distance, laps, finish and results, respawn after an
// obstacle or a fall, the standings, the start countdown and the race display.
// Depends on: kart, drivers (waypoints, the player's wrong-way flag), items
// (the held item, for the display), engine core, physics, storage and ui.
// Does not: set up the scene, freeze the game or show panels; it hands the
// result to the level play manager through RaceFlow, which game/ implements.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"

// What the race rules need of the level play manager (GameManager in game/):
// the result panel's stars and score, the lap banner, the player's car list and
// the level-complete sequence. The running one is `running`.
class RaceFlow : public engine::Component {
 public:
  static RaceFlow* running;

  std::vector<engine::Ref<engine::SceneObject>> player;  // one car object per garage car
  std::vector<engine::Ref<engine::SceneObject>> stars;   // the result panel's three stars
  engine::Ref<engine::ui::Label> LevelCompletedscore;    // result panel score
  engine::Ref<engine::SceneObject> Lapcompleted;         // lap banner
  engine::Ref<engine::ui::Label> LapCompletedText;       // lap banner text

  float raceStartTime = 3.5f;  // s since the scene loaded when the karts were let go
  int finishedKarts = 0;       // karts over the line for the last time so far (places in finishing order)

  // One star of the player's result was awarded (plays the star sound).
  virtual void StarAwarded() {}

  // The finish component's entry: starts the level-complete sequence.
  virtual void Levelcompleted() = 0;
  // Starts the level-complete sequence (at most once per race scene).
  virtual void StartLevelCompletedWait() = 0;

  void OnDestroy() override {
    if (running == this) running = nullptr;
  }
};
