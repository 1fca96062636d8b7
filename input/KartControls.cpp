/*
 * Builds the driving, camera and race bindings and registers them with the input system under the
 * names the game polls. Two helpers fill the common fields, then each axis gets its own keys, pad
 * buttons and sticks before it is registered.
 */
#include "input/KartControls.h"

#include "engine/input/Input.h"

namespace Skidpan {

using engine::AxisDef;
using engine::ButtonDef;
using engine::GamepadAxis;
using engine::GamepadButton;
namespace key = engine::key;

namespace {
// Three floats in a row are easy to swap unnoticed: steering's 5, 4, 0.15 means gravity 5,
// sensitivity 4, dead zone 0.15.
AxisDef Axis(const char* name, float gravity, float sensitivity, float deadZone) {
  AxisDef a;
  a.name = name;
  a.gravity = gravity;
  a.sensitivity = sensitivity;
  a.deadZone = deadZone;
  return a;
}
// The lists are taken by value and moved on, so the braced lists at the calls are not copied a
// second time.
ButtonDef Button(const char* name, std::vector<int> keys, std::vector<GamepadButton> buttons) {
  ButtonDef b;
  b.name = name;
  b.keys = std::move(keys);
  b.buttons = std::move(buttons);
  return b;
}
}  // namespace

void DefineKartControls(engine::InputSystem& input) {
  // Pedals: keys ramp quickly (a tap is a short blip, not a full stab), triggers are analog.
  AxisDef accel = Axis("Accel", 6, 6, 0.05f);
  accel.positiveKeys = {key::Up, key::W};
  accel.positiveButtons = {GamepadButton::A};
  accel.sticks = {{GamepadAxis::TriggerRight, 1.0f}};
  AxisDef brake = Axis("Brake", 6, 6, 0.05f);
  brake.positiveKeys = {key::Down, key::S};
  brake.positiveButtons = {GamepadButton::B};
  brake.sticks = {{GamepadAxis::TriggerLeft, 1.0f}};
  // Steering snaps through centre so a quick left-right flick changes direction at once.
  AxisDef steer = Axis("Horizontal", 5, 4, 0.15f);
  steer.positiveKeys = {key::Right, key::D};
  steer.negativeKeys = {key::Left, key::A};
  steer.positiveButtons = {GamepadButton::DpadRight};
  steer.negativeButtons = {GamepadButton::DpadLeft};
  steer.sticks = {{GamepadAxis::LeftX, 1.0f}};
  steer.snap = true;
  AxisDef camX = Axis("Camera X", 4, 4, 0.2f);
  camX.positiveKeys = {key::E};
  camX.negativeKeys = {key::Q};
  camX.sticks = {{GamepadAxis::RightX, 1.0f}};
  AxisDef camY = Axis("Camera Y", 4, 4, 0.2f);
  // Stick only, with no keys. The factor is -1 where the other sticks have 1, which reverses this
  // axis.
  camY.sticks = {{GamepadAxis::RightY, -1.0f}};
  // An axis missing from this list is never registered, even when its bindings are filled in
  // above.
  for (AxisDef* a : {&accel, &brake, &steer, &camX, &camY}) input.DefineAxis(*a);

  input.DefineButton(Button("Drift", {key::Space, key::LeftShift, key::RightShift},
                            {GamepadButton::RightShoulder, GamepadButton::X}));
  input.DefineButton(Button("Boost", {key::X}, {GamepadButton::LeftShoulder}));
  input.DefineButton(Button("Item", {key::Z}, {GamepadButton::Y}));
  input.DefineButton(Button("Look Back", {key::C}, {GamepadButton::RightStick}));
  input.DefineButton(Button("Restart", {key::R}, {GamepadButton::Back}));
}

}  // namespace Skidpan
