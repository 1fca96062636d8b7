/*
 * Places widgets and prepares their quads for the draw list. Layout is plain arithmetic on its
 * arguments in canvas units; ScreenRect and DrawContext::Add multiply by the scale to reach
 * pixels. SetAnchor and Place only change fields, so the stored rectangle stays as it was until
 * the next layout.
 */
#include "engine/ui/Widget.h"

#include "engine/ui/Canvas.h"

namespace engine::ui {

void DrawContext::Add(DrawQuad q) const {
  if (!list) return;
  q.rect = q.rect.Scaled(scale);
  q.radius *= scale;
  q.color.a *= alpha;
  // The clip is in pixels already, so the test comes after scaling; quads with no visible part are
  // dropped.
  if (clipped) {
    q.clipped = true;
    q.clip = clip;
    if (q.rect.Intersect(clip).w <= 0.0f || q.rect.Intersect(clip).h <= 0.0f) return;
  }
  list->quads.push_back(q);
}

// With a parent of 200 by 100 at the origin, stretch anchors, a centred pivot, position zero and
// size -20, -20, the result is 180 by 80 at 10, 10.
Rect Widget::Layout(const Rect& parent, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 position, Vector2 size) {
  float boxX = parent.x + aMin.x * parent.w, boxY = parent.y + aMin.y * parent.h;
  float boxW = (aMax.x - aMin.x) * parent.w, boxH = (aMax.y - aMin.y) * parent.h;
  float w = boxW + size.x, h = boxH + size.y;
  float px = boxX + boxW * pivot.x + position.x;
  float py = boxY + boxH * pivot.y + position.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

// Each pivot matches the anchored corner, edge or centre, so position zero sets the widget flush
// there.
Widget& Widget::SetAnchor(Anchor a) {
  auto set = [&](Vector2 mn, Vector2 mx, Vector2 pv) {
    anchorMin = mn;
    anchorMax = mx;
    pivot = pv;
  };
  switch (a) {
    case Anchor::TopLeft: set({0, 0}, {0, 0}, {0, 0}); break;
    case Anchor::Top: set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}); break;
    case Anchor::TopRight: set({1, 0}, {1, 0}, {1, 0}); break;
    case Anchor::Left: set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}); break;
    case Anchor::Center: set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}); break;
    case Anchor::Right: set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}); break;
    case Anchor::BottomLeft: set({0, 1}, {0, 1}, {0, 1}); break;
    case Anchor::Bottom: set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}); break;
    case Anchor::BottomRight: set({1, 1}, {1, 1}, {1, 1}); break;
    case Anchor::Stretch: set({0, 0}, {1, 1}, {0.5f, 0.5f}); break;
    case Anchor::StretchTop: set({0, 0}, {1, 0}, {0.5f, 0}); break;
    case Anchor::StretchBottom: set({0, 1}, {1, 1}, {0.5f, 1}); break;
    case Anchor::StretchLeft: set({0, 0}, {0, 1}, {0, 0.5f}); break;
    case Anchor::StretchRight: set({1, 0}, {1, 1}, {1, 0.5f}); break;
  }
  return *this;
}

Widget& Widget::Place(Anchor a, Vector2 pos, Vector2 sz) {
  SetAnchor(a);
  position = pos;
  size = sz;
  return *this;
}

// Without a canvas there is no scale, so the rectangle comes back unscaled.
Rect Widget::ScreenRect() const { return canvas_ ? rect_.Scaled(canvas_->Scale()) : rect_; }

bool Widget::IsSelected() const { return canvas_ && canvas_->Selected() == this; }

}  // namespace engine::ui
