#include "Systems.h"

#include <memory>

#include "engine/app/SdlPlatform.h"
#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Renderer.h"

void AddEngineSystems(engine::App& app) {
  const engine::AppOptions& o = app.Options();

  // --- physics (runs its steps before drawing) goes here ---

  // --- drawing and the window ---
  if (app.Headless()) {
    app.AddSystem<engine::NullRenderer>();
    return;
  }
  engine::SdlPlatformOptions window;
  window.width = o.width;
  window.height = o.height;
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
  auto& renderer = app.AddSystem<engine::GlRenderer>();
  if (!renderer.Ok()) {
    engine::LogError("render", "drawing is off: " + renderer.InitError());
    app.Exit(1);
  }
  platform->AttachRenderer(&renderer);
  app.SetPlatform(std::move(platform));
}
