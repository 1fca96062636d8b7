#pragma once
// RaceStartingCountDown: "3", "2", "1" a second each, "Go!" for half a second,
// then hides its display. Game time: it stands still while the game is paused.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"

class RaceStartingCountDown : public engine::Component {
 public:
  int countdownLength = 3;
  engine::Ref<engine::ui::Label> countdownText;
  engine::Ref<engine::SceneObject> Text;  // the countdown display

  void OnStart() override;
  engine::Routine Countdown();
};
