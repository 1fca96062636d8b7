/*
 * Rasterises four icons from inside/outside tests on the unit square and hands them to the widget
 * system as textures. MakeIcons supplies one predicate per icon, Draw samples it over the pixel
 * grid, and InPolygon answers for the icons that are plain outlines.
 */
#include "content/menu_scene/Icons.h"

#include <cmath>
#include <functional>
#include <vector>

namespace content::menu {
namespace {

using Shape = std::function<bool(float x, float y)>;  // x, y in 0..1, y down

// White pixels with the shape's coverage as alpha, 4x4 samples a pixel.
engine::ui::TextureId Draw(engine::ui::UiSystem& ui, int size, const Shape& inside) {
  // Everything starts at 255 and only alpha is rewritten, so half-covered edge pixels stay pure
  // white and tint cleanly.
  std::vector<uint8_t> px(size_t(size) * size * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          hits += inside((x + (sx + 0.5f) / 4) / size, (y + (sy + 0.5f) / 4) / size);
      // 16 hits give 255 and 8 give 127; the product is taken before the division to keep the
      // steps.
      px[(size_t(y) * size + x) * 4 + 3] = uint8_t(hits * 255 / 16);
    }
  return ui.AddTexture(size, size, px.data());
}

// Point in polygon by crossings.
bool InPolygon(const std::vector<engine::Vector2>& poly, float x, float y) {
  bool in = false;
  // j starts at the last point, so the closing edge is tested too; an empty polygon never enters
  // the loop.
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const auto& a = poly[i];
    const auto& b = poly[j];
    // Comparing with > on both ends counts a shared corner once and skips level edges, so the
    // division never meets zero.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

std::vector<engine::Vector2> StarPolygon() {
  std::vector<engine::Vector2> p;
  for (int i = 0; i < 10; ++i) {
    float r = (i % 2 == 0) ? 0.48f : 0.2f;
    float a = float(M_PI) * (-0.5f + i * 0.2f);
    // Even points lie on the outer radius, odd ones on the inner, 36 degrees apart; i = 0 lands at
    // (0.5, 0.05), the top tip, as y runs down.
    p.push_back({0.5f + r * std::cos(a), 0.53f + r * std::sin(a)});
  }
  return p;
}

}  // namespace

Icons MakeIcons(engine::ui::UiSystem* ui) {
  Icons icons;
  if (!ui) return icons;
  auto star = StarPolygon();
  icons.star = Draw(*ui, 96, [star](float x, float y) { return InPolygon(star, x, y); });
  icons.lock = Draw(*ui, 96, [](float x, float y) {
    bool body = x > 0.18f && x < 0.82f && y > 0.44f && y < 0.92f;
    float dx = x - 0.5f, dy = y - 0.44f;
    float r = std::sqrt(dx * dx + dy * dy);
    bool shackle = y < 0.46f && r > 0.17f && r < 0.27f;
    // The legs sit 0.22 either side of the middle, the mid radius of the 0.17..0.27 ring, so they
    // carry it down into the body.
    bool sides = (std::fabs(x - 0.28f) < 0.05f || std::fabs(x - 0.72f) < 0.05f) && y >= 0.4f && y < 0.5f;
    float kx = x - 0.5f, ky = y - 0.63f;
    bool keyhole = (kx * kx + ky * ky < 0.006f) || (std::fabs(kx) < 0.03f && y > 0.63f && y < 0.8f);
    return (body && !keyhole) || shackle || sides;
  });
  std::vector<engine::Vector2> arrow{{0.3f, 0.12f}, {0.78f, 0.5f}, {0.3f, 0.88f}};
  icons.arrowRight = Draw(*ui, 96, [arrow](float x, float y) { return InPolygon(arrow, x, y); });
  icons.flag = Draw(*ui, 64, [](float x, float y) {
    bool pole = x > 0.1f && x < 0.18f && y > 0.05f && y < 0.95f;
    bool cloth = x >= 0.18f && x < 0.9f && y > 0.08f && y < 0.55f;
    // Cells with an even sum are filled: x = 0.35, y = 0.1 is cell (1, 0), so it stays clear.
    int cx = int((x - 0.18f) / 0.12f), cy = int((y - 0.08f) / 0.117f);
    return pole || (cloth && ((cx + cy) % 2 == 0));
  });
  return icons;
}

}  // namespace content::menu
