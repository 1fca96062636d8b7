#pragma once
// Where the test network puts its ads on a screen of a given size (pixels,
// origin top left). Sizes follow the usual phone formats, scaled with the
// screen's height against a 720-pixel reference so a banner is as tall on a
// phone as on a desktop window.
#include "engine/ads/AdService.h"
#include <algorithm>

#include "engine/render/Overlay.h"

namespace engine::ads {

struct TestAdLayout {
  static constexpr float kBannerWidth = 480, kBannerHeight = 60;  // at 720 pixels high
  static constexpr float kMRecWidth = 360, kMRecHeight = 300;
  static constexpr float kMargin = 0;  // ads sit flush with the screen edge, as the SDK places them

  static float Scale(Vector2 screen) { return screen.y > 0 ? screen.y / 720.0f : 1.0f; }
  // A w x h box (reference pixels) at one of the nine anchors.
  static Rect Anchored(Vector2 screen, AdPosition position, float w, float h);
  static Rect Banner(Vector2 screen, AdPosition position) { return Anchored(screen, position, kBannerWidth, kBannerHeight); }
  static Rect MRec(Vector2 screen, AdPosition position) { return Anchored(screen, position, kMRecWidth, kMRecHeight); }
  // A full-screen ad's close button: a square in the top right corner.
  static Rect CloseButton(Vector2 screen);
};

}  // namespace engine::ads
