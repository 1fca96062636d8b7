/*
 * Cuts two rectangles down to their shared part; without an overlap, the width or height becomes
 * zero.
 */
#include "engine/ui/UiTypes.h"

#include <algorithm>

namespace engine::ui {

Rect Rect::Intersect(const Rect& o) const {
  float l = std::max(x, o.x), t = std::max(y, o.y);
  float r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
  return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
}

}  // namespace engine::ui
