#pragma once
// On-screen touch controls that drive the input system's virtual controls, so
// the game reads them through the same named axes, buttons and keys as a
// keyboard or gamepad. Each holds its own finger, so several work at once.
//   TouchButton: holds a virtual button (and optionally a key, e.g. Z, and a
//     digital axis, e.g. a pedal on "Accel") while a finger is on it; onPress
//     and onRelease for scene bindings.
//   TouchSteering: a horizontal strip whose finger position gives -1..1 on an
//     axis (analog), back to 0 when released; its knob follows.
#include <string>

#include "engine/core/Events.h"
#include "engine/ui/Button.h"

namespace engine::ui {

class TouchButton : public Button {
 public:
  std::string buttonName;  // virtual button held while pressed (empty: none)
  int keyCode = 0;         // virtual key held while pressed (0: none)
  std::string axisName;    // digital virtual axis set to axisValue while pressed (empty: none)
  float axisValue = 1.0f;
  Event<> onPress;
  Event<> onRelease;

  bool IsHeld() const { return held_; }
  bool HandlesDrag() const override { return true; }
  bool Selectable() const override { return false; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerCancel() override;
  // Hidden or destroyed (a scene change) while held: let go, so no virtual
  // control stays pressed.
  void OnDeactivate() override { SetHeld(false); }
  void OnDestroy() override { SetHeld(false); }

 private:
  void SetHeld(bool h);
  bool held_ = false;
};

class TouchSteering : public Image {
 public:
  std::string axisName = "Horizontal";
  Ref<Widget> knob;
  Event<float> onValueChanged;
  float Value() const { return value_; }

  bool WantsPointer() const override { return true; }
  bool HandlesDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override { FromPointer(e.position); }
  void OnPointerMove(const PointerEvent& e) override { FromPointer(e.position); }
  void OnPointerUp(const PointerEvent&) override { SetValue(0.0f); }
  void OnPointerCancel() override { SetValue(0.0f); }
  void OnDeactivate() override { SetValue(0.0f); }
  void OnDestroy() override { SetValue(0.0f); }
  void OnUiUpdate(float) override;

 private:
  void FromPointer(Vector2 p);
  void SetValue(float v);
  float value_ = 0.0f;
};

}  // namespace engine::ui
