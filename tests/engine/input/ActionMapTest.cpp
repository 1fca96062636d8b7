/*
 * Feeds key, stick and trigger state into an InputSystem and checks the contexts that an action's
 * onChange listeners receive. Each test binds controls to an action, attaches a recorder, sets raw
 * input and then calls Update, which turns that input into listener calls. The number of recorded
 * calls matters as much as their contents, because a frame that changes nothing must add none.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace engine {
namespace {

// Copies each context, so a test can look at earlier calls after later updates have run.
struct Recorder {
  std::vector<ActionContext> calls;
  void Attach(InputAction& a) {
    // The listener holds this recorder's address, so the recorder must not move or go away while
    // updates still run.
    a.onChange.AddListener([this](const ActionContext& c) { calls.push_back(c); });
  }
};

TEST(Actions, ButtonContextCarriesPressedStateAndTheFrameOfThePress) {
  InputSystem in;
  InputAction& item = in.AddActionMap("Kart").AddAction("Item");
  item.Bind(Control::Key(key::Z)).Bind(Control::Button(GamepadButton::Y));
  Recorder r;
  r.Attach(item);

  in.SetKey(key::Z, true);
  in.Update(0.016f);
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_TRUE(r.calls[0].isButton);
  EXPECT_TRUE(r.calls[0].pressed);
  EXPECT_TRUE(r.calls[0].pressedThisFrame);
  EXPECT_TRUE(r.calls[0].ReadButton());
  EXPECT_EQ(r.calls[0].value, 1.0f);
  // A press from rest reports Started, and the release below reports Canceled with value 0.
  EXPECT_EQ(r.calls[0].phase, ActionPhase::Started);

  in.Update(0.016f);  // still held: nothing changed, no call
  EXPECT_EQ(r.calls.size(), 1u);
  EXPECT_TRUE(item.IsPressed());
  EXPECT_FALSE(item.WasPressedThisFrame());

  in.SetKey(key::Z, false);
  in.Update(0.016f);
  ASSERT_EQ(r.calls.size(), 2u);
  EXPECT_TRUE(r.calls[1].isButton);
  EXPECT_FALSE(r.calls[1].pressed);
  EXPECT_FALSE(r.calls[1].pressedThisFrame);
  EXPECT_EQ(r.calls[1].value, 0.0f);
  EXPECT_EQ(r.calls[1].phase, ActionPhase::Canceled);
}

TEST(Actions, StickContextIsAValueAndNotAButton) {
  InputSystem in;
  InputAction& steer = in.AddActionMap("Kart").AddAction("Steer");
  steer.Bind(Control::Stick(GamepadAxis::LeftX)).Bind(Control::Keys(key::A, key::D));
  Recorder r;
  r.Attach(steer);

  in.SetGamepadAxis(GamepadAxis::LeftX, -0.4f);
  in.Update(0.016f);
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_FLOAT_EQ(r.calls[0].ReadValue(), -0.4f);
  EXPECT_FALSE(r.calls[0].isButton);
  EXPECT_FALSE(r.calls[0].ReadButton());
  EXPECT_FALSE(r.calls[0].pressedThisFrame);
  ASSERT_NE(r.calls[0].control, nullptr);
  EXPECT_EQ(r.calls[0].control->kind, Control::Kind::GamepadAxis);

  // Going from one nonzero value to another reports Performed, not a second Started.
  in.SetGamepadAxis(GamepadAxis::LeftX, -0.6f);
  in.Update(0.016f);
  ASSERT_EQ(r.calls.size(), 2u);
  EXPECT_EQ(r.calls[1].phase, ActionPhase::Performed);

  // The key composite reads larger and drives the action; it is not a button either.
  in.SetKey(key::D, true);
  in.Update(0.016f);
  ASSERT_EQ(r.calls.size(), 3u);
  EXPECT_FLOAT_EQ(r.calls[2].value, 1.0f);
  EXPECT_EQ(r.calls[2].control->kind, Control::Kind::KeyAxis);
  EXPECT_FALSE(r.calls[2].isButton);
}

TEST(Actions, TriggersAreButtonsWithAPressPoint) {
  InputSystem in;
  InputAction& drift = in.AddActionMap("Kart").AddAction("Drift");
  drift.Bind(Control::Stick(GamepadAxis::TriggerRight));
  Recorder r;
  r.Attach(drift);
  // 0.3 is a change of value, so a call arrives, but it is below the press point and reads as not
  // pressed. The move to 0.9 crosses that point and counts as the press.
  in.SetGamepadAxis(GamepadAxis::TriggerRight, 0.3f);
  in.Update(0.016f);
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_TRUE(r.calls[0].isButton);
  EXPECT_FALSE(r.calls[0].ReadButton());
  in.SetGamepadAxis(GamepadAxis::TriggerRight, 0.9f);
  in.Update(0.016f);
  ASSERT_EQ(r.calls.size(), 2u);
  EXPECT_TRUE(r.calls[1].ReadButton());
  EXPECT_TRUE(r.calls[1].pressedThisFrame);
}

TEST(Actions, ATapBetweenFramesIsReportedAndDisabledMapsAreQuiet) {
  InputSystem in;
  ActionMap& map = in.AddActionMap("Kart");
  InputAction& item = map.AddAction("Item");
  item.Bind(Control::Key(key::Z));
  Recorder r;
  r.Attach(item);
  in.SetKey(key::Z, true);
  // Both edges arrive before one Update and give a single call: pressedThisFrame keeps the press,
  // while pressed shows the final, released state.
  in.SetKey(key::Z, false);
  in.Update(0.016f);
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_TRUE(r.calls[0].pressedThisFrame);
  EXPECT_FALSE(r.calls[0].pressed);

  map.enabled = false;
  // The key really goes down here, so the unchanged call count comes from the disabled map and not
  // from missing input.
  in.SetKey(key::Z, true);
  in.Update(0.016f);
  EXPECT_EQ(r.calls.size(), 1u);
}

}  // namespace
}  // namespace engine
