#pragma once
// BackNavigation: the Back gesture of the menus. Escape, the gamepad's B
// (east) button and the phone's Back key each run the back operation of the
// topmost panel showing: a notice closes, a panel returns to the one before,
// and on the main menu Back opens the exit dialog. Nothing happens while a
// loading panel is showing.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class BackNavigation : public engine::Component {
 public:
  struct Entry {
    engine::Ref<engine::SceneObject> panel;
    std::function<void()> back;
  };
  // Later entries lie over earlier ones: the last entry whose panel shows wins.
  std::vector<Entry> entries;
  // While any of these shows, Back does nothing (a loading animation runs).
  std::vector<engine::Ref<engine::SceneObject>> busy;

  void Add(engine::SceneObject& panel, std::function<void()> back) { entries.push_back({&panel, std::move(back)}); }
  // Runs the topmost back operation; false when no panel of the list shows.
  bool GoBack();
  void OnFrame() override;
};
