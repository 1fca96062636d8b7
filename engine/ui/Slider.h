#pragma once
// A slider: a value between minValue and maxValue (optionally whole numbers),
// shown by a fill image and a handle, changed by pressing and dragging along
// it or, with the focus, by left and right. Every value given is clamped to
// the range. With interactable off it is a plain meter (loading bars, stats).
#include "engine/core/Events.h"
#include "engine/ui/Image.h"

namespace engine::ui {

class Slider : public Widget {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  Ref<Image> fill;     // its anchors are set to the filled part
  Ref<Widget> handle;  // its anchors follow the value
  Event<float> onValueChanged;

  float Value() const { return value_; }
  // Clamps (and rounds for whole numbers); `notify` calls onValueChanged when it changed.
  void SetValue(float v, bool notify = true);
  float NormalizedValue() const;
  void SetNormalizedValue(float t);
  // Whole steps for whole numbers, else a tenth of the range.
  float Step() const;

  void OnCreate() override { Refresh(); }
  bool WantsPointer() const override { return true; }
  bool HandlesDrag() const override { return interactable; }
  bool Selectable() const override { return interactable; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerMove(const PointerEvent& e) override;
  bool OnNavigate(Vector2 dir) override;
  void OnUiUpdate(float) override { Refresh(); }

 private:
  void FromPointer(Vector2 p);
  void Refresh();
  float value_ = 0.0f;
};

}  // namespace engine::ui
