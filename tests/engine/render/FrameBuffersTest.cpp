// The renderer's off-screen pictures: sized by the quality level and the
// window, re-made once a resize settles, and the old ones freed (counted by
// the renderer's own bookkeeping of what it made and deleted).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/app/SdlPlatform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderQuality.h"
#include "tests/engine/render/HiddenWindow.h"

using namespace engine;

namespace {

class RenderBuffers : public ::testing::Test {
 protected:
  std::unique_ptr<SdlPlatform> window;
  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<World> world;

  void SetUp() override {
    std::string error;
    window = testing_display::OpenHiddenWindow(160, 120, error);
    ASSERT_TRUE(window) << error;
    world = std::make_unique<World>();
    world->CreateObject("camera").AddComponent<Camera>();
  }
  void TearDown() override {
    Use(nullptr);
    world.reset();
    window.reset();
  }
  void Use(std::unique_ptr<GlRenderer> r) {
    if (renderer) world->RemoveSystem(renderer.get());
    renderer = std::move(r);
    if (renderer) world->AddSystem(renderer.get());
  }
  void Start(RenderQuality q, int w, int h) {
    Use(std::make_unique<GlRenderer>(RendererOptionsFor(q)));
    ASSERT_TRUE(renderer->Ok()) << renderer->InitError();
    renderer->SetScreenSize(w, h);
    Draw();
  }
  void Draw() { world->Tick(1.0f / 60); }

  // What the pictures of a settled w x h frame take at the renderer's options.
  size_t Expected(int w, int h) const {
    const GlRendererOptions& o = renderer->Options();
    auto px = [](int a, int b) { return size_t(a) * size_t(b); };
    if (o.msaaSamples <= 1 && o.renderScale < 0.999f) {
      int sw = std::max(1, int(float(w) * o.renderScale + 0.5f)), sh = std::max(1, int(float(h) * o.renderScale + 0.5f));
      return px(sw, sh) * 8;  // colour and depth of the smaller 3D picture only
    }
    int samples = renderer->Multisampling();
    if (samples == 0) return px(w, h) * 8;       // the frame and its depth
    return px(w, h) * (4 + size_t(samples) * 8);  // the frame, samples of colour and depth
  }
};

TEST_F(RenderBuffers, PicturesFollowTheQualityAndTheWindowSize) {
  struct Case {
    RenderQuality q;
    int w, h;
  } cases[] = {{RenderQuality::Low, 320, 240},    {RenderQuality::Low, 1280, 720},
               {RenderQuality::Medium, 320, 240}, {RenderQuality::High, 320, 240},
               {RenderQuality::High, 1280, 720}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(RenderQualityName(c.q)) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
    Start(c.q, c.w, c.h);
    GlRenderer::Buffers b = renderer->FrameBuffers();
    EXPECT_EQ(b.width, c.w);
    EXPECT_EQ(b.height, c.h);
    EXPECT_EQ(b.bytes, Expected(c.w, c.h));
    if (c.q == RenderQuality::Low) {
      EXPECT_EQ(b.samples, 0);
      EXPECT_FALSE(b.framePicture) << "low keeps no full-size frame picture";
      EXPECT_LT(b.sceneWidth * 10, c.w * 7);
      EXPECT_LT(b.bytes, size_t(c.w) * size_t(c.h) * 4) << "low holds less than one full-size picture";
    } else {
      EXPECT_GT(b.samples, 1) << "medium and high multisample";
      EXPECT_TRUE(b.framePicture);
      EXPECT_EQ(b.sceneWidth, c.w);
    }
  }
}

// A window being dragged: the pictures are not re-made for every size it
// passes through, never held twice, and follow the last size once it holds still.
TEST_F(RenderBuffers, AResizeStormRemakesThePicturesOnceItSettles) {
  for (RenderQuality q : {RenderQuality::Low, RenderQuality::High}) {
    SCOPED_TRACE(RenderQualityName(q));
    Start(q, 320, 240);
    size_t largest = Expected(640, 480);
    int remade = 0, lastWidth = renderer->FrameBuffers().width;
    for (int i = 0; i < 30; ++i) {
      renderer->SetScreenSize(400 + (i * 37) % 240, 300 + (i * 53) % 180);  // all within 640x480
      Draw();
      GlRenderer::Buffers b = renderer->FrameBuffers();
      EXPECT_LE(b.bytes, largest) << "frame " << i << ": old pictures still held beside new ones";
      if (b.width != lastWidth) ++remade;
      lastWidth = b.width;
    }
    EXPECT_LE(remade, 2) << "the pictures were re-made while the window kept changing";
    renderer->SetScreenSize(500, 350);
    for (int i = 0; i < 10; ++i) Draw();
    GlRenderer::Buffers b = renderer->FrameBuffers();
    EXPECT_EQ(b.width, 500);
    EXPECT_EQ(b.height, 350);
    EXPECT_EQ(b.bytes, Expected(500, 350)) << "after settling only the new size's pictures are held";
    // A single resize after a quiet spell takes effect at once.
    renderer->SetScreenSize(360, 200);
    Draw();
    EXPECT_EQ(renderer->FrameBuffers().width, 360);
    EXPECT_EQ(renderer->FrameBuffers().bytes, Expected(360, 200));
  }
}

// Multisampling a very large window takes fewer samples (or none), so the
// frame's memory stays bounded at any quality.
TEST_F(RenderBuffers, AHugeWindowBoundsItsMultisampling) {
  Start(RenderQuality::High, 4000, 3000);
  GlRenderer::Buffers b = renderer->FrameBuffers();
  EXPECT_EQ(b.width, 4000);
  EXPECT_LE(double(std::max(1, b.samples)) * 4000.0 * 3000.0, 3840.0 * 2160.0 * 2.0);
  EXPECT_EQ(b.bytes, Expected(4000, 3000));
  std::string error;
  Bitmap frame;
  EXPECT_TRUE(renderer->ReadFrame(frame, error)) << error;
  EXPECT_EQ(frame.width, 4000);
}

}  // namespace
