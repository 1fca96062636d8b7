#pragma once
// Text on the canvas: a string drawn with the TrueType font inside the
// label's rectangle, aligned, in a colour; `fontSize` is in canvas units, so
// it scales with the window. Labels do not take pointers by default.
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Font.h"
#include "engine/ui/Widget.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class Label : public Widget {
 public:
  Label() { raycastTarget = false; }
  std::string text;
  float fontSize = 36.0f;
  Color color = Color::White();
  FontStyle style = FontStyle::Regular;
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  // A dark copy one unit down-right, for text over busy pictures.
  bool shadow = false;

  void SetText(std::string t) { text = std::move(t); }
  const std::string& Text() const { return text; }
  void Draw(const DrawContext& ctx) override;
  // Width of the text in canvas units at this size (0 without a font).
  float PreferredWidth(FontLibrary& fonts, float scale = 1.0f) const;
};

// A label that stands over a point in the 3D scene (a name over a kart): each
// frame it moves to where the canvas's camera shows `target` (plus
// `worldOffset`), its pivot on the point, and hides while the point is behind
// the camera, when the target is gone, or when the canvas has no camera.
class WorldLabel : public Label {
 public:
  Ref<SceneObject> target;
  Vector3 worldOffset{0, 1.5f, 0};
  bool useWorldPoint = false;  // stand over worldPoint instead of a target
  Vector3 worldPoint;
  bool OverrideRect(Rect& r) override;
  void Draw(const DrawContext& ctx) override;
  bool OnScreen() const { return onScreen_; }

 private:
  bool onScreen_ = false;
};

// Where a world point appears on a screen of `screen` pixels through a
// view-projection matrix (origin top left). False when it is behind the camera.
bool WorldToScreen(const Matrix4& viewProjection, Vector3 point, Vector2 screen, Vector2& out);

}  // namespace engine::ui
