#pragma once
// A hidden window of the given size for GL tests, on the display EnsureDisplay
// makes sure of, without vsync. Null with `error` saying why when it cannot open.
#include <memory>
#include <string>

#include "engine/app/SdlPlatform.h"
#include "tests/engine/render/VirtualDisplay.h"

namespace testing_display {

inline std::unique_ptr<engine::SdlPlatform> OpenHiddenWindow(int width, int height, std::string& error) {
  if (!EnsureDisplay(error)) return nullptr;
  engine::SdlPlatformOptions o;
  o.width = width;
  o.height = height;
  o.hidden = true;
  o.vsync = false;
  auto window = std::make_unique<engine::SdlPlatform>(o);
  if (!window->Ok()) {
    error = window->Error();
    return nullptr;
  }
  return window;
}

}  // namespace testing_display
