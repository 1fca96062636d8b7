/*
 * Turns the bindings of an action into one value and a change event. Evaluate passes each binding
 * to Read, which samples the input system's current frame view, then picks the driving binding,
 * stores the result and calls onChange only if something changed. Edges of some controls come from
 * the pressed state kept by the previous Evaluate, so calls must follow one another frame by
 * frame.
 */
#include "engine/input/ActionMap.h"

#include <cmath>

#include "engine/input/Input.h"

namespace engine {

// Of the gamepad axes only the two triggers count; a stick axis has a value but no pressed state,
// so ReadButton is false for it.
bool Control::IsButton() const {
  switch (kind) {
    case Kind::Key:
    case Kind::MouseButton:
    case Kind::GamepadButton:
    case Kind::VirtualButton:
      return true;
    case Kind::GamepadAxis:
      return code == int(GamepadAxis::TriggerLeft) || code == int(GamepadAxis::TriggerRight);
    case Kind::KeyAxis:
    case Kind::VirtualAxis:
      return false;
  }
  return false;
}

std::string Control::Describe() const {
  switch (kind) {
    case Kind::Key: return "key " + std::to_string(code);
    case Kind::MouseButton: return "mouse button " + std::to_string(code);
    case Kind::GamepadButton: return "gamepad button " + std::to_string(code);
    case Kind::GamepadAxis: return "gamepad axis " + std::to_string(code);
    case Kind::KeyAxis: return "keys " + std::to_string(code) + "/" + std::to_string(code2);
    case Kind::VirtualAxis: return "virtual axis " + name;
    case Kind::VirtualButton: return "virtual button " + name;
  }
  return "?";
}

// A name already present yields the existing action, so bindings added through the result pile up
// on it. Actions are held by unique_ptr, so returned references stay valid when the vector grows.
InputAction& ActionMap::AddAction(std::string name) {
  if (InputAction* a = Find(name)) return *a;
  actions_.push_back(std::make_unique<InputAction>(std::move(name)));
  return *actions_.back();
}

InputAction* ActionMap::Find(std::string_view name) {
  for (auto& a : actions_)
    if (a->Name() == name) return a.get();
  return nullptr;
}

namespace {
struct Reading {
  float value = 0.0f;
  bool pressed = false;
  bool down = false;
  bool up = false;
};

// Compared with the size of the scaled value: a trigger bound with scale 0.5 has to be pulled
// fully (1.0 * 0.5) to count as pressed.
constexpr float kTriggerPressPoint = 0.5f;

// Fills only the edges the input system can answer for that kind of control; Evaluate works out
// the others. An out-of-range gamepad code leaves the reading at zero.
Reading Read(const Control& c, const InputSystem& in) {
  Reading r;
  switch (c.kind) {
    case Control::Kind::Key:
      r.pressed = in.GetKey(c.code);
      r.down = in.GetKeyDown(c.code);
      r.up = in.GetKeyUp(c.code);
      r.value = r.pressed ? c.scale : 0.0f;
      break;
    case Control::Kind::MouseButton:
      r.pressed = in.GetMouseButton(c.code);
      r.down = in.GetMouseButtonDown(c.code);
      r.up = in.GetMouseButtonUp(c.code);
      r.value = r.pressed ? c.scale : 0.0f;
      break;
    case Control::Kind::GamepadButton:
      // GamepadButtonHeld and GamepadButtonDown index an array with no check of their own, so the
      // range is tested here.
      if (c.code >= 0 && c.code < kGamepadButtonCount) {
        auto b = GamepadButton(c.code);
        r.pressed = in.GamepadButtonHeld(b);
        r.down = in.GamepadButtonDown(b);
        r.value = r.pressed ? c.scale : 0.0f;
      }
      break;
    case Control::Kind::GamepadAxis:
      if (c.code >= 0 && c.code < kGamepadAxisCount) {
        r.value = in.GamepadAxisValue(GamepadAxis(c.code)) * c.scale;
        r.pressed = c.IsButton() && std::fabs(r.value) >= kTriggerPressPoint;
      }
      break;
    case Control::Kind::KeyAxis:
      // Holding both keys gives 1 - 1 = 0; the negative key alone gives -scale.
      r.value = ((in.GetKey(c.code2) ? 1.0f : 0.0f) - (in.GetKey(c.code) ? 1.0f : 0.0f)) * c.scale;
      break;
    case Control::Kind::VirtualAxis:
      r.value = in.VirtualAxisValue(c.name) * c.scale;
      break;
    case Control::Kind::VirtualButton:
      r.pressed = in.VirtualButtonHeld(c.name);
      r.value = r.pressed ? c.scale : 0.0f;
      break;
  }
  return r;
}
}  // namespace

void InputAction::Evaluate(const InputSystem& in) {
  // Read every binding; the largest value drives the action. Button edges are
  // found from each binding's previous pressed state, so a tap between two
  // frames (down and up latched) still reports pressed-this-frame.
  int best = -1;
  // Starting at zero with a strict comparison means a resting binding never drives, and on a tie
  // the earlier binding wins.
  float bestSize = 0.0f;
  int edge = -1;
  bool anyPressed = false;
  bool anyDown = false;
  for (size_t i = 0; i < bindings_.size(); ++i) {
    auto& b = bindings_[i];
    Reading r = Read(b.control, in);
    if (b.control.kind == Control::Kind::GamepadAxis && b.control.IsButton()) {
      r.down = r.pressed && !b.pressed;
      r.up = !r.pressed && b.pressed;
    } else if (b.control.kind == Control::Kind::GamepadButton) {
      r.up = !r.pressed && b.pressed;
    } else if (b.control.kind == Control::Kind::VirtualButton) {
      r.down = r.pressed && !b.pressed;
      r.up = !r.pressed && b.pressed;
    }
    float size = std::fabs(r.value);
    if (size > bestSize) {
      bestSize = size;
      best = int(i);
    }
    if ((r.down || r.up) && edge < 0) edge = int(i);
    anyPressed = anyPressed || r.pressed;
    anyDown = anyDown || r.down;
    b.nowValue = r.value;
    b.nowPressed = r.pressed;
    b.nowDown = r.down;
    b.nowUp = r.up;
  }

  float value = best >= 0 ? bindings_[best].nowValue : 0.0f;
  // An edge counts even if the value stays put: pressing a second key while the first holds the
  // value at 1 still calls listeners.
  bool changed = value != value_ || edge >= 0;
  // With nothing active and no edge, the last driver is kept, so a stick returning to centre is
  // still named as the control in the final event.
  int driver = best >= 0 ? best : (edge >= 0 ? edge : driver_);
  float previous = value_;
  value_ = value;
  pressed_ = anyPressed;
  pressedThisFrame_ = anyDown;
  // Must happen before the early return below, since the next call compares against these pressed
  // states to find edges.
  for (auto& b : bindings_) {
    b.value = b.nowValue;
    b.pressed = b.nowPressed;
  }
  driver_ = driver;
  if (!changed) return;

  ActionContext ctx;
  ctx.action = this;
  ctx.value = value;
  if (driver >= 0) {
    // A button that went down this frame drives the context even when
    // another binding has the larger value, so a press is never lost.
    if (edge >= 0 && bindings_[edge].nowDown) driver = edge;
    const BindingState& d = bindings_[driver];
    ctx.control = &d.control;
    ctx.isButton = d.control.IsButton();
    ctx.pressed = d.nowPressed;
    ctx.pressedThisFrame = d.nowDown;
  }
  // A tap that began and ended between frames goes from 0 to 0, so it arrives as Performed with
  // pressedThisFrame set.
  if (previous == 0.0f && value != 0.0f)
    ctx.phase = ActionPhase::Started;
  else if (value == 0.0f && previous != 0.0f)
    ctx.phase = ActionPhase::Canceled;
  else
    ctx.phase = ActionPhase::Performed;
  // The action's own state is already updated, so a listener that asks Value() or IsPressed() gets
  // the new answer.
  onChange.Invoke(ctx);
}

}  // namespace engine
