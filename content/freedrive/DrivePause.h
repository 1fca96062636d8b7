#pragma once
// Pausing and leaving the free drive: P or the gamepad's Start pauses and goes
// on, Escape leaves (there is no menu to go back to yet), and the phone's home
// button or another app taking over pauses. Paused is the world's time scale
// at 0, so there is no second flag to disagree with it; a drive starts
// running, after a restart too. In a recorded run each change goes on the
// run's tape; a replay makes the recorded ones.
#include "engine/core/Component.h"

namespace content {

class DrivePause : public engine::Component {
 public:
  bool Paused() const;
  void SetPaused(bool paused);

  void OnCreate() override;
  void OnAppPause(bool paused) override;
  void OnFrame() override;
};

}  // namespace content
