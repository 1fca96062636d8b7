/*
 * Records quads for the renderer to draw later. The drawing helpers fill an OverlayQuad and end in
 * Draw, which stores it with a copy of the clip in force, so later pushes and pops leave recorded
 * quads alone.
 */
#include "engine/render/Overlay.h"

#include <algorithm>

namespace engine {

Rect Rect::Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
  // Rectangles that only touch count as apart: x ranges 0..10 and 10..15 give x0 = x1 = 10, an
  // empty result.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

void Overlay::Draw(const OverlayQuad& quad) {
  Rect clip = CurrentClip();
  if (clip.Empty() || quad.rect.Empty()) return;
  commands_.push_back({quad, clip});
}

void Overlay::FillRect(const Rect& r, Color color, float cornerRadius) {
  OverlayQuad q;
  q.rect = r;
  q.color = color;
  q.cornerRadius = cornerRadius;
  Draw(q);
}

void Overlay::DrawTexture(const TextureRef& texture, const Rect& r, Color tint, Rect uv, float cornerRadius) {
  OverlayQuad q;
  q.rect = r;
  q.color = tint;
  q.texture = texture;
  q.uv = uv;
  q.cornerRadius = cornerRadius;
  Draw(q);
}

void Overlay::DrawRenderTexture(const RenderTextureRef& texture, const Rect& r, Color tint,
                                float cornerRadius) {
  OverlayQuad q;
  q.rect = r;
  q.color = tint;
  q.renderTexture = texture;
  q.cornerRadius = cornerRadius;
  Draw(q);
}

// Pushed even when the overlap is empty, so pops stay matched; Draw then drops quads until the
// pop.
void Overlay::PushClip(const Rect& r) { clips_.push_back(Rect::Intersect(CurrentClip(), r)); }

void Overlay::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

Rect Overlay::CurrentClip() const { return clips_.empty() ? Rect{0, 0, size_.x, size_.y} : clips_.back(); }

void Overlay::Clear() {
  commands_.clear();
  clips_.clear();
}

}  // namespace engine
