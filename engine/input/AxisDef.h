#pragma once
// Named axes and buttons and what drives them.
//
// An axis mixes two kinds of sources. Digital ones (keys, gamepad buttons,
// touch pedals) give a target of -1, 0 or +1 that the value moves towards at
// `sensitivity` units per second, falling back to 0 at `gravity` units per
// second when nothing is held; with `snap` a press against the current
// direction first jumps the value to 0. Analog ones (sticks, triggers, a touch
// steering control) are read as they are, with `deadZone` cut out and the rest
// rescaled to 0..1, times `analogScale`. The axis reads whichever of the two
// is larger in size.
#include <string>
#include <vector>

#include "engine/input/KeyCodes.h"

namespace engine {

struct StickBinding {
  GamepadAxis axis = GamepadAxis::LeftX;
  float scale = 1.0f;  // -1 reads the axis reversed; triggers bound with -1 push the axis negative
};

struct AxisDef {
  std::string name{};
  std::vector<int> positiveKeys{};  // key codes (see KeyCodes.h)
  std::vector<int> negativeKeys{};
  std::vector<GamepadButton> positiveButtons{};
  std::vector<GamepadButton> negativeButtons{};
  std::vector<StickBinding> sticks{};
  float gravity = 3.0f;      // units per second back to 0 when no digital source is held
  float sensitivity = 3.0f;  // units per second towards a held digital source's target
  float deadZone = 0.001f;   // analog values below this size read 0 (0..1)
  float analogScale = 1.0f;  // multiplies analog values after the dead zone
  bool snap = false;         // pressing against the value's sign jumps it to 0 first
};

struct ButtonDef {
  std::string name{};
  std::vector<int> keys{};
  std::vector<int> mouseButtons{};
  std::vector<GamepadButton> buttons{};
  std::vector<GamepadAxis> triggers{};  // held while the axis is at or past 0.5
};

// One frame of an axis's digital smoothing: value, digital target (-1, 0, 1),
// frame seconds. Kept apart so its rules are tested on their own.
float StepDigitalAxis(float value, float target, float dt, const AxisDef& def);
// An analog reading with the axis's dead zone and scale applied.
float ShapeAnalog(float raw, const AxisDef& def);

}  // namespace engine
