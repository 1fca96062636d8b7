/*
 * Turns finger presses into virtual controls of the input system. Both widgets remember their last
 * state and act only when it changes, so repeated calls send nothing twice. Up, cancel, deactivate
 * and destroy all lead to the same release, and scene events fire after the input system is set.
 */
#include "engine/ui/TouchControls.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace engine::ui {

void TouchButton::SetHeld(bool h) {
  if (h == held_) return;
  held_ = h;
  if (InputSystem* in = FindInput(GetWorld())) {
    if (!buttonName.empty()) in->SetVirtualButton(buttonName, h);
    if (keyCode) in->SetVirtualKey(keyCode, h);
    if (!axisName.empty()) in->SetVirtualAxis(axisName, h ? axisValue : 0.0f, /*digital=*/true);
  }
  if (h)
    onPress.Invoke();
  else
    onRelease.Invoke();
}

void TouchButton::OnPointerDown(const PointerEvent& e) {
  Button::OnPointerDown(e);
  if (interactable) SetHeld(true);
}

void TouchButton::OnPointerUp(const PointerEvent& e) {
  // Not tied to interactable, so a button switched off mid-press still lets go.
  SetHeld(false);
  Button::OnPointerUp(e);
}

void TouchButton::OnPointerCancel() {
  SetHeld(false);
  Button::OnPointerCancel();
}

void TouchSteering::FromPointer(Vector2 p) {
  const Rect& r = GetRect();
  if (r.w <= 0.0f) return;
  // On a strip 200 wide centred at 200, a finger at 250 gives 0.5.
  SetValue(std::clamp((p.x - r.Center().x) / (r.w * 0.5f), -1.0f, 1.0f));
}

void TouchSteering::SetValue(float v) {
  if (v == value_) return;
  value_ = v;
  if (InputSystem* in = FindInput(GetWorld())) in->SetVirtualAxis(axisName, v, /*digital=*/false);
  onValueChanged.Invoke(v);
}

void TouchSteering::OnUiUpdate(float) {
  if (Widget* k = knob.Get()) {
    float t = 0.5f + 0.5f * value_;
    k->anchorMin = {t, 0.5f};
    k->anchorMax = {t, 0.5f};
  }
}

}  // namespace engine::ui
