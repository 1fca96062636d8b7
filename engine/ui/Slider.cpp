/*
 * Every change of the value ends in SetValue, which limits it, stores it, moves the fill and
 * handle anchors and only then calls listeners. A press or drag is first turned into a fraction of
 * the width, and a sideways move adds a step. Refresh also runs on each ui update, so edited
 * limits show without a new value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Slider::SetValue(float v, bool notify) {
  if (!std::isfinite(v)) v = minValue;
  // The limits may run backwards, say 10 to 0, but clamp needs the lower one first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
  bool changed = v != value_;
  value_ = v;
  Refresh();
  if (changed && notify) onValueChanged.Invoke(v);
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

float Slider::Step() const { return wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f; }

void Slider::Refresh() {
  float t = NormalizedValue();
  if (Image* f = fill.Get()) {
    f->anchorMin = {0, 0};
    f->anchorMax = {t, 1};
  }
  if (Widget* h = handle.Get()) {
    h->anchorMin = {t, 0.5f};
    h->anchorMax = {t, 0.5f};
  }
}

void Slider::FromPointer(Vector2 p) {
  const Rect& r = GetRect();
  if (r.w <= 0.0f) return;
  SetNormalizedValue((p.x - r.x) / r.w);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  if (interactable) FromPointer(e.position);
}

void Slider::OnPointerMove(const PointerEvent& e) {
  if (interactable) FromPointer(e.position);
}

bool Slider::OnNavigate(Vector2 dir) {
  // Up, down and exact diagonals are left to the caller.
  if (!interactable || std::fabs(dir.x) <= std::fabs(dir.y)) return false;
  SetValue(value_ + (dir.x > 0 ? Step() : -Step()));
  return true;
}

}  // namespace engine::ui
