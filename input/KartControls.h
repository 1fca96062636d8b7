#pragma once
// The player's bindings: the names InputManager polls, on keys and gamepad the
// way a racing player expects (arrows and WASD, triggers and the left stick).
namespace engine {
class InputSystem;
}

namespace Skidpan {

void DefineKartControls(engine::InputSystem& input);

}  // namespace Skidpan
