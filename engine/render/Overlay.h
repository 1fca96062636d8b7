#pragma once
// The 2D overlay: quads drawn over the 3D picture in screen pixels (origin top
// left, x right, y down), in the order they are given. A quad has a colour, an
// optional texture or render texture (the minimap camera's picture), rounded
// corners, a border and a rotation. Clip rectangles nest: each push intersects
// with the one below it.
//
// Two ways to draw:
//   - any time during a frame (OnFrame, a system's EndFrame before the renderer's):
//     renderer.GetOverlay().FillRect(...);
//   - as a layer the renderer calls after the 3D scene every frame, in the
//     order layers were added: renderer.AddOverlayLayer(&myLayer);
// Commands are drawn at the end of the renderer's EndFrame and then cleared.
// The widget toolkit builds on this; nothing here knows of widgets or fonts.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
  constexpr float Right() const { return x + w; }
  constexpr float Bottom() const { return y + h; }
  constexpr bool Empty() const { return w <= 0 || h <= 0; }
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  // The overlap of a and b (empty, w = h = 0, when they do not meet).
  static Rect Intersect(const Rect& a, const Rect& b);
  bool operator==(const Rect&) const = default;
};

struct OverlayQuad {
  Rect rect;                       // pixels
  Color color = Color::White();    // multiplies the texture; the top colour of a gradient
  Color bottomColor{};             // used when gradient is true
  bool gradient = false;           // vertical blend from color (top) to bottomColor
  TextureRef texture;              // optional picture
  RenderTextureRef renderTexture;  // optional camera picture (wins over texture)
  Rect uv{0, 0, 1, 1};             // part of the picture, 0..1, origin top left
  float cornerRadius = 0;          // pixels; clamped to half the shorter side
  float borderWidth = 0;           // pixels, drawn inside the rect
  Color borderColor = Color::Black();
  float rotationDeg = 0;  // clockwise on screen, about the rect's centre
};

class Overlay {
 public:
  struct Command {
    OverlayQuad quad;
    Rect clip;  // screen pixels; the whole screen when nothing was pushed
  };

  // The drawable's size in pixels this frame (high-DPI screens count real pixels).
  Vector2 Size() const { return size_; }

  void Draw(const OverlayQuad& quad);
  void FillRect(const Rect& r, Color color, float cornerRadius = 0);
  void DrawTexture(const TextureRef& texture, const Rect& r, Color tint = Color::White(),
                   Rect uv = {0, 0, 1, 1}, float cornerRadius = 0);
  void DrawRenderTexture(const RenderTextureRef& texture, const Rect& r, Color tint = Color::White(),
                         float cornerRadius = 0);

  // Clip rectangles (pixels). Pop without a push is ignored.
  void PushClip(const Rect& r);
  void PopClip();
  Rect CurrentClip() const;

  // For the renderer.
  const std::vector<Command>& Commands() const { return commands_; }
  void SetSize(Vector2 size) { size_ = size; }
  void Clear();

 private:
  Vector2 size_{1280, 720};
  std::vector<Command> commands_;
  std::vector<Rect> clips_;
};

// Something that draws on the overlay every frame after the 3D scene (the widgets).
class OverlayLayer {
 public:
  virtual ~OverlayLayer() = default;
  virtual void DrawOverlay(Overlay& overlay) = 0;
};

}  // namespace engine
