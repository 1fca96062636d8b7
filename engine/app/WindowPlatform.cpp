// The window platform's table: what a windowed run adds to the app, built from
// the parts that need SDL2, GL ES and OpenAL (linked into the module only).
#include "engine/app/WindowPlatform.h"

#include <SDL.h>

#include <memory>

#include "engine/app/App.h"
#include "engine/app/SdlPlatform.h"
#include "engine/app/Services.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// The command line's --quality, else the saved choice, else by the GPU (needs the window's context).
GlRendererOptions ChooseRendererOptions(App& app) {
  RenderQuality asked = RenderQuality::Automatic;
  ParseRenderQuality(app.Options().quality, asked);  // checked by the command line
  RenderQuality saved = RenderQualityFromStored(app.Settings().GetInt(kRenderQualityKey));
  bool software = IsSoftwareRenderer();
  RenderQuality q = ChooseRenderQuality(asked, saved, software);
  LogInfo("render", std::string("graphics quality ") + RenderQualityName(q) + " on " + GlRendererName() +
                        (software ? " (a software renderer)" : ""));
  return RendererOptionsFor(q);
}

bool OpenWindow(App& app, InputSystem& input, const WindowOptions& options, std::string& error) {
  auto platform = std::make_unique<SdlPlatform>(options);
  if (!platform->Ok()) {
    error = platform->Error();
    return false;
  }
  auto& renderer = app.AddSystem<GlRenderer>(ChooseRendererOptions(app));
  if (!renderer.Ok()) {
    LogError("render", "drawing is off: " + renderer.InitError());
    app.Exit(1);
  }
  platform->AttachRenderer(&renderer);
  // The window's events and the gamepads go to the input system; the reader
  // lives as long as the window that hands it events.
  auto events = std::make_shared<SdlInput>(input, /*openDevices=*/true);
  platform->AddEventListener([events](const SDL_Event& e) { events->HandleEvent(e); });
  if (auto* services = app.GetWorld().GetSystem<SystemServices>())
    services->SetScreenSaverSwitch([](bool enabled) {
      if (!SDL_WasInit(SDL_INIT_VIDEO)) return;  // the window has closed
      if (enabled)
        SDL_EnableScreenSaver();
      else
        SDL_DisableScreenSaver();
    });
  app.SetPlatform(std::move(platform));
  return true;
}

constexpr WindowPlatform kWindowPlatform{OpenSoundDevice, OpenWindow};

}  // namespace
}  // namespace engine

extern "C" const engine::WindowPlatform* SkidpanWindowPlatform() { return &engine::kWindowPlatform; }
