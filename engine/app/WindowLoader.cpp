// Finds the window platform: linked in (SKIDPAN_WINDOW_LINKED), or the module
// loaded with dlopen the first time a run opens a window.
#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/app/WindowPlatform.h"

#ifndef SKIDPAN_WINDOW_LINKED
#include <dlfcn.h>
#endif

namespace engine {

namespace {
// The libraries the module needs of the system, and the Debian package of each.
struct Needed {
  const char* library;  // start of the file name
  const char* what;
  const char* package;
};
constexpr Needed kNeeded[] = {
    {"libSDL2", "SDL2 (window, input, gamepads)", "libsdl2-2.0-0"},
    {"libGLESv2", "OpenGL ES (drawing)", "libgles2"},
    {"libGLdispatch", "OpenGL ES (drawing)", "libglvnd0"},
    {"libopenal", "OpenAL Soft (sound)", "libopenal1"},
};
}  // namespace

std::string WindowModuleLoadError(const std::string& modulePath, const std::string& why) {
  // dlerror() says "<file>: <reason>"; a library the module needs names itself first.
  const std::string_view file = std::string_view(why).substr(0, why.find(':'));
  const std::string_view name = file.substr(file.rfind('/') == std::string_view::npos ? 0 : file.rfind('/') + 1);
  for (const Needed& n : kNeeded)
    if (name.rfind(n.library, 0) == 0)
      return "cannot open a window: " + std::string(n.what) + " is missing (" + why + "); install the package " +
             n.package + " (scripts/setup installs everything), or run with --headless";
  return "cannot open a window: the window module " + modulePath + " does not load (" + why +
         "); rebuild the game (cmake --build build) or reinstall it, or run with --headless";
}

#ifdef SKIDPAN_WINDOW_LINKED

const WindowPlatform* LoadWindowPlatform(const std::vector<std::string>&, std::string&) {
  return SkidpanWindowPlatform();
}

#else

const WindowPlatform* LoadWindowPlatform(const std::vector<std::string>& modulePaths, std::string& error) {
  static const WindowPlatform* loaded = nullptr;
  if (loaded) return loaded;
  std::string path;
  for (const std::string& p : modulePaths) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) {
      path = p;
      break;
    }
  }
  if (path.empty()) {
    std::string looked;
    for (const std::string& p : modulePaths) looked += (looked.empty() ? "" : ", ") + p;
    error = "cannot open a window: the window module is missing (looked for " + looked +
            "); rebuild the game (cmake --build build) or reinstall it, or run with --headless";
    return nullptr;
  }
  // Every symbol is bound now, so a missing one is reported here and not in the middle of a run.
  // The module is never unloaded: its code runs until the process ends.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    error = WindowModuleLoadError(path, why ? why : "unknown reason");
    return nullptr;
  }
  using Entry = const WindowPlatform* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(module, "SkidpanWindowPlatform"));
  if (!entry) {
    const char* why = dlerror();
    error = WindowModuleLoadError(path, std::string("no entry point: ") + (why ? why : "unknown reason"));
    return nullptr;
  }
  loaded = entry();
  return loaded;
}

#endif

}  // namespace engine
