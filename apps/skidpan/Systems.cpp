#include "Systems.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/ads/AdOptions.h"
#include "engine/app/Services.h"
#include "engine/app/WindowPlatform.h"
#include "engine/assets/AssetFile.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiSystem.h"

namespace {

// Where the window module may be: beside the game (the build folder), else in
// <prefix>/<libdir>/skidpan for an installed game.
std::vector<std::string> WindowModulePaths() {
#ifdef SKIDPAN_WINDOW_MODULE_NAME
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {SKIDPAN_WINDOW_MODULE_NAME};
  return {(exe.parent_path() / SKIDPAN_WINDOW_MODULE_NAME).string(),
          (exe.parent_path().parent_path() / SKIDPAN_INSTALLED_MODULE_DIR / SKIDPAN_WINDOW_MODULE_NAME).string()};
#else
  return {};  // linked in
#endif
}

}  // namespace

bool AddEngineSystems(engine::App& app, std::string& error) {
  const engine::AppOptions& o = app.Options();

  // A windowed run loads the window platform first: without it there is no window to play in.
  const engine::WindowPlatform* window = nullptr;
  if (!app.Headless() && !(window = engine::LoadWindowPlatform(WindowModulePaths(), error))) return false;

  // Input first: its BeginFrame turns the events pumped before the frame into
  // the frame's view. Headless runs open no gamepads and play no sound.
  auto& input = app.AddSystem<engine::InputSystem>();
  if (window)
    app.AddSystem<engine::AudioSystem>(window->openSound());
  else
    app.AddSystem<engine::AudioSystem>();
  auto& ui = app.AddSystem<engine::ui::UiSystem>(engine::AssetPath(o.assetsDir, "fonts"));
  app.AddSystem<engine::ui::UiDrawSystem>(ui);  // hands the widgets to the renderer's overlay
  // The ad network after the widgets: it reads input before them and draws above them.
  engine::ads::AddAdNetwork(app, engine::AssetPath(o.assetsDir, "fonts"));
  app.AddSystem<engine::SystemServices>(app.Headless() ? engine::SystemServices::OpenMode::LogOnly
                                                       : engine::SystemServices::OpenMode::Launch);

  // Physics: the world step and contact steps of every fixed step.
  app.AddSystem<engine::PhysicsWorld>();

  // Drawing and the window.
  if (!window) {
    app.AddSystem<engine::NullRenderer>();
    return true;
  }
  engine::WindowOptions options;
  options.width = o.width;
  options.height = o.height;
  options.fitDisplay = !o.sizeGiven;
  options.fullscreen = o.fullscreen;
  // A run limited by frames or seconds plays at a fixed frame length; waiting for vsync only slows it.
  options.vsync = o.frames < 0 && o.seconds < 0;
  std::string windowError;
  if (!window->openWindow(app, input, options, windowError)) {
    engine::LogError("window", windowError);
    app.AddSystem<engine::NullRenderer>();
    app.Exit(1);
  }
  return true;
}
