/*
 * Carries controls to the kart in two stages: a source fills the shared targets, then the base
 * frame step passes them to the kart's setters. The player and mobile sources refill the targets
 * each frame, while the action callbacks write them when called. Item presses skip the targets and
 * go out at once as an event.
 */
#include "input/KartInput.h"

#include "engine/core/SceneObject.h"
#include "engine/input/ActionMap.h"
#include "input/InputManager.h"
#include "kart/Kart.h"

namespace Skidpan {

void KartInput::OnCreate() {
  theKart = GetComponent<Kart>();
}

void KartInput::OnFrame() {
  Kart* kart = theKart.Get();
  if (!kart) return;
  kart->SetAccel(targetAccel);
  kart->SetBrake(targetBrake);
  kart->SetSteer(targetSteer);
  kart->SetDrift(drifting);
  kart->SetBoost(boosting);
}

void KartInput::PressItem() {
  itemPressEvent.Invoke();
}

void KartInputPlayer::OnFrame() {
  targetAccel = InputManager::accelInput;
  targetBrake = InputManager::brakeInput;
  targetSteer = InputManager::steerInput;
  drifting = InputManager::driftButton;
  boosting = InputManager::boostButton;
  // Raised before the base step, so listeners run before this frame's controls reach the kart.
  if (InputManager::itemButtonDown) PressItem();
  KartInput::OnFrame();
}

void KartInput::TakeMobileInput() {
  const MobileInputStruct& m = InputManager::MobileInput;
  targetAccel = m.accelInput;
  targetBrake = m.brakeInput;
  targetSteer = m.steerInput;
  drifting = m.driftButton;
  boosting = m.boostButton;
  if (m.itemButtonDown) PressItem();
}

void KartInputMobile::OnFrame() {
  TakeMobileInput();
  KartInput::OnFrame();
}

// This source has no frame step of its own: a value stays in its target and the inherited step
// applies it each frame until the next callback.
void KartInputSystem::OnAccel(const engine::ActionContext& c) { targetAccel = c.ReadValue(); }
void KartInputSystem::OnBrake(const engine::ActionContext& c) { targetBrake = c.ReadValue(); }
void KartInputSystem::OnSteer(const engine::ActionContext& c) { targetSteer = c.ReadValue(); }
void KartInputSystem::OnDrift(const engine::ActionContext& c) { drifting = c.ReadButton(); }
void KartInputSystem::OnBoost(const engine::ActionContext& c) { boosting = c.ReadButton(); }

void KartInputSystem::OnItemPress(const engine::ActionContext& c) {
  if (c.control && c.isButton && c.pressedThisFrame) PressItem();
}

}  // namespace Skidpan
