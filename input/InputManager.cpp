/*
 * Fills two sets of shared static values once a frame. The standard channel copies its source's
 * axes and buttons; the mobile channel starts from MobileInputTarget, which the on-screen setters
 * change between frames, and derives steering and acceleration from it. Since the values are
 * static, a second enabled InputManager would overwrite the first one's.
 */
#include "input/InputManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "input/ControlSource.h"
#include "input/RunTape.h"

namespace Skidpan {

void InputManager::OnFrame() {
  if (enableStandardInput) PollStandard(controls ? *controls : EngineControls(GetWorld()));
  if (enableMobileInput) RunMobile();
}

void InputManager::PollStandard(ControlSource& source) {
  accelInput = source.Axis(accelAxisName);
  brakeInput = source.Axis(brakeAxisName);
  steerInput = source.Axis(steerAxisName);
  driftButton = source.Button(driftButtonName);
  boostButton = source.Button(boostButtonName);
  boostButtonDown = source.ButtonDown(boostButtonName);
  // The Z key, or the "Item" button (the gamepad's Y; Z is bound to it too).
  itemButtonDown = source.KeyDown(122) || source.ButtonDown(itemButtonName);
  camRotInput = {source.Axis(cameraXAxisName), source.Axis(cameraYAxisName)};
  lookBackButton = source.Button(lookBackButtonName);
  // A recorded run keeps the restart; a replay restarts where the recording did.
  if (!restartButtonName.empty() &&
      ChangeRun(GetWorld(), RunEvent::Restart, source.ButtonDown(restartButtonName)))
    RestartLevel();
}

void InputManager::RunMobile() {
  MobileInput.brakeInput = MobileInputTarget.brakeInput;
  MobileInput.steerInput = MobileInputTarget.steerInput;
  if (MobileInput.steerInput != 0.0f) lastMobileSteer = MobileInput.steerInput;
  MobileInput.driftButton = MobileInputTarget.driftButton;
  // Any nonzero steering was just stored as lastMobileSteer, so this holds when steering is back
  // at 0 during a drift. With a last steer of -1 and mobileDriftHoldSteer 0.4, steering stays at
  // -0.4.
  if (MobileInput.driftButton && mobileDriftHoldSteer > 0.0f &&
      std::fabs(MobileInput.steerInput) < std::fabs(lastMobileSteer)) {
    MobileInput.steerInput = mobileDriftHoldSteer * lastMobileSteer;
  }
  MobileInput.boostButton = MobileInputTarget.boostButton;
  MobileInput.itemButtonDown = MobileInputTarget.itemButtonDown;

  float b = MobileInput.brakeInput;
  float s = MobileInput.steerInput;
  // The strongest request wins. Braking lowers the automatic ones but not the accelerator's own
  // value: mobileAutoAccel 1 with brake 0.25 gives 0.75. The steering used here includes the drift
  // hold.
  MobileInput.accelInput = std::max({MobileInputTarget.accelInput, mobileAutoAccel - b,
                                     std::fabs(s) * mobileSteerAccel - b,
                                     (MobileInput.driftButton ? mobileDriftAccel : 0.0f) - b,
                                     (MobileInput.boostButton ? mobileBoostAccel : 0.0f) - b});
}

void InputManager::RestartLevel() { RestartScene(*this); }

void InputManager::PressItemMobile() { StartRoutine(MobileItemPress()); }

engine::Routine InputManager::MobileItemPress() {
  // Raised in the target and lowered a frame later, so one press does not read as held.
  MobileInputTarget.itemButtonDown = true;
  co_await engine::NextFrame();
  MobileInputTarget.itemButtonDown = false;
}

}  // namespace Skidpan
