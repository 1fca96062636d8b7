#pragma once
// A finger on the screen, or the mouse acting as one while its left button is
// held. Positions are in window pixels, origin at the top left, y down.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

constexpr int64_t kMousePointerId = -1;

struct Pointer {
  int64_t id = 0;              // finger id; kMousePointerId for the mouse
  Vector2 position;            // now
  Vector2 startPosition;       // where it went down
  Vector2 delta;               // moved since last frame
  bool began = false;          // went down since last frame
  bool ended = false;          // lifted since last frame (it is gone next frame)
  bool IsMouse() const { return id == kMousePointerId; }
};

}  // namespace engine
