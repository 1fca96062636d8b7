#include "UiTestWorld.h"

#include "engine/core/Log.h"

namespace engine::ui {
namespace {

std::string FontsDir() { return std::string(SKIDPAN_SOURCE_DIR) + "/assets/fonts"; }

TEST(Font, LoadsFromAssetsMeasuresAndBakes) {
  FontLibrary fonts(FontsDir());
  Font* regular = fonts.Get(FontStyle::Regular);
  Font* bold = fonts.Get(FontStyle::Bold);
  ASSERT_NE(regular, nullptr);
  ASSERT_NE(bold, nullptr);
  float small = regular->Measure("Skidpan", 24);
  float big = regular->Measure("Skidpan", 48);
  EXPECT_GT(small, 24.0f);
  EXPECT_NEAR(big / small, 2.0f, 0.15f);
  EXPECT_EQ(regular->Measure("ab\nabcd", 30), regular->Measure("abcd", 30));
  FontAtlas* atlas = regular->Atlas(32);
  ASSERT_NE(atlas, nullptr);
  EXPECT_GT(atlas->ascent, 0.0f);
  EXPECT_LT(atlas->descent, 0.0f);
  EXPECT_NE(atlas->Find('A'), nullptr);
  EXPECT_NE(atlas->Find(0xE9), nullptr);  // é
  EXPECT_EQ(atlas->Find(0x4E2D), atlas->Find('?'));  // outside the baked ranges
}

TEST(Font, AMissingFontSaysSoOnceAndTextIsSkipped) {
  int lines = 0;
  LogSink previous = SetLogSink([&](LogLevel, std::string_view area, std::string_view) { lines += area == "ui"; });
  FontLibrary fonts("/nonexistent/fonts");
  EXPECT_EQ(fonts.Get(FontStyle::Regular), nullptr);
  EXPECT_EQ(fonts.Get(FontStyle::Regular), nullptr);
  SetLogSink(previous);
  EXPECT_EQ(lines, 1);
}

TEST(Font, Utf8DecodesAndBadBytesBecomeQuestionMarks) {
  EXPECT_EQ(DecodeUtf8("A\xC3\xA9"), (std::vector<uint32_t>{'A', 0xE9}));
  EXPECT_EQ(DecodeUtf8("\xFF"), (std::vector<uint32_t>{'?'}));
}

struct Text : UiTestWorld {};

TEST_F(Text, LabelsDrawOneQuadPerVisibleGlyphAlignedInTheirBox) {
  Label& l = MakeLabel(Root(), "title", {Anchor::TopLeft, {100, 100}, {800, 100}}, "Go Go", 50);
  l.hAlign = HAlign::Left;
  SetScreen(1920, 1080);
  DrawList list;
  ui.Render(world, list);
  ASSERT_EQ(list.quads.size(), 4u);  // the space draws nothing
  EXPECT_NEAR(list.quads[0].rect.x, 100.0f, 6.0f);
  EXPECT_TRUE(list.quads[0].alphaTexture);
  l.hAlign = HAlign::Right;
  list.Clear();
  ui.Render(world, list);
  EXPECT_NEAR(list.quads.back().rect.Right(), 900.0f, 6.0f);
  // At 1280x720 the text shrinks with the canvas.
  SetScreen(1280, 720);
  DrawList small;
  ui.Render(world, small);
  EXPECT_NEAR(small.quads.back().rect.Right(), 600.0f, 6.0f);
}

// A window dragged through many sizes asks for an atlas at each text size in
// turn; only a few megabytes of spare ones are kept, the ones no text uses for
// a while are let go (their pixels and ids), and the size in use keeps its
// atlas and its picture.
TEST_F(Text, AtlasesOfSizesNoLongerDrawnAreLetGo) {
  MakeLabel(Root(), "title", {Anchor::TopLeft, {100, 100}, {800, 100}}, "Lap 1", 50);
  Font* font = ui.Fonts().Get(FontStyle::Regular);
  ASSERT_NE(font, nullptr);
  std::vector<TextureId> released;
  for (int i = 0; i < 40; ++i) {  // a drag: a new text size every frame
    SetScreen(1280.0f + 60.0f * float(i), 720.0f + 34.0f * float(i));
    DrawList list;
    ui.Render(world, list);
    for (TextureId id : ui.TakeReleasedTextures()) released.push_back(id);
  }
  EXPECT_LT(font->AtlasCount(), 10u) << "a drag through 40 sizes keeps only a few spare atlases";
  // Then it holds still, with a second text that blinks (shown every other frame).
  Label& blink = MakeLabel(Root(), "blink", {Anchor::TopLeft, {100, 300}, {800, 100}}, "Wrong way", 30);
  DrawList list;
  for (uint64_t i = 0; i <= UiSystem::kKeepFontFrames; ++i) {
    blink.Object().SetActive(i % 2 == 0);
    world.Flush();
    list.Clear();
    ui.Render(world, list);
    for (TextureId id : ui.TakeReleasedTextures()) released.push_back(id);
  }
  EXPECT_EQ(font->AtlasCount(), 2u) << "only the sizes still drawn keep their atlases (the blinking one too)";
  EXPECT_GE(released.size(), 39u);
  for (TextureId id : released) {
    ASSERT_NE(ui.Texture(id), nullptr);
    EXPECT_TRUE(ui.Texture(id)->rgba.empty()) << "picture " << id << " still holds its pixels";
  }
  ASSERT_FALSE(list.quads.empty());
  const UiSystem::TexturePixels* kept = ui.Texture(list.quads[0].texture);
  ASSERT_NE(kept, nullptr);
  EXPECT_FALSE(kept->rgba.empty()) << "the atlas in use lost its picture";
}

TEST_F(Text, ImagesDrawTheirFillAndCorners) {
  Image& meter = MakeImage(Root(), "meter", {Anchor::TopLeft, {0, 0}, {400, 40}}, Color::Green(), 10);
  meter.fillAmount = 0.25f;
  SetScreen(1920, 1080);
  DrawList list;
  ui.Render(world, list);
  ASSERT_EQ(list.quads.size(), 1u);
  EXPECT_EQ(list.quads[0].rect, (Rect{0, 0, 100, 40}));
  EXPECT_FLOAT_EQ(list.quads[0].uv.w, 0.25f);
  EXPECT_FLOAT_EQ(list.quads[0].radius, 10.0f);
  meter.fillAmount = 0;
  list.Clear();
  ui.Render(world, list);
  EXPECT_TRUE(list.quads.empty());
}

}  // namespace
}  // namespace engine::ui

namespace engine::ui {
namespace {

TEST_F(Text, PicturesAreKeptAsPixelsUntilDrawnAndImagesDrawThem) {
  uint8_t px[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  TextureId id = ui.AddTexture(2, 2, px, /*smooth=*/false);
  ASSERT_NE(id, 0u);
  const UiSystem::TexturePixels* t = ui.Texture(id);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->rgba[4], 0);
  EXPECT_EQ(t->rgba[5], 255);
  EXPECT_FALSE(t->smooth);
  EXPECT_EQ(ui.Texture(0), nullptr);
  EXPECT_EQ(ui.Texture(id + 100), nullptr);
  EXPECT_NE(ui.AddTexture(0, 0, nullptr), 0u);  // a bad size gives a 1x1 clear picture, not a failure

  Image& icon = MakeImage(Root(), "icon", {Anchor::TopLeft, {0, 0}, {64, 64}}, Color::White());
  icon.texture = id;
  SetScreen(1920, 1080);
  DrawList list;
  ui.Render(world, list);
  ASSERT_EQ(list.quads.size(), 1u);
  EXPECT_EQ(list.quads[0].texture, id);
}

}  // namespace
}  // namespace engine::ui
