/*
 * Opens an SDL window with a GL ES context and connects it to the frame loop. The constructor does
 * not throw on an SDL failure: it stores a message and leaves the window or context null, which
 * Ok() reports. PumpEvents hands events to the listeners and then handles closing, resizing,
 * fullscreen and app pausing itself. Size changes flow through SyncSize to the attached renderer,
 * whose frames Present shows and SaveScreenshot reads back.
 */
#include "engine/app/SdlPlatform.h"

#include <algorithm>

#include "engine/app/SanitizerSupport.h"

#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Png.h"

namespace engine {

void FitToDisplay(int& width, int& height, int displayW, int displayH) {
  if (displayW <= 0 || displayH <= 0 || width <= 0 || height <= 0) return;
  if (width <= displayW && height <= displayH) return;
  // The tighter side sets the scale for both. A 1280x720 wish on a 1024x700 area gives 0.72 and
  // 0.875, so 0.72 wins and the window becomes 921x518.
  const double scale = std::min(0.9 * displayW / width, 0.9 * displayH / height);
  width = std::max(64, int(width * scale));
  height = std::max(64, int(height * scale));
}

SdlPlatform::SdlPlatform(SdlPlatformOptions options) : options_(std::move(options)) {
  // The same GL ES 3.0 context on desktop and phone. Under X it comes from
  // GLX's ES profile where the driver offers one (SDL falls back to EGL where
  // not): Mesa's software renderer then hands finished frames to the X server
  // through shared memory instead of writing each one down the socket, which
  // took several milliseconds a frame at 1280x720.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("cannot start SDL video: ") + SDL_GetError() +
             " (is there a display? set DISPLAY, or run headless with --headless)";
    return;
  }
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // drawing happens off-screen

  // Fullscreen takes the desktop's size, so there is nothing to fit. The fitted size replaces the
  // wish in options_, where DrawableSize also finds it as a fallback. If the bounds cannot be
  // read, the wish stands.
  if (options_.fitDisplay && !options_.fullscreen) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      const int wishW = options_.width, wishH = options_.height;
      FitToDisplay(options_.width, options_.height, usable.w, usable.h);
      if (options_.width != wishW || options_.height != wishH)
        LogInfo("window", "the display's usable area is " + std::to_string(usable.w) + "x" + std::to_string(usable.h) +
                              ": the window opens at " + std::to_string(options_.width) + "x" +
                              std::to_string(options_.height) + " (--size WxH chooses another)");
    }
  }

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.width > 0 ? options_.width : 1280,
                             options_.height > 0 ? options_.height : 720, flags);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return;
  }
  fullscreen_ = options_.fullscreen;
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError() +
             " (the GPU driver needs GL ES 3.0; Mesa's llvmpipe provides it)";
    // Clearing the pointer keeps the destructor from destroying the window a second time.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Comes after the context is made, because the driver's libraries are loaded by then and only
  // loaded ones can be marked.
  KeepLoadedLibrariesForLeakChecks();
  // The swap interval belongs to the current context, so this must follow SDL_GL_MakeCurrent. A
  // refused vsync is only logged; the run goes on without it.
  if (SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0) != 0 && options_.vsync)
    LogInfo("window", std::string("vsync is not available here: ") + SDL_GetError());
  // Keep the phone's screen on while the game runs.
  SDL_DisableScreenSaver();
}

SdlPlatform::~SdlPlatform() {
  listeners_.clear();  // what they hold (gamepads) closes while SDL is still up
  // The context goes before its window, and both before the video subsystem they depend on.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlPlatform::AttachRenderer(GlRenderer* renderer) {
  // The pointer is borrowed and never deleted here, so the renderer must outlive its use by this
  // window. The sync gives it the right size before its first frame.
  renderer_ = renderer;
  SyncSize();
}

void SdlPlatform::DrawableSize(int& w, int& h) const {
  w = h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  // Without a window, or when SDL reports no area, the size from the options stands in.
  if (w <= 0 || h <= 0) {
    w = options_.width;
    h = options_.height;
  }
}

float SdlPlatform::PixelsPerWindowUnit() const {
  int w, h, ww = 0, wh = 0;
  DrawableSize(w, h);
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  // A drawable 2560 wide in a window 1280 wide gives 2. Only the widths are compared, and 1 is
  // returned when there is no window width to divide by.
  return ww > 0 ? float(w) / float(ww) : 1.0f;
}

void SdlPlatform::SyncSize() {
  if (!renderer_) return;
  int w, h;
  DrawableSize(w, h);
  renderer_->SetScreenSize(w, h);
}

void SdlPlatform::SetFullscreen(bool on) {
  // fullscreen_ changes only after SDL has agreed, so after a failed switch the next toggle tries
  // the same direction again.
  if (!window_ || on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    LogWarning("window", std::string("cannot switch fullscreen: ") + SDL_GetError());
    return;
  }
  fullscreen_ = on;
  SyncSize();
}

bool SdlPlatform::PumpEvents(World& world) {
  SDL_Event e;
  bool open = true;
  // Empties the whole queue even after a quit event, so listeners still see the events behind it.
  while (SDL_PollEvent(&e)) {
    for (auto& l : listeners_) l(e);
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
          SyncSize();
        break;
      case SDL_KEYDOWN:
        // Key repeats are skipped; otherwise holding the key down would flip the mode back and
        // forth.
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                              ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                               (e.key.keysym.mod & KMOD_ALT))))
          SetFullscreen(!fullscreen_);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        world.SetAppPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        world.SetAppPaused(false);
        break;
      default:
        break;
    }
  }
  return open;
}

double SdlPlatform::NowSeconds() {
  // The counter's starting point is arbitrary, so only differences between two readings mean
  // anything.
  return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

void SdlPlatform::Present() {
  if (!window_) return;
  // The renderer must put its frame into the window's back buffer before the swap shows it.
  if (renderer_) renderer_->PresentToWindow();
  SDL_GL_SwapWindow(window_);
}

bool SdlPlatform::SaveScreenshot(const std::string& path, std::string& error) {
  if (!renderer_) {
    error = "no renderer is attached to the window";
    return false;
  }
  Bitmap image;
  if (!renderer_->ReadFrame(image, error)) return false;
  return WritePng(path, image, error);
}

}  // namespace engine
