#pragma once
// The window side of a run on desktop and phone: an SDL2 window with an OpenGL
// ES 3.0 context (resizable, high-DPI aware, vsync; F11 or Alt+Enter toggles
// fullscreen), window events, the clock, presenting frames drawn by the
// GlRenderer and PNG screenshots of them. Other systems (device input) see
// every SDL event through AddEventListener.
// Depends on engine/app, engine/render, SDL2 and GL ES. Draws nothing itself.
// Part of the window platform (WindowPlatform.h): only a windowed run loads it.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/WindowPlatform.h"

namespace engine {

class GlRenderer;

using SdlPlatformOptions = WindowOptions;

// The window size for a wished one on a display whose usable area is
// displayW x displayH: the wish where it fits; else the wish's shape scaled
// down to 90% of the area (room for the title bar and the taskbar), at least
// 64 x 64. A display of unknown size (0 or less) keeps the wish.
void FitToDisplay(int& width, int& height, int displayW, int displayH);

class SdlPlatform final : public AppPlatform {
 public:
  // Opens the window and makes its GL ES 3.0 context current. On failure
  // Ok() is false and Error() says what went wrong and what to check.
  explicit SdlPlatform(SdlPlatformOptions options);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  bool Ok() const { return window_ && context_; }
  const std::string& Error() const { return error_; }

  // The renderer whose frames this window shows (sized to the drawable, presented, read for screenshots).
  void AttachRenderer(GlRenderer* renderer);

  bool PumpEvents(World& world) override;
  double NowSeconds() override;
  void Present() override;
  bool SaveScreenshot(const std::string& path, std::string& error) override;

  void SetFullscreen(bool on) override;
  bool Fullscreen() const override { return fullscreen_; }
  // Drawable size in pixels (larger than the window size on high-DPI screens).
  void DrawableSize(int& w, int& h) const;
  // Drawable pixels per window unit (2 on a typical high-DPI screen): SDL's mouse
  // coordinates times this give the overlay's pixels.
  float PixelsPerWindowUnit() const;
  SDL_Window* Window() const { return window_; }

  using EventListener = std::function<void(const SDL_Event&)>;
  void AddEventListener(EventListener listener) { listeners_.push_back(std::move(listener)); }

 private:
  void SyncSize();
  SdlPlatformOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GlRenderer* renderer_ = nullptr;
  bool fullscreen_ = false;
  std::string error_;
  std::vector<EventListener> listeners_;
};

}  // namespace engine
