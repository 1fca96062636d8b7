// The SDL window platform: events, fullscreen keys, sizes and screenshots.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/SdlPlatform.h"
#include "engine/core/World.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Png.h"
#include "tests/engine/render/VirtualDisplay.h"

using namespace engine;

namespace {

class RenderSdlPlatform : public ::testing::Test {
 protected:
  std::unique_ptr<SdlPlatform> window;
  World world;
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(testing_display::EnsureDisplay(error)) << error;
    SdlPlatformOptions o;
    o.width = 200;
    o.height = 100;
    o.hidden = true;
    o.vsync = false;
    window = std::make_unique<SdlPlatform>(o);
    ASSERT_TRUE(window->Ok()) << window->Error();
  }
  void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
};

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

}  // namespace
