/*
 * Draws text at the window's real pixel size, and places world labels by projecting a point to the
 * screen and then into canvas units. A world label's rectangle override must run before its draw,
 * because it decides whether the label shows.
 */
#include "engine/ui/Label.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void Label::Draw(const DrawContext& ctx) {
  if (text.empty() || !ctx.fonts || color.a <= 0.0f) return;
  Font* font = ctx.fonts->Get(style);
  if (!font) return;
  // Baking at the scaled size avoids stretching glyphs: 36 units at scale 0.5 uses an 18-pixel
  // atlas.
  int px = int(std::lround(fontSize * ctx.scale));
  FontAtlas* atlas = font->Atlas(px);
  if (!atlas) return;
  TextureId tex = ctx.fonts->TextureFor(*atlas);
  Rect box = GetRect().Scaled(ctx.scale);
  auto emit = [&](Color c, Vector2 offset) {
    LayoutText(*atlas, text, {box.x + offset.x, box.y + offset.y, box.w, box.h}, hAlign, vAlign,
               [&](const Rect& r, const Rect& uv) {
                 DrawQuad q;
                 q.rect = r.Scaled(1.0f / ctx.scale);  // Add() scales back to pixels
                 q.color = c;
                 q.texture = tex;
                 q.uv = uv;
                 q.alphaTexture = true;
                 ctx.Add(q);
               });
  };
  if (shadow) {
    // The shadow offset grows with the text, 2 pixels at 36, and is at least 1 so it stays
    // visible.
    float d = std::fmax(1.0f, std::round(fontSize * ctx.scale / 18.0f));
    emit(Color{0, 0, 0, 0.6f * color.a}, {d, d});
  }
  emit(color, {0, 0});
}

float Label::PreferredWidth(FontLibrary& fonts, float scale) const {
  Font* f = fonts.Get(style);
  if (!f) return 0.0f;
  // Measured at the rounded pixel size that drawing uses, then converted back; scale must not be
  // zero.
  return f->Measure(text, int(std::lround(fontSize * scale))) / scale;
}

bool WorldToScreen(const Matrix4& vp, Vector3 p, Vector2 screen, Vector2& out) {
  const float* m = vp.m;
  float cx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  float cy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  float cw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // Rejecting w near or below zero also protects the division that follows.
  if (cw <= 1e-5f) return false;
  float nx = cx / cw, ny = cy / cw;
  // Clip y points up and screen y down, hence the flip: ny = 0.5 on 1080 pixels gives 270.
  out = {(nx * 0.5f + 0.5f) * screen.x, (1.0f - (ny * 0.5f + 0.5f)) * screen.y};
  return true;
}

bool WorldLabel::OverrideRect(Rect& r) {
  Canvas* c = GetCanvas();
  // Cleared first, so every early return below leaves the label hidden.
  onScreen_ = false;
  if (!c || !c->HasCamera()) return false;
  Vector3 p;
  if (useWorldPoint)
    p = worldPoint + worldOffset;
  else if (SceneObject* t = target.Get())
    p = t->GetTransform().Position() + worldOffset;
  else
    return false;
  Vector2 s;
  if (!WorldToScreen(c->ViewProjection(), p, c->ScreenSize(), s)) return false;
  Vector2 u = c->ScreenToCanvas(s);
  // The pivot sits on the point.
  r.x = u.x - r.w * pivot.x;
  r.y = u.y - r.h * pivot.y;
  onScreen_ = true;
  return true;
}

void WorldLabel::Draw(const DrawContext& ctx) {
  if (onScreen_) Label::Draw(ctx);
}

}  // namespace engine::ui
