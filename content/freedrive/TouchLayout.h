#pragma once
// The on-screen controls for a phone held sideways: steering under the left
// thumb, pedals, drift, boost and item under the right. They call the input
// manager's mobile operations.
#include "engine/core/Scene.h"

namespace Skidpan {
class InputManager;
}

namespace content {

// The player's choices from the settings panel, in the settings store.
inline constexpr const char* kSteerSideKey = "SettingSteerSide";            // 1: steering under the right thumb
inline constexpr const char* kAutoAccelerateKey = "SettingAutoAccelerate";  // 1: the kart drives on by itself

// showAtOnce: visible from the start (a phone); otherwise hidden until a finger touches.
// The steering side and auto-accelerate are read from the world's settings store.
void BuildTouchLayout(engine::Scene& scene, Skidpan::InputManager& input, bool showAtOnce);

}  // namespace content
