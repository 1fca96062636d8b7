/*
 * Gathers raw key, mouse, gamepad, touch and virtual input between frames and turns it into one
 * settled view per frame. Update, run through BeginFrame, commits the device states first, then
 * publishes the pointers, then derives the named buttons, the eased axes and last the action maps,
 * because later stages read what earlier ones settled. Key, button and pointer queries answer from
 * the last Update, while stick and virtual axis values are read live. Named axes join both kinds:
 * the eased digital value and the live analog one.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

void InputSystem::BeginFrame(World& world) { Update(world.time.unscaledDeltaTime); }

void InputSystem::SetScreenSize(int width, int height) {
  if (width > 0 && height > 0) screen_ = {float(width), float(height)};
}

void InputSystem::Update(float dt) {
  // The negated comparison also catches NaN, which fails every ordered test. Negative, NaN and
  // infinite steps all become 0.
  if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;

  for (auto& [code, k] : keys_) k.Commit();
  for (auto& m : mouseButtons_) m.Commit();
  // The pads are merged into one set of buttons: a button is held while any connected pad holds
  // it, so letting go on one pad is no release while another still presses.
  for (int b = 0; b < kGamepadButtonCount; ++b) {
    bool held = false;
    for (auto& p : pads_) held = held || (p.connected && p.buttons[b]);
    padButtons_[b].SetDevice(held);
    padButtons_[b].Commit();
  }
  for (auto& [name, v] : virtualButtons_) v.Commit();
  // Wheel steps arriving after this line count for the next frame, so several small events add up
  // and none is reported twice.
  wheelFrame_ = wheelAccum_;
  wheelAccum_ = 0.0f;

  // Fingers: drop those that ended last frame, then publish this frame's view.
  std::erase_if(touches_, [](const TouchRecord& t) { return t.p.ended; });
  pointers_.clear();
  for (auto& t : touches_) {
    // Measured from the position published last frame, so all moves in between add up: x going
    // 100, 104, 110 gives a delta of 10.
    t.p.delta = t.p.position - t.lastCommitted;
    t.lastCommitted = t.p.position;
    // A lifted finger is published one last time with ended set, and the erase above drops it on
    // the next Update. A touch that came and went between two frames therefore shows began and
    // ended together.
    t.p.ended = t.lifted;
    pointers_.push_back(t.p);
    t.p.began = false;
  }

  for (auto& b : buttons_) {
    const ButtonDef& d = b.def;
    bool held = false;
    bool tapped = false;  // down and up between two frames
    for (int k : d.keys)
      if (const DigitalState* s = Key(k)) {
        held = held || s->held;
        tapped = tapped || s->down;
      }
    for (int m : d.mouseButtons)
      if (m >= 0 && m < 6) {
        held = held || mouseButtons_[m].held;
        tapped = tapped || mouseButtons_[m].down;
      }
    for (GamepadButton g : d.buttons) {
      held = held || padButtons_[int(g)].held;
      tapped = tapped || padButtons_[int(g)].down;
    }
    // Triggers carry no latched edge, only a current value, so they count towards held from half
    // travel and never towards tapped.
    for (GamepadAxis a : d.triggers) held = held || GamepadAxisValue(a) >= 0.5f;
    auto v = virtualButtons_.find(d.name);
    if (v != virtualButtons_.end()) {
      held = held || v->second.held;
      tapped = tapped || v->second.down;
    }
    b.state.SetDevice(held);
    // A tap that is already over leaves held false, so the press has to be latched by hand. Before
    // Commit, b.state.held is still last frame's value, so tapping a second binding of a button
    // that was already held latches no new press.
    if (tapped && !b.state.held) b.state.downLatch = true;
    b.state.Commit();
    // The release of such a tap is reported in the same frame as its press, since the binding is
    // no longer held.
    if (tapped && !held) b.state.up = true;
  }

  for (auto& a : axes_) {
    // Only keys, buttons and digital virtual axes go through this step over time; sticks are
    // joined in later, by GetAxis.
    float target = DigitalTarget(a.def);
    a.value = StepDigitalAxis(a.value, target, dt, a.def);
  }

  // Actions are given this system to read from, so they run after everything above is settled.
  // Actions in a disabled map are not evaluated.
  for (auto& map : actionMaps_)
    if (map->enabled)
      for (auto& action : map->actions_) action->Evaluate(*this);
}

// Opposite directions cancel and several keys on one side count once: D with A gives 1 - 1 = 0, D
// with Right gives 1.
float InputSystem::DigitalTarget(const AxisDef& d) const {
  bool pos = false, neg = false;
  for (int k : d.positiveKeys)
    if (const DigitalState* s = Key(k)) pos = pos || s->held;
  for (int k : d.negativeKeys)
    if (const DigitalState* s = Key(k)) neg = neg || s->held;
  for (GamepadButton b : d.positiveButtons) pos = pos || padButtons_[int(b)].held;
  for (GamepadButton b : d.negativeButtons) neg = neg || padButtons_[int(b)].held;
  float target = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
  auto v = virtualAxes_.find(d.name);
  // A digital virtual axis is added to the keys and the sum clamped: 1 from a key plus 0.5 gives
  // 1, and -1 plus 0.5 gives -0.5.
  if (v != virtualAxes_.end() && v->second.digital && v->second.value != 0.0f)
    target = math::Clamp(target + v->second.value, -1.0f, 1.0f);
  return target;
}

// Returns the shaped source furthest from zero with its sign kept: 0.3 and -0.7 give -0.7. On
// equal strength the earlier source stays, as the comparison is strict.
float InputSystem::AnalogValue(const AxisDef& d, std::string_view name) const {
  float best = 0.0f;
  auto consider = [&](float v) {
    if (std::fabs(v) > std::fabs(best)) best = v;
  };
  for (const StickBinding& s : d.sticks) consider(ShapeAnalog(GamepadAxisValue(s.axis) * s.scale, d));
  auto v = virtualAxes_.find(name);
  if (v != virtualAxes_.end() && !v->second.digital) consider(ShapeAnalog(v->second.value, d));
  return best;
}

// --- device state ---

const DigitalState* InputSystem::Key(int code) const {
  // A code that was never set gives null and adds no entry, which is what the const queries need;
  // KeyMut creates the entry on first use.
  auto it = keys_.find(code);
  return it != keys_.end() ? &it->second : nullptr;
}
DigitalState& InputSystem::KeyMut(int code) { return keys_[code]; }

void InputSystem::SetKey(int code, bool held) { KeyMut(code).SetDevice(held); }
void InputSystem::SetVirtualKey(int code, bool held) { KeyMut(code).SetVirtual(held); }

void InputSystem::SetMouseButton(int button, bool held) {
  if (button < 0 || button >= 6) return;
  mouseButtons_[button].SetDevice(held);
  // The mouse's left button makes it a finger.
  if (button == kMouseLeft) {
    // The finger starts and ends at the stored mouse position, so callers set the position before
    // the button.
    if (held)
      TouchDown(kMousePointerId, mouse_);
    else
      TouchUp(kMousePointerId, mouse_);
  }
}

void InputSystem::SetMousePosition(Vector2 pixels) {
  mouse_ = pixels;
  mouseSeen_ = true;
  // Hovering leaves the touches alone; only a drag with the left button moves the mouse's finger.
  if (mouseButtons_[kMouseLeft].Raw()) TouchMove(kMousePointerId, pixels);
}

void InputSystem::AddMouseWheel(float steps) { wheelAccum_ += steps; }

void InputSystem::SetGamepadConnected(int pad, bool connected) {
  if (pad < 0 || pad >= kMaxPads) return;
  Pad& p = pads_[pad];
  if (!connected) {
    // Resetting the whole slot also clears its buttons and axes, so a pad unplugged in the middle
    // of a press does not keep the button held.
    p = Pad{};
    return;
  }
  p.connected = true;
}

void InputSystem::SetGamepadButton(GamepadButton b, bool held, int pad) {
  if (pad < 0 || pad >= kMaxPads || int(b) < 0 || int(b) >= kGamepadButtonCount) return;
  // Input for a slot marks it connected, so a caller may feed a pad without announcing it first.
  pads_[pad].connected = true;
  pads_[pad].buttons[int(b)] = held;
  // Latch the edge now so a press released before the next frame still counts.
  if (held) {
    // Only a press is passed on here. A release waits for Update, which checks whether another pad
    // still holds the button.
    bool any = false;
    for (auto& p : pads_) any = any || (p.connected && p.buttons[int(b)]);
    if (any && !padButtons_[int(b)].Raw()) padButtons_[int(b)].SetDevice(true);
  }
}

void InputSystem::SetGamepadAxis(GamepadAxis a, float value, int pad) {
  if (pad < 0 || pad >= kMaxPads || int(a) < 0 || int(a) >= kGamepadAxisCount) return;
  // A reading that is not finite counts as centred; clamping alone would turn infinity into full
  // tilt.
  if (!std::isfinite(value)) value = 0.0f;
  pads_[pad].connected = true;
  bool trigger = a == GamepadAxis::TriggerLeft || a == GamepadAxis::TriggerRight;
  pads_[pad].axes[int(a)] = math::Clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

int InputSystem::ConnectedGamepads() const {
  int n = 0;
  for (auto& p : pads_) n += p.connected ? 1 : 0;
  return n;
}

// Takes the strongest deflection among the connected pads: 0.2 on one and -0.6 on another give
// -0.6, and a resting pad never masks one in use.
float InputSystem::GamepadAxisValue(GamepadAxis a) const {
  if (int(a) < 0 || int(a) >= kGamepadAxisCount) return 0.0f;
  float best = 0.0f;
  for (auto& p : pads_)
    if (p.connected && std::fabs(p.axes[int(a)]) > std::fabs(best)) best = p.axes[int(a)];
  return best;
}

// Only a record that is not lifted counts as a repeat. An id that lifts and goes down again within
// one frame gets a second record, so the end of the first touch is still published.
void InputSystem::TouchDown(int64_t id, Vector2 pixels) {
  for (auto& t : touches_)
    if (t.p.id == id && !t.lifted) {  // a repeated down: treat as a move
      t.p.position = pixels;
      return;
    }
  TouchRecord r;
  r.p.id = id;
  r.p.position = r.p.startPosition = pixels;
  r.p.began = true;
  // The first delta thus holds only what the finger moved after going down, not a jump from the
  // origin.
  r.lastCommitted = pixels;
  touches_.push_back(r);
}

void InputSystem::TouchMove(int64_t id, Vector2 pixels) {
  for (auto& t : touches_)
    if (t.p.id == id && !t.lifted) t.p.position = pixels;
}

void InputSystem::TouchUp(int64_t id, Vector2 pixels) {
  for (auto& t : touches_)
    if (t.p.id == id && !t.lifted) {
      t.p.position = pixels;
      t.lifted = true;
    }
}

// The result points into the list that Update clears and refills, so it must not be kept across
// frames.
const Pointer* InputSystem::FindPointer(int64_t id) const {
  for (auto& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

// The digital flag picks the path: true adds the value to the keys in DigitalTarget, false lets it
// compete with the sticks in AnalogValue. The value stays until it is set again or ReleaseAll
// zeroes it.
void InputSystem::SetVirtualAxis(std::string_view axis, float value, bool digital) {
  if (!std::isfinite(value)) value = 0.0f;
  auto it = virtualAxes_.find(axis);
  if (it == virtualAxes_.end()) it = virtualAxes_.emplace(std::string(axis), Virtual{}).first;
  it->second.value = value;
  it->second.digital = digital;
}

void InputSystem::SetVirtualButton(std::string_view button, bool held) {
  auto it = virtualButtons_.find(button);
  if (it == virtualButtons_.end()) it = virtualButtons_.emplace(std::string(button), DigitalState{}).first;
  it->second.SetVirtual(held);
}

float InputSystem::VirtualAxisValue(std::string_view name) const {
  auto it = virtualAxes_.find(name);
  return it != virtualAxes_.end() ? it->second.value : 0.0f;
}

bool InputSystem::VirtualButtonHeld(std::string_view name) const {
  auto it = virtualButtons_.find(name);
  return it != virtualButtons_.end() && it->second.held;
}

// Clears the inputs rather than the published state, so the game sees the change at the next
// Update. Pads stay connected, and touches are marked lifted instead of erased so that each is
// still published as ended.
void InputSystem::ReleaseAll() {
  for (auto& [code, k] : keys_) {
    k.SetDevice(false);
    k.SetVirtual(false);
  }
  for (int b = 0; b < 6; ++b) mouseButtons_[b].SetDevice(false);
  for (auto& p : pads_) {
    std::fill(std::begin(p.buttons), std::end(p.buttons), false);
    std::fill(std::begin(p.axes), std::end(p.axes), 0.0f);
  }
  for (auto& t : touches_) t.lifted = true;
  for (auto& [n, v] : virtualAxes_) v.value = 0.0f;
  for (auto& [n, v] : virtualButtons_) v.SetVirtual(false);
}

// --- definitions and queries ---

void InputSystem::DefineAxis(AxisDef def) {
  for (auto& a : axes_)
    if (a.def.name == def.name) {
      // Redefining a name swaps the bindings but keeps a.value, so the axis goes on from where it
      // was.
      a.def = std::move(def);
      return;
    }
  axes_.push_back({std::move(def), 0.0f});
}

void InputSystem::DefineButton(ButtonDef def) {
  for (auto& b : buttons_)
    if (b.def.name == def.name) {
      b.def = std::move(def);
      return;
    }
  buttons_.push_back({std::move(def), {}});
}

const AxisDef* InputSystem::FindAxis(std::string_view name) const {
  for (auto& a : axes_)
    if (a.def.name == name) return &a.def;
  return nullptr;
}

void InputSystem::DefineStandardControls() {
  AxisDef h;
  h.name = "Horizontal";
  h.positiveKeys = {key::D, key::Right};
  h.negativeKeys = {key::A, key::Left};
  h.positiveButtons = {GamepadButton::DpadRight};
  h.negativeButtons = {GamepadButton::DpadLeft};
  h.sticks = {{GamepadAxis::LeftX, 1.0f}};
  h.deadZone = 0.19f;
  h.snap = true;
  DefineAxis(h);
  // The copy carries over the dead zone and snap, so every binding list has to be replaced below
  // or Vertical would also answer to the horizontal controls.
  AxisDef v = h;
  v.name = "Vertical";
  v.positiveKeys = {key::W, key::Up};
  v.negativeKeys = {key::S, key::Down};
  v.positiveButtons = {GamepadButton::DpadUp};
  v.negativeButtons = {GamepadButton::DpadDown};
  v.sticks = {{GamepadAxis::LeftY, 1.0f}};
  DefineAxis(v);
  DefineButton({"Submit", {key::Return, key::Space}, {}, {GamepadButton::A}, {}});
  DefineButton({"Cancel", {key::Escape}, {}, {GamepadButton::B}, {}});
}

// Warns once for each pair of kind and name, so a query made every frame does not flood the log.
// The kind is part of the key because an axis and a button may share a name.
void InputSystem::WarnUnknown(std::string_view kind, std::string_view name) const {
  std::string k = std::string(kind) + ":" + std::string(name);
  if (warned_.count(k)) return;
  warned_.insert(k);
  LogWarning("input", "there is no " + std::string(kind) + " named \"" + std::string(name) +
                          "\"; it reads as not pressed. Define it with InputSystem::Define" +
                          (kind == "axis" ? "Axis" : "Button"));
}

// The stronger of the two values wins and the digital one wins a tie: keys eased to 0.4 against a
// stick at -0.9 give -0.9.
float InputSystem::GetAxis(std::string_view name) const {
  for (auto& a : axes_)
    if (a.def.name == name) {
      float analog = AnalogValue(a.def, name);
      return std::fabs(analog) > std::fabs(a.value) ? analog : a.value;
    }
  WarnUnknown("axis", name);
  return 0.0f;
}

bool InputSystem::GetButton(std::string_view name) const {
  for (auto& b : buttons_)
    if (b.def.name == name) return b.state.held;
  WarnUnknown("button", name);
  return false;
}
bool InputSystem::GetButtonDown(std::string_view name) const {
  for (auto& b : buttons_)
    if (b.def.name == name) return b.state.down;
  WarnUnknown("button", name);
  return false;
}
bool InputSystem::GetButtonUp(std::string_view name) const {
  for (auto& b : buttons_)
    if (b.def.name == name) return b.state.up;
  WarnUnknown("button", name);
  return false;
}

bool InputSystem::GetKey(int code) const {
  const DigitalState* s = Key(code);
  return s && s->held;
}
bool InputSystem::GetKeyDown(int code) const {
  const DigitalState* s = Key(code);
  return s && s->down;
}
bool InputSystem::GetKeyUp(int code) const {
  const DigitalState* s = Key(code);
  return s && s->up;
}
// Looks at key codes only; mouse, gamepad and named virtual buttons do not count.
bool InputSystem::AnyKeyDown() const {
  for (auto& [c, k] : keys_)
    if (k.down) return true;
  return false;
}
bool InputSystem::GetMouseButton(int b) const { return b >= 0 && b < 6 && mouseButtons_[b].held; }
bool InputSystem::GetMouseButtonDown(int b) const { return b >= 0 && b < 6 && mouseButtons_[b].down; }
bool InputSystem::GetMouseButtonUp(int b) const { return b >= 0 && b < 6 && mouseButtons_[b].up; }

// Asking for an existing name returns that map. Maps are held by pointer, so references given out
// earlier stay valid when the list grows.
ActionMap& InputSystem::AddActionMap(std::string name) {
  if (ActionMap* m = FindActionMap(name)) return *m;
  actionMaps_.push_back(std::make_unique<ActionMap>(std::move(name)));
  return *actionMaps_.back();
}

ActionMap* InputSystem::FindActionMap(std::string_view name) {
  for (auto& m : actionMaps_)
    if (m->Name() == name) return m.get();
  return nullptr;
}

}  // namespace engine
