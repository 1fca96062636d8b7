// Gamepads plugged in and out while the game runs, with SDL's virtual
// joysticks standing in for hardware: SDL's own events go through SdlInput::HandleEvent
// exactly as the window's event pump hands them over.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

namespace engine {
namespace {

struct HotPlug : ::testing::Test {
  std::unique_ptr<InputSystem> input;
  std::unique_ptr<SdlInput> sdl;
  void SetUp() override {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    input = std::make_unique<InputSystem>();
    sdl = std::make_unique<SdlInput>(*input, /*openDevices=*/true);
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "no game controller subsystem here";
    Pump();
  }
  void TearDown() override {
    sdl.reset();
    input.reset();
  }
  void Pump() {
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) sdl->HandleEvent(e);
    input->Update(1.0f / 60.0f);
  }
  int Attach() {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "test pad";
    return SDL_JoystickAttachVirtualEx(&d);
  }
};

TEST_F(HotPlug, APadPluggedInIsReadAndUnpluggingReleasesIt) {
  input->DefineButton({.name = "Boost", .buttons = {GamepadButton::X}});
  int index = Attach();
  ASSERT_GE(index, 0) << SDL_GetError();
  Pump();
  ASSERT_EQ(input->ConnectedGamepads(), 1);
  SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(js, nullptr);
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_X, 1);
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // stick pushed up
  Pump();
  EXPECT_TRUE(input->GetButton("Boost"));
  EXPECT_TRUE(input->GetButtonDown("Boost"));
  EXPECT_NEAR(input->GamepadAxisValue(GamepadAxis::LeftY), 1.0f, 1e-3f);  // up reads positive

  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  Pump();
  EXPECT_EQ(input->ConnectedGamepads(), 0);
  EXPECT_FALSE(input->GetButton("Boost"));
  EXPECT_EQ(input->GamepadAxisValue(GamepadAxis::LeftY), 0.0f);

  // Plugged in again: read again.
  index = Attach();
  Pump();
  EXPECT_EQ(input->ConnectedGamepads(), 1);
  SDL_JoystickDetachVirtual(index);
  Pump();
}

}  // namespace
}  // namespace engine
