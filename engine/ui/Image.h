#pragma once
// A coloured rectangle, optionally textured, with rounded corners and a fill
// amount (meters): fillAmount 0..1 shows that part of it from `fillOrigin`.
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class FillOrigin { Left, Right, Top, Bottom };

class Image : public Widget {
 public:
  Color color = Color::White();
  TextureId texture = 0;
  Rect uv{0, 0, 1, 1};
  float cornerRadius = 0.0f;  // canvas units
  float fillAmount = 1.0f;    // 0..1
  FillOrigin fillOrigin = FillOrigin::Left;

  // The colour drawn (buttons tint it by their state).
  virtual Color DrawColor() const { return color; }
  void Draw(const DrawContext& ctx) override;
};

}  // namespace engine::ui
