#pragma once
// The on-screen controls for a phone held sideways: steering under the left
// thumb, pedals, drift, boost and item under the right. They call the input
// manager's mobile operations.
#include "engine/core/Scene.h"

namespace Skidpan {
class InputManager;
}

namespace content {

// showAtOnce: visible from the start (a phone); otherwise hidden until a finger touches.
void BuildTouchLayout(engine::Scene& scene, Skidpan::InputManager& input, bool showAtOnce);

}  // namespace content
