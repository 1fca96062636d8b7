#pragma once
// A button: an image whose colour follows its state (normal, hovered or
// focused, pressed, disabled) and that clicks when a press is released over
// it, or when it has the focus and Submit is pressed. A disabled button still
// blocks pointers but does nothing.
#include "engine/core/Events.h"
#include "engine/ui/Image.h"

namespace engine::ui {

class Button : public Image {
 public:
  bool interactable = true;
  // Tints multiplied into the image colour; hovered or focused it is lightened towards white.
  Color normalTint = Color::White();
  float highlightLighten = 0.2f;  // 0..1
  Color pressedTint{0.72f, 0.72f, 0.72f, 1};
  Color disabledTint{0.55f, 0.55f, 0.55f, 0.6f};

  Event<> onClick;

  bool IsPressed() const { return pressedLook_; }
  // Clicks as a release inside would (scripted input, tests).
  void Click();

  Color DrawColor() const override;
  bool WantsPointer() const override { return true; }
  bool Selectable() const override { return interactable; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerMove(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerCancel() override;
  void OnSubmit() override;

 protected:
  virtual void OnClicked() { onClick.Invoke(); }

 private:
  bool down_ = false;
  bool pressedLook_ = false;
};

// A toggle: a button that switches `isOn`; `checkmark` (a child image) is
// shown while it is on.
class Toggle : public Button {
 public:
  Ref<Widget> checkmark;
  Event<bool> onValueChanged;
  bool IsOn() const { return isOn_; }
  // Sets the state; `notify` calls onValueChanged when it changed.
  void SetIsOn(bool on, bool notify = true);
  void OnCreate() override;

 protected:
  void OnClicked() override;

 private:
  bool isOn_ = false;
};

}  // namespace engine::ui
