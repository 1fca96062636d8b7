#include "content/freedrive/DrivePause.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "input/RunTape.h"

namespace content {

using Skidpan::ChangeRun;
using Skidpan::RunEvent;

bool DrivePause::Paused() const { return GetWorld().time.timeScale <= 0.0f; }

void DrivePause::SetPaused(bool paused) { GetWorld().time.timeScale = paused ? 0.0f : 1.0f; }

void DrivePause::OnCreate() { SetPaused(false); }

void DrivePause::OnAppPause(bool paused) {
  // Between frames: the tape puts it in the frame to come, where a replay's frame step makes it.
  if (paused && !Paused() && !Skidpan::IsReplaying(GetWorld()) && ChangeRun(GetWorld(), RunEvent::Pause, true))
    SetPaused(true);
}

void DrivePause::OnFrame() {
  engine::World& world = GetWorld();
  engine::InputSystem* input = world.GetSystem<engine::InputSystem>();
  const bool toggle = input && (input->GetKeyDown('p') || input->GamepadButtonDown(engine::GamepadButton::Start));
  const bool leave = input && input->GetKeyDown(engine::key::Escape);
  // Both asked from the state at the frame's start, so a replay can make a
  // pause and a resume that fell in one frame.
  const bool paused = Paused();
  if (ChangeRun(world, RunEvent::Pause, toggle && !paused)) SetPaused(true);
  if (ChangeRun(world, RunEvent::Resume, toggle && paused)) SetPaused(false);
  if (ChangeRun(world, RunEvent::Leave, leave)) world.RequestQuit();
}

}  // namespace content
