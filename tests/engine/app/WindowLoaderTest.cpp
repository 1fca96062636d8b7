// What a windowed run says when the window platform does not load: the
// missing library by name, the package that holds it, and the way out.
#include <gtest/gtest.h>

#include "engine/app/WindowPlatform.h"

namespace engine {
namespace {

TEST(WindowLoader, AMissingLibraryIsNamedWithItsPackage) {
  const std::string module = "/opt/game/lib/libskidpan-window.so";
  struct Case {
    std::string why;  // the loader's complaint
    std::vector<std::string> said;
  } cases[] = {
      {"libSDL2-2.0.so.0: cannot open shared object file: No such file or directory",
       {"SDL2", "libSDL2-2.0.so.0", "libsdl2-2.0-0", "--headless"}},
      {"libGLESv2.so.2: cannot open shared object file: No such file or directory",
       {"OpenGL ES", "libgles2", "--headless"}},
      {"/usr/lib/x86_64-linux-gnu/libopenal.so.1: cannot open shared object file: No such file or directory",
       {"OpenAL", "libopenal1", "--headless"}},
      // The module itself is broken or from another build.
      {module + ": undefined symbol: _ZN6engine9SomethingEv", {module, "undefined symbol", "rebuild", "--headless"}},
      {module + ": file too short", {module, "file too short", "reinstall"}},
  };
  for (const Case& c : cases) {
    const std::string message = WindowModuleLoadError(module, c.why);
    for (const std::string& part : c.said) EXPECT_NE(message.find(part), std::string::npos) << message;
  }
}

TEST(WindowLoader, NoModuleWhereItShouldBeSaysWhereItLooked) {
  std::string error;
  const WindowPlatform* platform = LoadWindowPlatform({"/nonexistent-skidpan/a.so", "/nonexistent-skidpan/b.so"}, error);
#ifdef SKIDPAN_WINDOW_LINKED
  EXPECT_NE(platform, nullptr);  // linked in: nothing to look for
#else
  EXPECT_EQ(platform, nullptr);
  EXPECT_NE(error.find("/nonexistent-skidpan/a.so, /nonexistent-skidpan/b.so"), std::string::npos) << error;
  EXPECT_NE(error.find("--headless"), std::string::npos) << error;
#endif
}

}  // namespace
}  // namespace engine
