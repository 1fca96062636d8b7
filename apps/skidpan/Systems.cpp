#include "Systems.h"

#include <memory>

#include "engine/ads/AdOptions.h"
#include "engine/app/SdlPlatform.h"
#include "engine/app/Services.h"
#include "engine/assets/AssetFile.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiSystem.h"

namespace {

// The command line's --quality, else the saved choice, else by the GPU (needs the window's context).
engine::GlRendererOptions ChooseRendererOptions(engine::App& app) {
  engine::RenderQuality asked = engine::RenderQuality::Automatic;
  engine::ParseRenderQuality(app.Options().quality, asked);  // checked by the command line
  engine::RenderQuality saved =
      engine::RenderQualityFromStored(app.Settings().GetInt(engine::kRenderQualityKey));
  bool software = engine::IsSoftwareRenderer();
  engine::RenderQuality q = engine::ChooseRenderQuality(asked, saved, software);
  engine::LogInfo("render", std::string("graphics quality ") + engine::RenderQualityName(q) + " on " +
                                engine::GlRendererName() + (software ? " (a software renderer)" : ""));
  return engine::RendererOptionsFor(q);
}

}  // namespace

void AddEngineSystems(engine::App& app) {
  const engine::AppOptions& o = app.Options();

    // Input first: its BeginFrame turns the events pumped before the frame into
  // the frame's view. Headless runs open no gamepads and play no sound.
  auto& input = app.AddSystem<engine::InputSystem>(/*openDevices=*/!app.Headless());
  app.AddSystem<engine::AudioSystem>(/*silent=*/app.Headless());
  auto& ui = app.AddSystem<engine::ui::UiSystem>(engine::AssetPath(o.assetsDir, "fonts"));
  app.AddSystem<engine::ui::UiDrawSystem>(ui);  // hands the widgets to the renderer's overlay
  // The ad network after the widgets: it reads input before them and draws above them.
  engine::ads::AddAdNetwork(app, engine::AssetPath(o.assetsDir, "fonts"));
  app.AddSystem<engine::SystemServices>(app.Headless() ? engine::SystemServices::OpenMode::LogOnly
                                                       : engine::SystemServices::OpenMode::Launch);
  
  // Physics: the world step and contact steps of every fixed step.
  app.AddSystem<engine::PhysicsWorld>();

  // Drawing and the window.
  if (app.Headless()) {
    app.AddSystem<engine::NullRenderer>();
    return;
  }
  engine::SdlPlatformOptions window;
  window.width = o.width;
  window.height = o.height;
  window.fitDisplay = !o.sizeGiven;
  window.fullscreen = o.fullscreen;
  // A run limited by frames or seconds plays at a fixed frame length; waiting for vsync only slows it.
  window.vsync = o.frames < 0 && o.seconds < 0;
  auto platform = std::make_unique<engine::SdlPlatform>(window);
  if (!platform->Ok()) {
    engine::LogError("window", platform->Error());
    app.AddSystem<engine::NullRenderer>();
    app.Exit(1);
    return;
  }
  auto& renderer = app.AddSystem<engine::GlRenderer>(ChooseRendererOptions(app));
  if (!renderer.Ok()) {
    engine::LogError("render", "drawing is off: " + renderer.InitError());
    app.Exit(1);
  }
  platform->AttachRenderer(&renderer);
  // The window's events go to the input system.
  platform->AddEventListener([&input](const SDL_Event& e) { input.HandleEvent(e); });
  app.SetPlatform(std::move(platform));
}
