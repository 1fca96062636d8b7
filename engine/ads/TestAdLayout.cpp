/*
 * Turns anchors and reference sizes into pixel boxes, shared by drawing and hit tests.
 */
#include "engine/ads/TestAdLayout.h"

namespace engine::ads {

Rect TestAdLayout::Anchored(Vector2 screen, AdPosition position, float w, float h) {
  float s = Scale(screen);
  // Capped after scaling: on a 400 x 900 screen a banner scales to 600 wide and is cut to 400.
  w = std::min(w * s, screen.x);
  h = std::min(h * s, screen.y);
  int i = int(position);
  // Column and row of each anchor: 0 left/top, 1 centre, 2 right/bottom.
  static constexpr int kCol[kAdPositionCount] = {0, 1, 2, 1, 0, 2, 0, 1, 2};
  static constexpr int kRow[kAdPositionCount] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
  // An out-of-range position falls back to bottom centre.
  int col = i >= 0 && i < kAdPositionCount ? kCol[i] : 1;
  int row = i >= 0 && i < kAdPositionCount ? kRow[i] : 2;
  float x = col == 0 ? 0 : col == 1 ? (screen.x - w) * 0.5f : screen.x - w;
  float y = row == 0 ? 0 : row == 1 ? (screen.y - h) * 0.5f : screen.y - h;
  return {x, y, w, h};
}

Rect TestAdLayout::CloseButton(Vector2 screen) {
  float s = Scale(screen);
  float size = 56 * s, margin = 20 * s;
  return {screen.x - size - margin, margin, size, size};
}

}  // namespace engine::ads
