/*
 * Checks how a named axis turns held keys, a stick and virtual input into one value between -1 and
 * 1. Keys are smoothed over frames by sensitivity and gravity, whereas a stick reading is only
 * rescaled past its dead zone and applies at once. The tests share one axis definition and a fixed
 * frame length, so the expected values are exact multiples of the per-frame change.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace engine {
namespace {

// With the rates in Steer, a held key moves the axis by 2.5 * 0.1 = 0.25 a frame, and a released
// one lets it fall by 5 * 0.1 = 0.5.
constexpr float kFrame = 0.1f;

AxisDef Steer(bool snap) {
  AxisDef d;
  d.name = "Horizontal";
  d.positiveKeys = {key::D};
  d.negativeKeys = {key::A};
  d.sticks = {{GamepadAxis::LeftX, 1.0f}};
  d.gravity = 5.0f;
  d.sensitivity = 2.5f;
  d.deadZone = 0.2f;
  d.snap = snap;
  return d;
}

// Frame by frame: which key is held and the axis value after that frame.
struct Step {
  int key;  // 0: none
  float expected;
};

// Expects a fresh input with no key held. The old key is let go before the new one is pressed, so
// a reversal never has both down in an Update. The last key is not released at the end.
void RunSteps(InputSystem& in, const std::vector<Step>& steps) {
  int held = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (held && held != steps[i].key) in.SetKey(held, false);
    if (steps[i].key && steps[i].key != held) in.SetKey(steps[i].key, true);
    held = steps[i].key;
    in.Update(kFrame);
    EXPECT_NEAR(in.GetAxis("Horizontal"), steps[i].expected, 1e-5f) << "frame " << i;
  }
}

TEST(Axis, SensitivityRisesGravityFallsAndSnapJumpsThroughZero) {
  InputSystem in;
  in.DefineAxis(Steer(true));
  // Rises 0.25 a frame, falls 0.5 a frame; pressing the other way snaps to 0 first.
  RunSteps(in, {{key::D, 0.25f}, {key::D, 0.5f}, {0, 0.0f}, {key::D, 0.25f}, {key::D, 0.5f},
                {key::D, 0.75f}, {key::A, -0.25f}, {key::A, -0.5f}, {0, 0.0f}, {0, 0.0f}});
}

TEST(Axis, WithoutSnapAReversalRunsBackAtSensitivity) {
  InputSystem in;
  in.DefineAxis(Steer(false));
  // The reversal has no jump: from 0.5 the value goes to 0.25, 0 and then -0.25, at the same rate
  // as a rise.
  RunSteps(in, {{key::D, 0.25f}, {key::D, 0.5f}, {key::A, 0.25f}, {key::A, 0.0f}, {key::A, -0.25f}});
}

TEST(Axis, BothDirectionsHeldCancelToGravity) {
  InputSystem in;
  in.DefineAxis(Steer(false));
  in.SetKey(key::D, true);
  in.Update(kFrame);
  in.Update(kFrame);  // 0.5
  in.SetKey(key::A, true);
  // Opposite keys add up to no direction, so gravity takes the 0.5 back to 0 in this one frame.
  in.Update(kFrame);
  EXPECT_NEAR(in.GetAxis("Horizontal"), 0.0f, 1e-6f);
}

TEST(Axis, StickDeadZoneRescalesAndTheLargerSourceWins) {
  InputSystem in;
  in.DefineAxis(Steer(false));
  struct Case {
    float stick;
    float expected;
  } cases[] = {{0.1f, 0.0f}, {0.2f, 0.0f}, {0.6f, 0.5f}, {1.0f, 1.0f}, {-0.6f, -0.5f}, {-1.0f, -1.0f}};
  // A reading past the dead zone is stretched to the full range: 0.6 gives (0.6 - 0.2) / (1 - 0.2)
  // = 0.5. One Update is enough, as sticks are not smoothed.
  for (auto c : cases) {
    in.SetGamepadAxis(GamepadAxis::LeftX, c.stick);
    in.Update(kFrame);
    EXPECT_NEAR(in.GetAxis("Horizontal"), c.expected, 1e-5f) << "stick " << c.stick;
  }
  // A small stick reading loses to a key held for a while.
  in.SetGamepadAxis(GamepadAxis::LeftX, 0.6f);  // 0.5
  in.SetKey(key::D, true);
  for (int i = 0; i < 3; ++i) in.Update(kFrame);  // digital 0.75
  EXPECT_NEAR(in.GetAxis("Horizontal"), 0.75f, 1e-5f);
}

TEST(Axis, DigitalVirtualAxisIsSmoothedLikeAKey) {
  InputSystem in;
  in.DefineAxis(Steer(false));
  in.SetVirtualAxis("Horizontal", 1.0f, /*digital=*/true);
  in.Update(kFrame);
  EXPECT_NEAR(in.GetAxis("Horizontal"), 0.25f, 1e-5f);
  in.SetVirtualAxis("Horizontal", -0.7f);  // analog: read as it is, past the dead zone
  in.Update(kFrame);
  // (0.7 - 0.2) / 0.8 = 0.625, reached in one frame with the sign kept.
  EXPECT_NEAR(in.GetAxis("Horizontal"), -0.625f, 1e-5f);
}

TEST(Axis, UnknownNameReadsZero) {
  InputSystem in;
  EXPECT_EQ(in.GetAxis("Nope"), 0.0f);
  EXPECT_FALSE(in.GetButton("Nope"));
}

TEST(Axis, BadFrameLengthOrReadingDoesNotPoisonTheValue) {
  InputSystem in;
  in.DefineAxis(Steer(false));
  in.SetKey(key::D, true);
  in.Update(std::nanf(""));
  in.SetGamepadAxis(GamepadAxis::LeftX, std::nanf(""));
  in.Update(kFrame);
  // One frame's rise exactly: the frame of NaN length added nothing, and the NaN stick reading did
  // not displace the key's value.
  EXPECT_NEAR(in.GetAxis("Horizontal"), 0.25f, 1e-5f);
}

}  // namespace
}  // namespace engine
