/*
 * Tests the list of draw commands an overlay collects, and the textures those commands refer to.
 * Clips form a stack in which each push narrows the current clip, and a command keeps the clip in
 * force when it was added. Shapes that cannot show never enter the list. The rest stay in call
 * order until the list is cleared.
 */
#include <gtest/gtest.h>

#include "engine/render/Overlay.h"

using namespace engine;

TEST(RenderRect, Intersect) {
  struct Case {
    // Rectangles that do not meet give zero size at the larger left and top, as in (20, 20, 0, 0),
    // not a negative size.
    Rect a, b, expected;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
      {{0, 0, 10, 10}, {2, 2, 3, 3}, {2, 2, 3, 3}},
      {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}},
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 0}},  // touching edges share nothing
  };
  for (auto& c : cases) EXPECT_EQ(Rect::Intersect(c.a, c.b), c.expected);
}

TEST(RenderOverlay, ClipsNestAndPopBack) {
  Overlay o;
  o.SetSize({800, 600});
  EXPECT_EQ(o.CurrentClip(), Rect(0, 0, 800, 600));
  o.PushClip({100, 100, 400, 400});
  o.PushClip({300, 0, 400, 200});
  // Across, 100 to 500 meets 300 to 700 and leaves 300 to 500; down, 100 to 500 meets 0 to 200 and
  // leaves 100 to 200.
  EXPECT_EQ(o.CurrentClip(), Rect(300, 100, 200, 100));
  o.FillRect({0, 0, 50, 50}, Color::Red());
  ASSERT_EQ(o.Commands().size(), 1u);
  EXPECT_EQ(o.Commands()[0].clip, Rect(300, 100, 200, 100));
  o.PopClip();
  EXPECT_EQ(o.CurrentClip(), Rect(100, 100, 400, 400));
  o.PopClip();
  o.PopClip();  // one too many: ignored
  EXPECT_EQ(o.CurrentClip(), Rect(0, 0, 800, 600));
}

TEST(RenderOverlay, NothingVisibleIsDropped) {
  Overlay o;
  o.FillRect({0, 0, 0, 10}, Color::Red());  // no width
  o.PushClip({900, 900, 10, 10});           // outside the screen
  // The fill ends at 100 and the clip starts no earlier than 900, so no part of it is left.
  o.FillRect({0, 0, 100, 100}, Color::Red());
  EXPECT_TRUE(o.Commands().empty());
}

TEST(RenderOverlay, QuadsKeepTheirPicturesAndOrder) {
  Overlay o;
  auto tex = CreateTexture(2, 2, nullptr);
  auto rt = CreateRenderTexture(64, 64);
  o.DrawTexture(tex, {0, 0, 10, 10}, Color::White(), {0.5f, 0, 0.5f, 1}, 3);
  o.DrawRenderTexture(rt, {10, 0, 10, 10});
  ASSERT_EQ(o.Commands().size(), 2u);
  EXPECT_EQ(o.Commands()[0].quad.texture, tex);
  EXPECT_EQ(o.Commands()[0].quad.uv, Rect(0.5f, 0, 0.5f, 1));
  EXPECT_EQ(o.Commands()[0].quad.cornerRadius, 3);
  EXPECT_EQ(o.Commands()[1].quad.renderTexture, rt);
  o.Clear();
  EXPECT_TRUE(o.Commands().empty());
}

TEST(RenderTextureData, UpdateWritesOnlyInside) {
  auto t = CreateTexture(2, 2, nullptr);
  uint32_t v = t->Version();
  const uint8_t px[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The eight bytes are two pixels for columns 1 and 2 of row 1, but the texture ends at column 1.
  // The neighbour at column 0 must stay zero, so the surplus may not wrap round.
  t->Update(1, 1, 2, 1, px);  // second pixel falls outside
  EXPECT_GT(t->Version(), v);
  EXPECT_EQ(t->Pixels().Pixel(1, 1)[0], 1);
  EXPECT_EQ(t->Pixels().Pixel(0, 1)[0], 0);
  // Sizes below 1 are raised to 1, so a texture has at least one pixel.
  auto tiny = CreateTexture(0, -3, nullptr);
  EXPECT_EQ(tiny->Width(), 1);
  EXPECT_EQ(tiny->Height(), 1);
}
