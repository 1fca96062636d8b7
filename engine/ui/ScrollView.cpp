/*
 * Scrolls by moving the content's position between minus the range and zero. Drags, wheel steps,
 * reveals and flings pass through one move that honours the enabled axes and then clamps. The drag
 * handlers also record a speed, which the per-frame update spends once the drag ends.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

Vector2 ScrollView::Range() const {
  Widget* c = content.Get();
  if (!c) return {};
  const Rect& v = GetRect();
  const Rect& r = c->GetRect();
  // Content smaller than the view gives 0, meaning it cannot scroll that way.
  return {std::max(0.0f, r.w - v.w), std::max(0.0f, r.h - v.h)};
}

float ScrollView::HorizontalPosition() const {
  Widget* c = content.Get();
  Vector2 range = Range();
  return c && range.x > 0 ? std::clamp(-c->position.x / range.x, 0.0f, 1.0f) : 0.0f;
}

float ScrollView::VerticalPosition() const {
  Widget* c = content.Get();
  Vector2 range = Range();
  return c && range.y > 0 ? std::clamp(-c->position.y / range.y, 0.0f, 1.0f) : 0.0f;
}

void ScrollView::SetHorizontalPosition(float t) {
  if (Widget* c = content.Get()) {
    // Content 1000 wide in a 400 view has range 600, so t = 0.5 puts it at -300.
    c->position.x = -std::clamp(t, 0.0f, 1.0f) * Range().x;
    velocity_.x = 0;
  }
}

void ScrollView::SetVerticalPosition(float t) {
  if (Widget* c = content.Get()) {
    c->position.y = -std::clamp(t, 0.0f, 1.0f) * Range().y;
    velocity_.y = 0;
  }
}

void ScrollView::ScrollToStart() {
  if (Widget* c = content.Get()) c->position = {};
  velocity_ = {};
}

void ScrollView::Clamp() {
  Widget* c = content.Get();
  if (!c) return;
  Vector2 range = Range();
  float x = std::clamp(c->position.x, -range.x, 0.0f);
  float y = std::clamp(c->position.y, -range.y, 0.0f);
  // Hitting an end kills the speed on that axis only, so a fling can go on along the other.
  if (x != c->position.x) velocity_.x = 0;
  if (y != c->position.y) velocity_.y = 0;
  c->position = {x, y};
}

void ScrollView::MoveBy(Vector2 d) {
  Widget* c = content.Get();
  if (!c) return;
  if (horizontal) c->position.x += d.x;
  if (vertical) c->position.y += d.y;
  Clamp();
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
  dragging_ = true;
  velocity_ = {};
}

void ScrollView::OnDrag(const PointerEvent& e) {
  MoveBy(e.delta);
  if (e.dt > 0.0f) {
    Vector2 v{horizontal ? e.delta.x / e.dt : 0.0f, vertical ? e.delta.y / e.dt : 0.0f};
    // Weighted towards the newest sample to smooth jitter: from rest, two samples of 500 give 400,
    // then 480.
    velocity_ = velocity_ * 0.2f + v * 0.8f;
  }
}

void ScrollView::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollView::OnScrollWheel(float steps) {
  velocity_ = {};
  // Wheel up moves towards the start.
  MoveBy(vertical ? Vector2{0, steps * wheelStep} : Vector2{steps * wheelStep, 0});
}

void ScrollView::Reveal(const Rect& r) {
  const Rect& v = GetRect();
  Vector2 d;
  // Moves the least distance that brings the rectangle in. One overhanging both sides is aligned
  // at its start.
  if (r.x < v.x) d.x = v.x - r.x;
  else if (r.Right() > v.Right()) d.x = v.Right() - r.Right();
  if (r.y < v.y) d.y = v.y - r.y;
  else if (r.Bottom() > v.Bottom()) d.y = v.Bottom() - r.Bottom();
  velocity_ = {};
  MoveBy(d);
}

void ScrollView::OnUiUpdate(float dt) {
  // While a finger holds the content, the speed is kept for the release but not applied.
  if (dragging_ || !(dt > 0.0f)) return;
  if (!inertia) {
    velocity_ = {};
    return;
  }
  if (velocity_ == Vector2{}) return;
  MoveBy(velocity_ * dt);
  // Raising the rate to dt makes the slowdown independent of frame rate: 0.135 keeps about 0.967
  // per frame at 60 Hz.
  velocity_ = velocity_ * std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
  // Exponential decay never reaches zero, so below one unit per second it is stopped.
  if (velocity_.Length() < 1.0f) velocity_ = {};
}

}  // namespace engine::ui
