#pragma once
// engine/input: device input for the game. Keyboard, mouse, fingers (the mouse
// acts as one on desktop), gamepads with hot-plug; named axes and buttons with
// their bindings and smoothing; key queries by key code; action maps whose
// listeners get a callback context; virtual controls that on-screen touch
// controls and scripts drive.
//
// Depends on engine/core only. A window's events reach it through SdlInput
// (engine/input/SdlInput.h, the window platform's), headless runs and tests
// feed it through the Set* and Touch* calls; nothing here needs a window.
// It does not draw the touch controls (engine/ui does) and knows no game names.
//
// Each frame: the app's event pump hands the window's events to SdlInput; then
// BeginFrame (or Update(dt) in tests) turns what happened into the frame's view
// that every query reads, and calls the actions' listeners.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/ActionMap.h"
#include "engine/input/AxisDef.h"
#include "engine/input/DigitalState.h"
#include "engine/input/KeyCodes.h"
#include "engine/input/Pointer.h"

namespace engine {

class InputSystem : public WorldSystem {
 public:
  static constexpr int kMaxPads = 4;

  InputSystem() = default;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // --- frames ---
  void BeginFrame(World& world) override;  // Update(unscaled frame seconds)
  // Commits the state gathered since the last call and runs action listeners.
  void Update(float dt);

  // --- the window ---
  // Drawable size in pixels, used to place fingers (SDL reports them 0..1).
  // Events that name a window set it, and the pixels per window unit for the
  // mouse, from that window (high-DPI screens have more pixels than units).
  void SetScreenSize(int width, int height);
  Vector2 ScreenSize() const { return screen_; }
  void SetPixelScale(Vector2 pixelsPerUnit) { pixelScale_ = pixelsPerUnit; }
  Vector2 PixelScale() const { return pixelScale_; }

  // --- device state (the event intake, tests and scripted input) ---
  void SetKey(int code, bool held);
  void SetMouseButton(int button, bool held);
  void SetMousePosition(Vector2 pixels);
  void AddMouseWheel(float steps);
  void SetGamepadButton(GamepadButton b, bool held, int pad = 0);
  void SetGamepadAxis(GamepadAxis a, float value, int pad = 0);
  void SetGamepadConnected(int pad, bool connected);
  void TouchDown(int64_t id, Vector2 pixels);
  void TouchMove(int64_t id, Vector2 pixels);
  void TouchUp(int64_t id, Vector2 pixels);
  // Virtual controls, driven by on-screen touch controls or scripts. A virtual
  // axis is analog, or digital (smoothed like a key) when `digital`.
  void SetVirtualAxis(std::string_view axis, float value, bool digital = false);
  void SetVirtualButton(std::string_view button, bool held);
  void SetVirtualKey(int code, bool held);
  // Everything up (focus lost, scene reset); edges show next frame.
  void ReleaseAll();

  // --- definitions ---
  // Adds or replaces the axis or button of that name.
  void DefineAxis(AxisDef def);
  void DefineButton(ButtonDef def);
  const AxisDef* FindAxis(std::string_view name) const;
  // "Horizontal", "Vertical", "Submit" and "Cancel" on keys and gamepad, used
  // by widget navigation. Other names are the game's to define.
  void DefineStandardControls();

  // --- queries (this frame's view) ---
  float GetAxis(std::string_view name) const;  // 0, and one log line, for an unknown name
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  bool GetKey(int code) const;
  bool GetKeyDown(int code) const;
  bool GetKeyUp(int code) const;
  bool AnyKeyDown() const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector2 MousePosition() const { return mouse_; }
  bool MouseSeen() const { return mouseSeen_; }
  float MouseWheel() const { return wheelFrame_; }
  // Fingers down this frame (and those lifted since the last frame, marked ended).
  const std::vector<Pointer>& Pointers() const { return pointers_; }
  const Pointer* FindPointer(int64_t id) const;
  int ConnectedGamepads() const;
  bool GamepadConnected(int pad) const { return pad >= 0 && pad < kMaxPads && pads_[pad].connected; }
  // Largest reading over connected gamepads.
  float GamepadAxisValue(GamepadAxis a) const;
  bool GamepadButtonHeld(GamepadButton b) const { return padButtons_[int(b)].held; }
  bool GamepadButtonDown(GamepadButton b) const { return padButtons_[int(b)].down; }
  float VirtualAxisValue(std::string_view name) const;
  bool VirtualButtonHeld(std::string_view name) const;

  // --- actions ---
  ActionMap& AddActionMap(std::string name);
  ActionMap* FindActionMap(std::string_view name);

 private:
  struct Pad {
    bool connected = false;
    bool buttons[kGamepadButtonCount] = {};
    float axes[kGamepadAxisCount] = {};
  };
  struct AxisState {
    AxisDef def;
    float value = 0.0f;
  };
  struct ButtonState {
    ButtonDef def;
    DigitalState state;
  };
  struct Virtual {
    float value = 0.0f;
    bool digital = false;
  };
  struct TouchRecord {
    Pointer p;
    Vector2 lastCommitted;
    bool lifted = false;
  };

  const DigitalState* Key(int code) const;
  DigitalState& KeyMut(int code);
  void WarnUnknown(std::string_view kind, std::string_view name) const;
  float DigitalTarget(const AxisDef& def) const;
  float AnalogValue(const AxisDef& def, std::string_view name) const;

  friend class InputAction;

  Vector2 screen_{1280, 720};
  Vector2 pixelScale_{1, 1};
  std::map<int, DigitalState> keys_;
  DigitalState mouseButtons_[6];
  Vector2 mouse_;
  bool mouseSeen_ = false;
  float wheelAccum_ = 0.0f;
  float wheelFrame_ = 0.0f;
  Pad pads_[kMaxPads];
  DigitalState padButtons_[kGamepadButtonCount];
  std::vector<TouchRecord> touches_;
  std::vector<Pointer> pointers_;
  std::map<std::string, Virtual, std::less<>> virtualAxes_;
  std::map<std::string, DigitalState, std::less<>> virtualButtons_;
  std::vector<AxisState> axes_;
  std::vector<ButtonState> buttons_;
  std::vector<std::unique_ptr<ActionMap>> actionMaps_;
  mutable std::set<std::string, std::less<>> warned_;
};

// The world's input system, or null when the app has none.
inline InputSystem* FindInput(World& world) { return world.GetSystem<InputSystem>(); }

}  // namespace engine
