/*
 * Feeds SDL events into the InputSystem, which keeps the resulting input state. HandleEvent first
 * brings the screen size and pixel scale up to date when an event comes from another window, then
 * turns the event into a setter call. Controllers are opened and closed by their own added and
 * removed events, and the slot a controller gets here is also its pad number in the InputSystem.
 * Later button and axis events find that slot through SDL's instance id.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// Key codes, buttons and axes are passed on as plain numbers without a table, so the engine's
// values must equal SDL's; a mismatch in the ones checked here stops the build.
static_assert(key::Z == SDLK_z && key::Return == SDLK_RETURN && key::Escape == SDLK_ESCAPE);
static_assert(key::AppBack == SDLK_AC_BACK);
static_assert(key::Up == SDLK_UP && key::Down == SDLK_DOWN && key::Left == SDLK_LEFT && key::Right == SDLK_RIGHT);
static_assert(key::LeftShift == SDLK_LSHIFT && key::LeftCtrl == SDLK_LCTRL && key::F1 == SDLK_F1);
// Pinning the first and last enumerator also catches an entry added or dropped in between.
static_assert(int(GamepadButton::A) == SDL_CONTROLLER_BUTTON_A &&
              int(GamepadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(int(GamepadAxis::LeftX) == SDL_CONTROLLER_AXIS_LEFTX &&
              int(GamepadAxis::TriggerRight) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

namespace {
// Each event type keeps its window id in its own union member, so it has to be read by type. Types
// not listed give 0.
uint32_t GetWindowIdOf(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return e.tfinger.windowID;
    case SDL_WINDOWEVENT: return e.window.windowID;
    default: return 0;
  }
}
}  // namespace

SdlInput::SdlInput(InputSystem& input, bool openDevices) : input_(input) {
  if (!openDevices) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    LogWarning("input", std::string("gamepads are unavailable (SDL: ") + SDL_GetError() +
                            "); keyboard, mouse and touch still work");
    return;
  }
  // Set only once the subsystem runs: OpenController and the destructor both rely on it, so a
  // failed start opens nothing and shuts nothing down.
  devices_ = true;
  // Controllers already plugged in are announced as "added" events; opening
  // happens there, so nothing is opened twice.
}

SdlInput::~SdlInput() {
  if (!devices_) return;
  // The controllers are closed before the subsystem they came from is shut down.
  for (auto& p : pads_)
    if (p.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(p.controller));
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int SdlInput::SlotForInstance(int instanceId) const {
  for (int i = 0; i < InputSystem::kMaxPads; ++i)
    if (pads_[i].controller && pads_[i].instanceId == instanceId) return i;
  return -1;
}

void SdlInput::OpenController(int deviceIndex) {
  if (!devices_ || !SDL_IsGameController(deviceIndex)) return;
  // A device index can change as devices come and go, while the instance id stays the same as long
  // as the controller is plugged in, so the id is what gets stored.
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (SlotForInstance(id) >= 0) return;
  int slot = -1;
  // A slot must be free on both sides, as the InputSystem may hold a connected pad that was not
  // opened here and must not be shared.
  for (int i = 0; i < InputSystem::kMaxPads && slot < 0; ++i)
    if (!pads_[i].controller && !input_.GamepadConnected(i)) slot = i;
  if (slot < 0) {
    LogWarning("input", "a fifth gamepad was plugged in; only four are read at once");
    return;
  }
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    LogWarning("input", std::string("cannot open gamepad ") + std::to_string(deviceIndex) + ": " + SDL_GetError());
    return;
  }
  pads_[slot] = {id, c};
  input_.SetGamepadConnected(slot, true);
  const char* name = SDL_GameControllerName(c);
  LogInfo("input", std::string("gamepad connected: ") + (name ? name : "unnamed"));
}

void SdlInput::CloseController(int instanceId) {
  int slot = SlotForInstance(instanceId);
  if (slot < 0) return;
  SDL_GameControllerClose(static_cast<SDL_GameController*>(pads_[slot].controller));
  pads_[slot] = Pad{};
  input_.SetGamepadConnected(slot, false);  // its buttons read as released from the next frame
  LogInfo("input", "gamepad disconnected");
}

// Mouse events use window units while the game works in drawable pixels. A window 800 wide with a
// 1600 pixel drawable gives a scale of 2, so mouse x 100 becomes 200.
void SdlInput::RefreshWindow(uint32_t windowId) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  if (!w) return;
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  // A zero window size would divide by zero below, so the last good size and scale are kept.
  if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0) return;
  input_.SetScreenSize(dw, dh);
  input_.SetPixelScale({float(dw) / float(ww), float(dh) / float(wh)});
}

bool SdlInput::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    case SDL_WINDOWEVENT:
      // Done before the scale is read below, so the first event from another window is already
      // converted with that window's scale.
      if (lastWindow_ != GetWindowIdOf(e)) {
        lastWindow_ = GetWindowIdOf(e);
        RefreshWindow(lastWindow_);
      }
      break;
    default:
      break;
  }
  const Vector2 scale = input_.PixelScale();
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is consumed but not passed on, as the key is already held.
      if (e.key.repeat) return true;
      input_.SetKey(e.key.keysym.sym, e.type == SDL_KEYDOWN);
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;  // the finger events carry it
      input_.SetMousePosition({float(e.motion.x) * scale.x, float(e.motion.y) * scale.y});
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      // The position goes first because SetMouseButton starts or ends the mouse's finger at the
      // stored position.
      input_.SetMousePosition({float(e.button.x) * scale.x, float(e.button.y) * scale.y});
      input_.SetMouseButton(e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // Flipped scrolling arrives with its sign reversed; negating it keeps one meaning for
      // positive steps whatever the system setting.
      input_.AddMouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -float(e.wheel.y) : float(e.wheel.y));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window, so they take the screen size and not the
      // mouse scale: 0.5 on a 1920 pixel width is 960.
      Vector2 p{e.tfinger.x * input_.ScreenSize().x, e.tfinger.y * input_.ScreenSize().y};
      int64_t id = int64_t(e.tfinger.fingerId);
      if (id == kMousePointerId) id = -2;  // keep the mouse's id for the mouse
      if (e.type == SDL_FINGERDOWN)
        input_.TouchDown(id, p);
      else if (e.type == SDL_FINGERMOTION)
        input_.TouchMove(id, p);
      else
        input_.TouchUp(id, p);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Here the field holds an instance id, while in the added event above it is a device index.
      CloseController(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int slot = SlotForInstance(e.cbutton.which);
      // Buttons beyond the engine's enum are consumed without being stored.
      if (slot >= 0 && e.cbutton.button < kGamepadButtonCount)
        input_.SetGamepadButton(GamepadButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN, slot);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      int slot = SlotForInstance(e.caxis.which);
      if (slot < 0 || e.caxis.axis >= kGamepadAxisCount) return true;
      // The raw range is -32768 to 32767, so one end lands just past 1 in size; SetGamepadAxis
      // clamps it.
      float v = float(e.caxis.value) / 32767.0f;
      // SDL's stick y grows downwards; the game's axes grow upwards.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
      input_.SetGamepadAxis(GamepadAxis(e.caxis.axis), v, slot);
      return true;
    }
    case SDL_WINDOWEVENT:
      // Keys let go while another window has the focus send no release here, so everything is
      // released now or they would stay held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input_.ReleaseAll();
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        RefreshWindow(e.window.windowID);
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace engine
