/*
 * Checks the raw layer of input: keys, named buttons, gamepads and pointers, fed either straight
 * into InputSystem or as SDL events through SdlInput. Events only collect state, and the next
 * Update publishes it as held, down and up. Down and up hold for a single frame, so each test
 * calls Update between the moments it wants to tell apart. Pointers follow the same rhythm with
 * their began and ended flags.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

namespace engine {
namespace {

// The event starts zeroed, so only the type, key code and repeat flag carry information. SDL sends
// auto-repeat as further key-down events with repeat set.
SDL_Event KeyEvent(int sym, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

TEST(Keys, KeyCode122IsZAndGoesDownOnceThroughSdlEvents) {
  // SDL's codes for letter keys are the ASCII values of the lower-case letters, so the number can
  // be used directly.
  EXPECT_EQ(key::Z, 122);
  InputSystem in;
  SdlInput sdl(in);
  EXPECT_TRUE(sdl.HandleEvent(KeyEvent(SDLK_z, true)));
  in.Update(0.016f);
  EXPECT_TRUE(in.GetKey(122));
  EXPECT_TRUE(in.GetKeyDown(122));
  // A repeat must not count as a new press: the key stays held, but GetKeyDown is false.
  sdl.HandleEvent(KeyEvent(SDLK_z, true, /*repeat=*/true));
  in.Update(0.016f);
  EXPECT_TRUE(in.GetKey(122));
  EXPECT_FALSE(in.GetKeyDown(122));
  sdl.HandleEvent(KeyEvent(SDLK_z, false));
  in.Update(0.016f);
  EXPECT_FALSE(in.GetKey(122));
  EXPECT_TRUE(in.GetKeyUp(122));
}

TEST(Keys, ATapBetweenTwoFramesStillGoesDown) {
  InputSystem in;
  in.SetKey(key::Z, true);
  in.SetKey(key::Z, false);
  // Down and up are both reported in this frame although the key already reads as released. The
  // second Update clears them.
  in.Update(0.016f);
  EXPECT_TRUE(in.GetKeyDown(key::Z));
  EXPECT_TRUE(in.GetKeyUp(key::Z));
  EXPECT_FALSE(in.GetKey(key::Z));
  in.Update(0.016f);
  EXPECT_FALSE(in.GetKeyDown(key::Z));
}

TEST(Buttons, HeldButtonGoesDownInTheFirstFrameOnly) {
  InputSystem in;
  // The initializers go by position: name, keys, a list left empty here, gamepad buttons, and last
  // the axes that can act as buttons.
  in.DefineButton({"Boost", {key::LeftShift}, {}, {GamepadButton::X}, {}});
  in.SetGamepadButton(GamepadButton::X, true);
  bool expectedDown[] = {true, false, false};
  for (bool d : expectedDown) {
    in.Update(0.016f);
    EXPECT_TRUE(in.GetButton("Boost"));
    EXPECT_EQ(in.GetButtonDown("Boost"), d);
  }
  in.SetGamepadButton(GamepadButton::X, false);
  in.Update(0.016f);
  EXPECT_FALSE(in.GetButton("Boost"));
  EXPECT_TRUE(in.GetButtonUp("Boost"));
}

TEST(Buttons, TriggerPastHalfwayHoldsAButtonAndVirtualPressesCount) {
  InputSystem in;
  in.DefineButton({"Drift", {}, {}, {}, {GamepadAxis::TriggerRight}});
  in.SetGamepadAxis(GamepadAxis::TriggerRight, 0.4f);
  in.Update(0.016f);
  EXPECT_FALSE(in.GetButton("Drift"));
  // The threshold is inclusive: exactly 0.5 already presses the button.
  in.SetGamepadAxis(GamepadAxis::TriggerRight, 0.5f);
  in.Update(0.016f);
  EXPECT_TRUE(in.GetButtonDown("Drift"));
  in.SetGamepadAxis(GamepadAxis::TriggerRight, 0.0f);
  // The trigger lets go and the virtual press begins before the same Update, so the button never
  // reads as released and reports no second down.
  in.SetVirtualButton("Drift", true);
  in.Update(0.016f);
  EXPECT_TRUE(in.GetButton("Drift"));
  EXPECT_FALSE(in.GetButtonDown("Drift"));
}

TEST(Gamepads, UnpluggingReleasesEverything) {
  InputSystem in;
  in.DefineButton({"Boost", {}, {}, {GamepadButton::X}, {}});
  // Input from pad 1 is enough to make it count as connected; no connect call comes first.
  in.SetGamepadButton(GamepadButton::X, true, 1);
  in.SetGamepadAxis(GamepadAxis::LeftX, 0.8f, 1);
  in.Update(0.016f);
  EXPECT_EQ(in.ConnectedGamepads(), 1);
  EXPECT_TRUE(in.GetButton("Boost"));
  // No release is sent for the button or the stick. Disconnecting must do both, or the button
  // would stay held with no pad to let it go.
  in.SetGamepadConnected(1, false);
  in.Update(0.016f);
  EXPECT_EQ(in.ConnectedGamepads(), 0);
  EXPECT_FALSE(in.GetButton("Boost"));
  EXPECT_TRUE(in.GetButtonUp("Boost"));
  EXPECT_EQ(in.GamepadAxisValue(GamepadAxis::LeftX), 0.0f);
}

TEST(Pointers, FingerLifecycleAndMouseActsAsAFinger) {
  InputSystem in;
  SdlInput sdl(in);
  // SDL gives finger positions as fractions of the window, so 0.5, 0.5 becomes 500, 250 at this
  // size.
  in.SetScreenSize(1000, 500);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 7;
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.5f;
  sdl.HandleEvent(f);
  in.SetMousePosition({10, 20});
  in.SetMouseButton(kMouseLeft, true);
  in.Update(0.016f);
  ASSERT_EQ(in.Pointers().size(), 2u);
  const Pointer* finger = in.FindPointer(7);
  ASSERT_NE(finger, nullptr);
  EXPECT_TRUE(finger->began);
  EXPECT_EQ(finger->position, Vector2(500, 250));
  const Pointer* mouse = in.FindPointer(kMousePointerId);
  ASSERT_NE(mouse, nullptr);
  EXPECT_TRUE(mouse->IsMouse());

  in.SetMousePosition({30, 20});
  in.Update(0.016f);
  // The pointer is looked up again after each Update instead of being kept across it. Its delta is
  // the movement since the last frame: 30 - 10 = 20.
  mouse = in.FindPointer(kMousePointerId);
  EXPECT_FALSE(mouse->began);
  EXPECT_EQ(mouse->delta, Vector2(20, 0));

  in.SetMouseButton(kMouseLeft, false);
  // A released pointer stays for one more frame with ended set, so code that polls can see the
  // release. It is gone after the next Update, while finger 7, which was never lifted, remains.
  in.Update(0.016f);
  mouse = in.FindPointer(kMousePointerId);
  ASSERT_NE(mouse, nullptr);
  EXPECT_TRUE(mouse->ended);
  in.Update(0.016f);
  EXPECT_EQ(in.FindPointer(kMousePointerId), nullptr);
  EXPECT_NE(in.FindPointer(7), nullptr);
}

TEST(Pointers, FocusLossReleasesKeysAndFingers) {
  InputSystem in;
  SdlInput sdl(in);
  in.SetKey(key::W, true);
  in.TouchDown(3, {1, 1});
  in.Update(0.016f);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No key-up or finger-up event follows, so the focus event itself has to end what was held.
  sdl.HandleEvent(e);
  in.Update(0.016f);
  EXPECT_FALSE(in.GetKey(key::W));
  EXPECT_TRUE(in.GetKeyUp(key::W));
  ASSERT_NE(in.FindPointer(3), nullptr);
  EXPECT_TRUE(in.FindPointer(3)->ended);
}

}  // namespace
}  // namespace engine
