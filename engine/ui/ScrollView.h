#pragma once
// A scroll view: a clipped window onto `content` (a child widget anchored at
// the top left) that pointers drag, flings carry on with inertia, the mouse
// wheel scrolls, and that stops hard at the content's ends. A press on a
// button inside that moves past the canvas's drag threshold becomes a drag.
// Positions run 0 (start: left or top) to 1 (end).
#include "engine/ui/Image.h"

namespace engine::ui {

class ScrollView : public Image {
 public:
  ScrollView() { color = Color::Clear(); }
  Ref<Widget> content;
  bool horizontal = true;
  bool vertical = false;
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed left after one second
  float wheelStep = 90.0f;          // canvas units per wheel step

  float HorizontalPosition() const;
  float VerticalPosition() const;
  void SetHorizontalPosition(float t);
  void SetVerticalPosition(float t);
  // Back to the start of the content, speed dropped.
  void ScrollToStart();
  Vector2 Velocity() const { return velocity_; }
  bool Dragging() const { return dragging_; }

  bool DragsContent() const override { return true; }
  bool ClipsChildren() const override { return true; }
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  void OnScrollWheel(float steps) override;
  void Reveal(const Rect& rect) override;
  void OnUiUpdate(float dt) override;

 private:
  Vector2 Range() const;  // how far the content can move (>= 0 each way)
  void MoveBy(Vector2 d);
  void Clamp();
  Vector2 velocity_;
  bool dragging_ = false;
};

}  // namespace engine::ui
