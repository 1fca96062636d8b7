/*
 * Tracks a press from pointer down to release and turns it into a click, for a plain button or a
 * toggle. Pointer release, Submit and Click() all end in OnClicked, which Toggle overrides to flip
 * its state before onClick runs.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"

namespace engine::ui {

Color Button::DrawColor() const {
  if (!interactable) return color * disabledTint;
  if (pressedLook_) return color * pressedTint;
  if (IsHovered() || IsSelected()) return Color::Lerp(color, Color::White().WithAlpha(color.a), highlightLighten);
  return color * normalTint;
}

void Button::Click() {
  if (interactable) OnClicked();
}

void Button::OnPointerDown(const PointerEvent&) {
  if (!interactable) return;
  down_ = true;
  pressedLook_ = true;
}

void Button::OnPointerMove(const PointerEvent& e) {
  // Sliding off lifts the pressed look but keeps down_, so coming back and releasing still clicks.
  if (down_) pressedLook_ = e.inside;
}

void Button::OnPointerUp(const PointerEvent& e) {
  bool click = down_ && e.inside && interactable;
  down_ = false;
  pressedLook_ = false;
  if (click) OnClicked();
}

void Button::OnPointerCancel() {
  down_ = false;
  pressedLook_ = false;
}

void Button::OnSubmit() { Click(); }

void Toggle::OnCreate() {
  if (Widget* c = checkmark.Get()) c->Object().SetActive(isOn_);
}

void Toggle::SetIsOn(bool on, bool notify) {
  bool changed = on != isOn_;
  isOn_ = on;
  // Applied even when the state is unchanged; the event is not.
  if (Widget* c = checkmark.Get()) c->Object().SetActive(on);
  if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::OnClicked() {
  SetIsOn(!isOn_);
  onClick.Invoke();
}

}  // namespace engine::ui
