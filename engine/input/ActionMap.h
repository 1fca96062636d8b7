#pragma once
// Actions: named controls with bindings whose listeners get a context each time
// the action's value or one of its buttons changes. A binding names one
// control; an action reads the binding with the largest value, so a key and a
// stick can both steer.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Events.h"
#include "engine/input/KeyCodes.h"

namespace engine {

class InputSystem;
class InputAction;

// One control an action can be bound to.
struct Control {
  enum class Kind : uint8_t {
    Key,            // code = key code
    MouseButton,    // code = 1, 2, 3
    GamepadButton,  // code = GamepadButton
    GamepadAxis,    // code = GamepadAxis; the triggers count as buttons (press point 0.5)
    KeyAxis,        // code = negative key, code2 = positive key; a composite, not a button
    VirtualAxis,    // name = a virtual axis (touch control or script)
    VirtualButton,  // name = a virtual button
  };
  Kind kind = Kind::Key;
  int code = 0;
  int code2 = 0;
  float scale = 1.0f;
  std::string name;

  static Control Key(int code) { return {Kind::Key, code, 0, 1.0f, {}}; }
  static Control Mouse(int button) { return {Kind::MouseButton, button, 0, 1.0f, {}}; }
  static Control Button(GamepadButton b) { return {Kind::GamepadButton, int(b), 0, 1.0f, {}}; }
  static Control Stick(GamepadAxis a, float scale = 1.0f) { return {Kind::GamepadAxis, int(a), 0, scale, {}}; }
  static Control Keys(int negative, int positive) { return {Kind::KeyAxis, negative, positive, 1.0f, {}}; }
  static Control Virtual(std::string axis) { return {Kind::VirtualAxis, 0, 0, 1.0f, std::move(axis)}; }
  static Control VirtualPress(std::string button) { return {Kind::VirtualButton, 0, 0, 1.0f, std::move(button)}; }

  // Buttons have a pressed state: keys, mouse and gamepad buttons, triggers, virtual buttons.
  bool IsButton() const;
  std::string Describe() const;
};

enum class ActionPhase : uint8_t { Started, Performed, Canceled };

// What a listener learns about the change that called it.
struct ActionContext {
  const InputAction* action = nullptr;
  const Control* control = nullptr;  // the binding that drives the action now; null when none
  ActionPhase phase = ActionPhase::Performed;
  float value = 0.0f;                // the action's value
  bool isButton = false;             // the driving control is a button control
  bool pressed = false;              // that button is held
  bool pressedThisFrame = false;     // that button went down this frame

  float ReadValue() const { return value; }
  // The button's pressed state; false when the control is not a button (or absent).
  bool ReadButton() const { return control && isButton && pressed; }
};

class InputAction {
 public:
  explicit InputAction(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  InputAction& Bind(Control c) {
    bindings_.push_back({std::move(c)});
    return *this;
  }
  size_t BindingCount() const { return bindings_.size(); }
  const Control& Binding(size_t i) const { return bindings_[i].control; }

  // Called when the value changes, a bound button goes down or up.
  Event<const ActionContext&> onChange;

  float Value() const { return value_; }
  bool IsPressed() const { return pressed_; }
  bool WasPressedThisFrame() const { return pressedThisFrame_; }

 private:
  friend class InputSystem;
  friend class ActionMap;
  struct BindingState {
    Control control;
    float value = 0.0f;
    bool pressed = false;
    // This frame's reading (kept here so a frame allocates nothing).
    float nowValue = 0.0f;
    bool nowPressed = false, nowDown = false, nowUp = false;
  };
  void Evaluate(const InputSystem& input);
  std::string name_;
  std::vector<BindingState> bindings_;
  int driver_ = -1;
  float value_ = 0.0f;
  bool pressed_ = false;
  bool pressedThisFrame_ = false;
};

class ActionMap {
 public:
  explicit ActionMap(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  InputAction& AddAction(std::string name);
  InputAction* Find(std::string_view name);
  bool enabled = true;

 private:
  friend class InputSystem;
  std::string name_;
  std::vector<std::unique_ptr<InputAction>> actions_;
};

}  // namespace engine
