#pragma once
// The windowed side of a run: the SDL2 window with its GL ES 3.0 context
// (SdlPlatform), the GL renderer, the window's events into device input
// (SdlInput) and the OpenAL sound device. These are the only engine parts that
// need SDL2, GL ES and OpenAL Soft, which bring in some sixty more libraries
// (sound servers, X11, Wayland, codecs); a headless run uses none of them.
//
// On desktop Linux they make a module of their own that the game loads only
// when it opens a window, so a headless run (and --help) loads none of those
// libraries. The module shares the executable's engine code and statics: the
// executable exports its symbols (CMake ENABLE_EXPORTS) and the module leaves
// every engine symbol to it. A build with SKIDPAN_WINDOW_MODULE off (Android)
// links the same parts into the executable instead.
//
// Depends on engine/app, engine/audio and engine/input headers; no SDL, GL or AL here.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class App;
class AudioBackend;
class InputSystem;

struct WindowOptions {
  std::string title = "Skidpan";
  int width = 1280;  // window size in screen units (pixels on most desktops)
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // no window on screen (tests); drawing and screenshots still work
  // width x height is a wish, not a demand: on a desktop too small for it the
  // window opens at the largest size of the same shape that fits (FitToDisplay).
  bool fitDisplay = false;
};

// What the window platform offers, as plain function pointers (one table, so
// a loaded module needs one symbol looked up).
struct WindowPlatform {
  // OpenAL Soft on the default device, with one log line saying so; a silent
  // stand-in (and a warning) when no device opens.
  std::unique_ptr<AudioBackend> (*openSound)();
  // Opens the window and its GL ES context, adds the GL renderer (quality from
  // --quality, the saved choice, else by the GPU) as the app's last system,
  // hands the window's events (and gamepads) to `input`, the screen saver to
  // the system services, and the window to the app as its platform. False with
  // `error` set when no window opens; a renderer that cannot start is logged
  // and ends the run with exit code 1.
  bool (*openWindow)(App& app, InputSystem& input, const WindowOptions& options, std::string& error);
};

// The window platform: linked in, or loaded from the first of `modulePaths`
// that exists (once; later calls return the same table). Null with `error`
// naming what is missing and what to install or do.
const WindowPlatform* LoadWindowPlatform(const std::vector<std::string>& modulePaths, std::string& error);

// The message for a module that would not load: `why` is the loader's own
// complaint ("libSDL2-2.0.so.0: cannot open shared object file: ..."). Names
// the missing library, the Debian package that holds it, and --headless.
std::string WindowModuleLoadError(const std::string& modulePath, const std::string& why);

}  // namespace engine

// The module's one entry point: the table above.
extern "C" const engine::WindowPlatform* SkidpanWindowPlatform();
