#pragma once
// SDL2's side of device input: turns SDL's events (keys, mouse, fingers,
// window focus and size, game controllers coming and going) into the
// InputSystem's Set* and Touch* calls, and owns the game controllers it opens.
// Only a windowed run makes one (the window platform does), so the input
// system itself needs no SDL and a headless run loads none.
// Depends on engine/input and SDL2.
#include <cstdint>

#include "engine/input/Input.h"

union SDL_Event;

namespace engine {

class SdlInput {
 public:
  // openDevices: start SDL's game controller subsystem (plugged-in pads then
  // arrive as "added" events through HandleEvent). False: keys, mouse, touch only.
  explicit SdlInput(InputSystem& input, bool openDevices = false);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Keyboard, mouse, finger, game controller (including added/removed) and
  // window focus/size events; others are ignored. Returns true when used.
  bool HandleEvent(const SDL_Event& event);
  bool DevicesOpen() const { return devices_; }

 private:
  struct Pad {
    int instanceId = -1;
    void* controller = nullptr;  // SDL_GameController*
  };
  int SlotForInstance(int instanceId) const;
  void OpenController(int deviceIndex);
  void CloseController(int instanceId);
  void RefreshWindow(uint32_t windowId);

  InputSystem& input_;
  bool devices_ = false;
  uint32_t lastWindow_ = 0;
  Pad pads_[InputSystem::kMaxPads];
};

}  // namespace engine
