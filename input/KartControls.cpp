#include "input/KartControls.h"

#include "engine/input/Input.h"

namespace Skidpan {

using engine::AxisDef;
using engine::ButtonDef;
using engine::GamepadAxis;
using engine::GamepadButton;
namespace key = engine::key;

void DefineKartControls(engine::InputSystem& input) {
  // Pedals: keys ramp quickly (a tap is a short blip, not a full stab), triggers are analog.
  AxisDef accel{.name = "Accel", .positiveKeys = {key::Up, key::W}, .positiveButtons = {GamepadButton::A},
                .sticks = {{GamepadAxis::TriggerRight, 1.0f}}, .gravity = 6, .sensitivity = 6, .deadZone = 0.05f};
  AxisDef brake{.name = "Brake", .positiveKeys = {key::Down, key::S}, .positiveButtons = {GamepadButton::B},
                .sticks = {{GamepadAxis::TriggerLeft, 1.0f}}, .gravity = 6, .sensitivity = 6, .deadZone = 0.05f};
  // Steering snaps through centre so a quick left-right flick changes direction at once.
  AxisDef steer{.name = "Horizontal",
                .positiveKeys = {key::Right, key::D},
                .negativeKeys = {key::Left, key::A},
                .positiveButtons = {GamepadButton::DpadRight},
                .negativeButtons = {GamepadButton::DpadLeft},
                .sticks = {{GamepadAxis::LeftX, 1.0f}},
                .gravity = 5,
                .sensitivity = 4,
                .deadZone = 0.15f,
                .snap = true};
  AxisDef camX{.name = "Camera X", .positiveKeys = {key::E}, .negativeKeys = {key::Q},
               .sticks = {{GamepadAxis::RightX, 1.0f}}, .gravity = 4, .sensitivity = 4, .deadZone = 0.2f};
  AxisDef camY{.name = "Camera Y", .sticks = {{GamepadAxis::RightY, -1.0f}}, .deadZone = 0.2f};
  input.DefineAxis(accel);
  input.DefineAxis(brake);
  input.DefineAxis(steer);
  input.DefineAxis(camX);
  input.DefineAxis(camY);

  input.DefineButton({.name = "Drift", .keys = {key::Space, key::LeftShift, key::RightShift},
                      .buttons = {GamepadButton::RightShoulder, GamepadButton::X}});
  input.DefineButton({.name = "Boost", .keys = {key::X}, .buttons = {GamepadButton::LeftShoulder}});
  input.DefineButton({.name = "Item", .keys = {key::Z}, .buttons = {GamepadButton::Y}});
  input.DefineButton({.name = "Look Back", .keys = {key::C}, .buttons = {GamepadButton::RightStick}});
  input.DefineButton({.name = "Restart", .keys = {key::R}, .buttons = {GamepadButton::Back}});
}

}  // namespace Skidpan
