// The SDL window platform: events, fullscreen keys, sizes and screenshots.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <filesystem>

#include "engine/app/SdlPlatform.h"
#include "engine/core/World.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Png.h"
#include "tests/engine/render/HiddenWindow.h"

using namespace engine;

namespace {

class RenderSdlPlatform : public ::testing::Test {
 protected:
  std::unique_ptr<SdlPlatform> window;
  World world;
  void SetUp() override {
    std::string error;
    window = testing_display::OpenHiddenWindow(200, 100, error);
    ASSERT_TRUE(window) << error;
  }
  void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
};

// The default window on displays of every size: kept where it fits, else the
// same shape inside the usable area with room for the window's frame.
TEST(WindowSize, TheDefaultFitsTheDisplay) {
  struct Case {
    int w, h, displayW, displayH, wantW, wantH;
  } cases[] = {
      {1280, 720, 1920, 1040, 1280, 720},  // a usual desktop: as wished
      {1280, 720, 1280, 720, 1280, 720},   // exactly as large
      {1280, 720, 1024, 728, 921, 518},    // 1024x768 less a taskbar: 16:9 inside 90%
      {1280, 720, 800, 1280, 720, 405},    // a tall screen: the width decides
      {1280, 720, 0, 0, 1280, 720},        // display unknown: as wished
      {1280, 720, 40, 30, 64, 64},         // absurdly small: never below 64
  };
  for (const Case& c : cases) {
    int w = c.w, h = c.h;
    FitToDisplay(w, h, c.displayW, c.displayH);
    EXPECT_EQ(w, c.wantW) << c.displayW << "x" << c.displayH;
    EXPECT_EQ(h, c.wantH) << c.displayW << "x" << c.displayH;
  }
}

TEST_F(RenderSdlPlatform, FullscreenKeysToggle) {
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    bool toggles;
  } cases[] = {{SDLK_F11, KMOD_NONE, true},
               {SDLK_RETURN, KMOD_LALT, true},
               {SDLK_RETURN, KMOD_NONE, false},
               {SDLK_a, KMOD_LALT, false}};
  for (auto& c : cases) {
    bool before = window->Fullscreen();
    Key(c.key, c.mod);
    EXPECT_TRUE(window->PumpEvents(world));
    EXPECT_EQ(window->Fullscreen() != before, c.toggles) << SDL_GetKeyName(c.key);
  }
}

TEST_F(RenderSdlPlatform, ListenersSeeEveryEventAndQuitEndsTheRun) {
  int seen = 0;
  window->AddEventListener([&](const SDL_Event& e) { seen += e.type == SDL_KEYDOWN || e.type == SDL_QUIT; });
  Key(SDLK_SPACE);
  EXPECT_TRUE(window->PumpEvents(world));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window->PumpEvents(world));
  EXPECT_EQ(seen, 2);
}

TEST_F(RenderSdlPlatform, RendererFollowsTheDrawableSize) {
  GlRenderer renderer;
  ASSERT_TRUE(renderer.Ok()) << renderer.InitError();
  window->AttachRenderer(&renderer);
  int w, h;
  window->DrawableSize(w, h);
  EXPECT_EQ(renderer.ScreenSize(), Vector2(float(w), float(h)));
  EXPECT_GE(w, 200);  // high-DPI screens give more pixels than window units
  EXPECT_NEAR(window->PixelsPerWindowUnit() * 200.0f, float(w), 0.5f);
}

TEST_F(RenderSdlPlatform, ScreenshotsSayWhyTheyFail) {
  std::string error;
  EXPECT_FALSE(window->SaveScreenshot("/tmp/x.png", error));
  EXPECT_NE(error.find("no renderer"), std::string::npos);

  GlRenderer renderer;
  window->AttachRenderer(&renderer);
  EXPECT_FALSE(window->SaveScreenshot("/tmp/x.png", error));
  EXPECT_NE(error.find("no frame"), std::string::npos);

  world.AddSystem(&renderer);
  world.Tick(1.0f / 60);
  window->Present();
  EXPECT_FALSE(window->SaveScreenshot("/nonexistent-folder/shot.png", error));
  EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);
  auto path =
      std::filesystem::temp_directory_path() / ("skidpan_shot_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(window->SaveScreenshot(path.string(), error)) << error;
  Bitmap img;
  ASSERT_TRUE(ReadPng(path.string(), img, error)) << error;
  EXPECT_EQ(Vector2(float(img.width), float(img.height)), renderer.ScreenSize());
  std::filesystem::remove(path);
  world.RemoveSystem(&renderer);
}

// What the player sees is the window, not the off-screen frame: presenting must
// put the frame there (a multisampled frame cannot be copied onto the window
// as it is on every driver) without a GL error.
TEST_F(RenderSdlPlatform, TheWindowShowsTheFrameWithAndWithoutMultisampling) {
  struct Quad : OverlayLayer {
    void DrawOverlay(Overlay& o) override { o.FillRect({0, 0, o.Size().x / 2, o.Size().y}, Color(1, 0, 0)); }
  } quad;
  for (int samples : {0, 4}) {
    SCOPED_TRACE("msaa " + std::to_string(samples));
    GlRendererOptions ro;
    ro.msaaSamples = samples;
    GlRenderer renderer(ro);
    ASSERT_TRUE(renderer.Ok()) << renderer.InitError();
    EXPECT_LE(renderer.Multisampling(), samples);
    window->AttachRenderer(&renderer);
    Environment env;
    env.fogColor = Color(0, 0, 1);
    renderer.SetEnvironment(env);
    renderer.AddOverlayLayer(&quad);
    world.AddSystem(&renderer);
    world.Tick(1.0f / 60);
    while (glGetError() != GL_NO_ERROR) {
    }
    renderer.PresentToWindow();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    Bitmap shown, drawn;
    std::string error;
    ASSERT_TRUE(renderer.ReadWindow(shown, error)) << error;
    ASSERT_TRUE(renderer.ReadFrame(drawn, error)) << error;
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    EXPECT_TRUE(shown.rgba == drawn.rgba) << "the window does not show the frame";
    const uint8_t* left = shown.Pixel(shown.width / 4, shown.height / 2);
    const uint8_t* right = shown.Pixel(shown.width * 3 / 4, shown.height / 2);
    EXPECT_GT(left[0], 240);
    EXPECT_LT(left[2], 15);
    EXPECT_LT(right[0], 15);
    EXPECT_GT(right[2], 240);
    SDL_GL_SwapWindow(window->Window());
    world.RemoveSystem(&renderer);
    window->AttachRenderer(nullptr);
  }
}

}  // namespace
