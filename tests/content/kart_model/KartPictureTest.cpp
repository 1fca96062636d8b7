// The kart's picture for the garage's car row: it shows the kart (a fitted,
// solid shape in the model's own colours) and tells two looks apart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "content/kart_model/KartPicture.h"
#include "engine/render/Png.h"

namespace content {
namespace {

struct Coverage {
  int solid = 0, clear = 0;
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  int nearBody = 0;  // solid pixels of the body colour's hue (lit or shaded)
};

Coverage Measure(const engine::Bitmap& b, engine::Color body) {
  Coverage c;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const uint8_t* p = b.Pixel(x, y);
      if (p[3] == 0) {
        ++c.clear;
        continue;
      }
      if (p[3] < 250) continue;
      ++c.solid;
      c.minX = std::min(c.minX, x), c.maxX = std::max(c.maxX, x);
      c.minY = std::min(c.minY, y), c.maxY = std::max(c.maxY, y);
      // Same colour up to brightness: the channels in the body colour's proportions.
      const float r = p[0] / 255.0f, g = p[1] / 255.0f, bl = p[2] / 255.0f;
      const float k = (r * body.r + g * body.g + bl * body.b) / (body.r * body.r + body.g * body.g + body.b * body.b);
      if (k > 0.3f && std::fabs(r - k * body.r) + std::fabs(g - k * body.g) + std::fabs(bl - k * body.b) < 0.12f)
        ++c.nearBody;
    }
  return c;
}

TEST(KartPicture, ShowsTheWholeKartInItsColours) {
  KartModelColors green;
  green.body = engine::Color::Hex(0x2f9e44);
  for (const KartModelColors& colors : {KartModelColors{}, green}) {
    const engine::Bitmap b = DrawKartPicture(BuildKartModel(colors), 96);
    ASSERT_EQ(b.width, 96);
    ASSERT_EQ(b.height, 96);
    if (const char* dir = std::getenv("SKIDPAN_PICTURE_DIR")) {
      std::string error;
      WritePng(std::string(dir) + "/kart" + std::to_string(int(colors.body.g * 100)) + ".png", b, error);
    }
    const Coverage c = Measure(b, colors.body);
    const int all = b.width * b.height;
    // A solid shape on a clear ground, fitted to the picture with a small margin.
    EXPECT_GT(c.solid, all / 5);
    EXPECT_GT(c.clear, all / 5);
    EXPECT_LT(c.minX, 10);
    EXPECT_GT(c.maxX, 85);
    EXPECT_GT(c.minX, 0);
    EXPECT_LT(c.maxX, 95);
    // The bodywork's colour is a good share of what shows.
    EXPECT_GT(c.nearBody, c.solid / 8) << "body colour pixels " << c.nearBody << " of " << c.solid;
  }
}

TEST(KartPicture, TwoLooksGiveTwoPicturesAndAnEmptyModelNone) {
  KartModelColors blue;
  blue.body = engine::Color::Hex(0x2f6fd6);
  KartModelShape winged;
  winged.rearWing = true;
  const engine::Bitmap a = DrawKartPicture(BuildKartModel(), 64);
  EXPECT_NE(a.rgba, DrawKartPicture(BuildKartModel(blue), 64).rgba);
  EXPECT_NE(a.rgba, DrawKartPicture(BuildKartModel({}, winged), 64).rgba);
  EXPECT_EQ(a.rgba, DrawKartPicture(BuildKartModel(), 64).rgba);  // the same model, the same pixels
  const engine::Bitmap none = DrawKartPicture(KartModel{}, 5000);
  EXPECT_EQ(none.width, 1024);  // clamped
  for (size_t i = 3; i < none.rgba.size(); i += 4) ASSERT_EQ(none.rgba[i], 0);
}

}  // namespace
}  // namespace content
