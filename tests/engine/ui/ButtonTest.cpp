/*
 * Drives buttons and toggles with simulated touch, mouse, keyboard and gamepad input, and checks
 * clicks, focus and drawn state. A test sets input state, then runs a frame so that the canvas
 * acts on it; the press and the release of a mouse or gamepad button get a frame each. The
 * fixture's own button counts into clicks, and tests add further widgets to the same root or to a
 * second canvas.
 */
#include "UiTestWorld.h"

namespace engine::ui {
namespace {

struct Buttons : UiTestWorld {
  int clicks = 0;
  Button* button = nullptr;
  Buttons() {
    button = &MakeButton(Root(), "play", {Anchor::Center, {}, {300, 100}}, "Play", Color::White(), [this] { ++clicks; });
    SetScreen(1280, 720);
  }
};

TEST_F(Buttons, ClickOnReleaseInsideOnly) {
  Vector2 c = CentreOf(*button);
  Down(c);
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(clicks, 0);  // not on the press
  Up(c);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsPressed());

  // Pressed, dragged off and released outside: no click; the pressed look goes as it leaves.
  Down(c);
  // The canvas is 1080 units high, so at 720 pixels the 300-unit button is 200 pixels wide, and
  // 400 pixels from its centre is well outside.
  Move({c.x + 400, c.y});
  EXPECT_FALSE(button->IsPressed());
  Move(c);
  EXPECT_TRUE(button->IsPressed());
  Move({c.x + 400, c.y});
  Up({c.x + 400, c.y});
  EXPECT_EQ(clicks, 1);

  // Pressed outside, released inside: not a click either.
  Down({10, 10});
  Up(c);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, ATapWithinOneFrameClicks) {
  // Both events carry finger 5 and arrive before the frame runs, so a look at the finger's final
  // state alone would miss the tap.
  input.TouchDown(5, CentreOf(*button));
  input.TouchUp(5, CentreOf(*button));
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, DisabledButtonsLookDisabledAndDoNotClick) {
  button->interactable = false;
  Tap(CentreOf(*button));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->DrawColor(), button->color * button->disabledTint);
  // Calling Click directly is refused as well, not just pointer input.
  button->Click();
  EXPECT_EQ(clicks, 0);
}

TEST_F(Buttons, MouseActsAsAFingerAndHoverHighlights) {
  Vector2 c = CentreOf(*button);
  input.SetMousePosition(c);
  Frame();
  EXPECT_TRUE(button->IsHovered());
  EXPECT_EQ(button->DrawColor(), Color::Lerp(button->color, Color::White(), button->highlightLighten));
  input.SetMouseButton(kMouseLeft, true);
  Frame();
  input.SetMouseButton(kMouseLeft, false);
  Frame();
  EXPECT_EQ(clicks, 1);
  input.SetMousePosition({1, 1});
  Frame();
  EXPECT_FALSE(button->IsHovered());
}

TEST_F(Buttons, KeyboardAndGamepadFocusDriveButtons) {
  int second = 0;
  Button& other = MakeButton(Root(), "other", {Anchor::Center, {0, 200}, {300, 100}}, "Other", Color::White(),
                             [&] { ++second; });
  Frame();
  EXPECT_EQ(canvas->Selected(), nullptr);
  PressKey(key::Down);  // the first move selects the first button
  EXPECT_EQ(canvas->Selected(), button);
  EXPECT_TRUE(canvas->FocusVisible());
  PressKey(key::Down);  // then moves to the one below
  EXPECT_EQ(canvas->Selected(), &other);
  PressKey(key::Return);
  EXPECT_EQ(second, 1);
  input.SetGamepadButton(GamepadButton::DpadUp, true);
  Frame();
  input.SetGamepadButton(GamepadButton::DpadUp, false);
  Frame();
  EXPECT_EQ(canvas->Selected(), button);
  input.SetGamepadButton(GamepadButton::A, true);
  Frame();
  input.SetGamepadButton(GamepadButton::A, false);
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, HeldDirectionRepeatsAfterADelay) {
  std::vector<Button*> column{button};
  for (int i = 1; i < 5; ++i)
    column.push_back(&MakeButton(Root(), "b" + std::to_string(i), {Anchor::Center, {0, 120.0f * i}, {300, 100}}, "",
                                 Color::White()));
  Frame();
  // With a selection in place the first press of Down moves to column[1]; without one it would
  // only select the first button.
  canvas->Select(button);
  input.SetKey(key::Down, true);
  Frame();  // first step at once
  EXPECT_EQ(canvas->Selected(), column[1]);
  Frame(int(0.3f / kFrame));  // held, before the repeat delay
  EXPECT_EQ(canvas->Selected(), column[1]);
  // About 0.5 s have passed after these frames, enough for the first repeat at 0.4 s and too early
  // for a second.
  Frame(int(0.2f / kFrame));  // past 0.4 s: one repeat
  EXPECT_EQ(canvas->Selected(), column[2]);
  input.SetKey(key::Down, false);
  Frame();
}

TEST_F(Buttons, TogglesSwitchAndShowTheirMark) {
  // Starts switched on, so the first tap reports false and the second true.
  Toggle& t = MakeToggle(Root(), "sound", {Anchor::TopLeft, {100, 100}, {400, 80}}, "Sound", true, Color::White(),
                         Color::Black());
  std::vector<bool> changes;
  t.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  Frame();
  EXPECT_TRUE(t.IsOn());
  EXPECT_TRUE(t.checkmark->Object().ActiveSelf());
  Tap(CentreOf(t));
  EXPECT_FALSE(t.IsOn());
  EXPECT_FALSE(t.checkmark->Object().ActiveSelf());
  Tap(CentreOf(t));
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  t.SetIsOn(true);  // unchanged: no call
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(Buttons, TwoCanvasesTheUpperOneWins) {
  Canvas& top = MakeCanvas(world.CurrentScene(), "Top", 5);
  int topClicks = 0;
  // The cover is 400 by 200 around the same centre, so it hides the whole 300 by 100 button and
  // must take the tap.
  MakeButton(top.GetTransform(), "cover", {Anchor::Center, {}, {400, 200}}, "", Color::White(), [&] { ++topClicks; });
  Frame();
  Tap(CentreOf(*button));
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace engine::ui
