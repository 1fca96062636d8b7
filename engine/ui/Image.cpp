/*
 * Draws one quad, cutting its rectangle and texture coordinates by the same share so a partly
 * filled picture is cropped, not squeezed.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine::ui {

void Image::Draw(const DrawContext& ctx) {
  float f = std::clamp(fillAmount, 0.0f, 1.0f);
  Color c = DrawColor();
  if (f <= 0.0f || c.a <= 0.0f) return;
  Rect r = GetRect();
  Rect t = uv;
  switch (fillOrigin) {
    case FillOrigin::Left:
      r.w *= f;
      t.w *= f;
      break;
    case FillOrigin::Right:
      // The origin moves before the width shrinks: 200 wide at 0.25 shifts by 150 and keeps 50.
      r.x += r.w * (1 - f);
      r.w *= f;
      t.x += t.w * (1 - f);
      t.w *= f;
      break;
    case FillOrigin::Top:
      r.h *= f;
      t.h *= f;
      break;
    case FillOrigin::Bottom:
      r.y += r.h * (1 - f);
      r.h *= f;
      t.y += t.h * (1 - f);
      t.h *= f;
      break;
  }
  DrawQuad q;
  q.rect = r;
  q.color = c;
  // Measured after the cut, so corners never exceed half the visible part.
  q.radius = std::min(cornerRadius, 0.5f * std::min(r.w, r.h));
  q.texture = texture;
  q.uv = t;
  ctx.Add(q);
}

}  // namespace engine::ui
