#pragma once
// Rectangles and the draw list the widgets fill, and the engine's colour type.
// Rectangles are in canvas units or screen pixels as each use says; origin top
// left, y down.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"  // header only; no link to the renderer

namespace engine::ui {

using engine::Color;

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
  float Right() const { return x + w; }
  float Bottom() const { return y + h; }
  Vector2 Min() const { return {x, y}; }
  Vector2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  Vector2 Size() const { return {w, h}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  Rect Scaled(float s) const { return {x * s, y * s, w * s, h * s}; }
  Rect Intersect(const Rect& o) const;
  bool operator==(const Rect&) const = default;
};

// A texture the renderer made for the widgets; 0 is "none".
using TextureId = uint32_t;

// One coloured, optionally textured and rounded rectangle in screen pixels.
struct DrawQuad {
  Rect rect;
  Color color;
  float radius = 0.0f;       // corner radius, pixels
  TextureId texture = 0;
  Rect uv{0, 0, 1, 1};
  bool alphaTexture = false; // the texture's alpha is coverage (text glyphs)
  bool clipped = false;
  Rect clip;                 // pixels; only when clipped
};

struct DrawList {
  std::vector<DrawQuad> quads;
  void Clear() { quads.clear(); }
};

}  // namespace engine::ui
