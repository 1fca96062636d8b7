/*
 * Turns the test network's state into overlay quads on each DrawOverlay call. BeginFrame joins the
 * renderer's overlay; DrawOverlay then hands the screen size to the network and draws either the
 * full-screen ad or the medium rectangle and banner. Boxes come from TestAdLayout, which the
 * network also uses for hit tests, so both must keep using it for visible and clickable areas to
 * agree. Lengths are reference pixels multiplied by the scale s.
 */
#include "engine/ads/TestAdDrawing.h"

#include <cmath>
#include <cstdio>

#include "engine/ads/TestAdLayout.h"

namespace engine::ads {

namespace {
constexpr Color kTagColor = Color::Hex(0xFFD23F);
constexpr Color kInk = Color::Hex(0x1B1F3B);
constexpr Color kPaper = Color::White();

const char* FullScreenTitle(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::AppOpen: return "App-open";
    default: return "";
  }
}
}  // namespace

TestAdDrawing::TestAdDrawing(TestAdNetwork& network, std::string fontsDir)
    : network_(network), fonts_(std::move(fontsDir)) {
  // An id is the texture's index plus one, so the first atlas gets 1 and 0 can mean no texture.
  // Entries must keep their place, since Text finds them by id.
  fonts_.SetTextureMaker([this](int w, int h, const uint8_t* rgba) -> ui::TextureId {
    textures_.push_back(CreateTexture(w, h, rgba));
    return ui::TextureId(textures_.size());
  });
}

TestAdDrawing::~TestAdDrawing() {
  // The renderer was given a raw pointer to this object, so the layer has to leave before the
  // object goes.
  if (renderer_) renderer_->RemoveOverlayLayer(this);
}

void TestAdDrawing::BeginFrame(World& world) {
  // Looks for a renderer each frame until one exists, then stops, so the layer is added only once.
  if (renderer_) return;
  renderer_ = world.GetSystem<Renderer>();
  if (renderer_) renderer_->AddOverlayLayer(this);
}

void TestAdDrawing::Text(Overlay& o, std::string_view text, const Rect& box, int px, ui::HAlign h, Color color,
                         bool bold) {
  ui::Font* font = fonts_.Get(bold ? ui::FontStyle::Bold : ui::FontStyle::Regular);
  if (!font) return;
  ui::FontAtlas* atlas = font->Atlas(px);
  if (!atlas) return;
  ui::TextureId id = fonts_.TextureFor(*atlas);
  // With two textures the valid ids are 1 and 2, stored at 0 and 1. Like a missing font or atlas,
  // an unknown id just leaves the text out.
  if (id == 0 || id > textures_.size()) return;
  const TextureRef& tex = textures_[id - 1];
  ui::LayoutText(*atlas, text, ui::Rect{box.x, box.y, box.w, box.h}, h, ui::VAlign::Middle,
                 [&](const ui::Rect& r, const ui::Rect& uv) {
                   o.DrawTexture(tex, Rect{r.x, r.y, r.w, r.h}, color, Rect{uv.x, uv.y, uv.w, uv.h});
                 });
}

// The yellow "Test ad" tag every ad carries in its top left corner.
void TestAdDrawing::Tag(Overlay& o, float x, float y, float s) {
  Rect tag{x, y, 74 * s, 22 * s};
  o.FillRect(tag, kTagColor, 4 * s);
  Text(o, "Test ad", tag, int(std::lround(14 * s)), ui::HAlign::Center, kInk, true);
}

void TestAdDrawing::DrawBanner(Overlay& o, const Rect& r, float s) {
  OverlayQuad q;
  q.rect = r;
  q.gradient = true;
  q.color = Color::Hex(0x3A7BD5);
  q.bottomColor = Color::Hex(0x2B4C9B);
  q.borderWidth = 2 * s;
  q.borderColor = kTagColor;
  o.Draw(q);
  Tag(o, r.x + 6 * s, r.y + (r.h - 22 * s) * 0.5f, s);
  const auto& slot = network_.GetSlot(AdFormat::Banner);
  std::string line = "Banner  ·  " + std::string(AdPositionName(slot.position));
  // The tag ends at 6 + 74 = 80, so text from 90 clears it by 10; width less 96 leaves 6 on the
  // right.
  Text(o, line, Rect{r.x + 90 * s, r.y, r.w - 96 * s, r.h}, int(std::lround(20 * s)), ui::HAlign::Left, kPaper, true);
}

void TestAdDrawing::DrawMRec(Overlay& o, const Rect& r, float s) {
  OverlayQuad q;
  q.rect = r;
  q.gradient = true;
  q.color = Color::Hex(0xF28F3B);
  q.bottomColor = Color::Hex(0xC8553D);
  q.borderWidth = 3 * s;
  q.borderColor = kTagColor;
  q.cornerRadius = 6 * s;
  o.Draw(q);
  Tag(o, r.x + 10 * s, r.y + 10 * s, s);
  Text(o, "Medium rectangle", Rect{r.x, r.y + r.h * 0.25f, r.w, 50 * s}, int(std::lround(30 * s)),
       ui::HAlign::Center, kPaper, true);
  Text(o, "300 x 250", Rect{r.x, r.y + r.h * 0.25f + 44 * s, r.w, 30 * s}, int(std::lround(20 * s)),
       ui::HAlign::Center, kPaper);
  // For a 300-high box at scale 1 the button spans 224 to 272, leaving 28 below it.
  Rect button{r.x + r.w * 0.5f - 90 * s, r.Bottom() - 76 * s, 180 * s, 48 * s};
  o.FillRect(button, kPaper, 24 * s);
  Text(o, "Learn more", button, int(std::lround(20 * s)), ui::HAlign::Center, Color::Hex(0xC8553D), true);
}

void TestAdDrawing::DrawFullScreen(Overlay& o, AdFormat f, float s) {
  Vector2 size = o.Size();
  OverlayQuad back;
  back.rect = {0, 0, size.x, size.y};
  back.gradient = true;
  back.color = Color::Hex(0x1B1F3B);
  back.bottomColor = Color::Hex(0x3A2E6E);
  o.Draw(back);

  Tag(o, 20 * s, 20 * s, s * 1.4f);
  const auto& slot = network_.GetSlot(f);
  float cy = size.y * 0.38f;
  Text(o, FullScreenTitle(f), Rect{0, cy - 60 * s, size.x, 80 * s}, int(std::lround(64 * s)), ui::HAlign::Center,
       kPaper, true);
  std::string sub = f == AdFormat::AppOpen ? "Welcome back" : "A full-screen ad from the test network";
  Text(o, sub, Rect{0, cy + 20 * s, size.x, 40 * s}, int(std::lround(26 * s)), ui::HAlign::Center,
       Color::Hex(0xC9CCE8));

  if (f == AdFormat::Rewarded) {
    // The floor keeps the division below valid when the countdown is set to zero.
    float total = std::max(0.001f, network_.Settings().rewardedSeconds);
    float left = slot.rewarded ? 0.0f : float(std::max(0.0, slot.timer));
    Rect bar{size.x * 0.3f, cy + 90 * s, size.x * 0.4f, 18 * s};
    o.FillRect(bar, Color(1, 1, 1, 0.2f), 9 * s);
    Rect fill = bar;
    // With 8 s in total and 2 s left, the bar is 1 - 2/8 = 75% full; once the reward is granted,
    // left is 0 and it is full.
    fill.w = bar.w * std::clamp(1.0f - left / total, 0.0f, 1.0f);
    o.FillRect(fill, kTagColor, 9 * s);
    char text[64];
    if (slot.rewarded)
      std::snprintf(text, sizeof text, "Reward granted: 100 coins");
    else
      std::snprintf(text, sizeof text, "Reward in %d s  ·  closing now gives nothing", int(std::ceil(left)));
    Text(o, text, Rect{0, bar.Bottom() + 14 * s, size.x, 40 * s}, int(std::lround(24 * s)), ui::HAlign::Center,
         slot.rewarded ? kTagColor : kPaper, slot.rewarded);
  }

  Rect close = TestAdLayout::CloseButton(size);
  // A corner radius of half the width turns the square into a disc, but clicks are tested against
  // the whole square.
  o.FillRect(close, Color(1, 1, 1, 0.92f), close.w * 0.5f);
  for (float angle : {45.0f, -45.0f}) {
    OverlayQuad bar;
    bar.rect = {close.x + close.w * 0.2f, close.y + close.h * 0.5f - 2.5f * s, close.w * 0.6f, 5 * s};
    bar.color = kInk;
    bar.rotationDeg = angle;
    bar.cornerRadius = 2.5f * s;
    o.Draw(bar);
  }
  Text(o, "Close: click or tap X, Escape, gamepad B", Rect{0, size.y - 70 * s, size.x, 40 * s},
       int(std::lround(20 * s)), ui::HAlign::Center, Color::Hex(0xC9CCE8));
}

void TestAdDrawing::DrawOverlay(Overlay& o) {
  // The overlay may already hold commands from other layers, so this layer's count is taken as a
  // difference.
  size_t before = o.Commands().size();
  Vector2 size = o.Size();
  // The network's hit tests fall back on this size in frames where the input system reports none.
  network_.screen = size;
  float s = TestAdLayout::Scale(size);
  AdFormat f;
  // f is set only when this returns true, so it must not be read in the other branch. A
  // full-screen ad replaces the banner and rectangle.
  if (network_.ShowingFormat(f)) {
    DrawFullScreen(o, f, s);
  } else {
    // Drawn before the banner, so the banner covers it where their anchors make them overlap.
    if (network_.OnScreen(AdFormat::MRec))
      DrawMRec(o, TestAdLayout::MRec(size, network_.GetSlot(AdFormat::MRec).position), s);
    if (network_.OnScreen(AdFormat::Banner))
      DrawBanner(o, TestAdLayout::Banner(size, network_.GetSlot(AdFormat::Banner).position), s);
  }
  lastQuads_ = o.Commands().size() - before;
}

}  // namespace engine::ads
