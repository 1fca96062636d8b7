/*
 * Holds on-screen buttons and a steering strip with simulated fingers and checks what game code
 * would read from the input system. A touch goes to the control, the control sets a virtual key,
 * button or axis, and the input system reports it a frame later, hence the extra Frame calls
 * before reading. Every way of letting go is covered: lifting the finger, hiding the control and
 * changing scene.
 */
#include "UiTestWorld.h"

namespace engine::ui {
namespace {

struct Touch : UiTestWorld {
  TouchButton* item = nullptr;
  TouchButton* accel = nullptr;
  TouchSteering* wheel = nullptr;
  Touch() {
    AxisDef a;
    a.name = "Accel";
    a.sensitivity = 1000;  // instant, to read the pedal plainly
    a.gravity = 1000;
    input.DefineAxis(a);
    AxisDef h;
    h.name = "Horizontal";
    input.DefineAxis(h);
    // Its only key is Space while the item control holds Z, so "Drift" can go down only through
    // the control's buttonName.
    input.DefineButton({"Drift", {key::Space}, {}, {}, {}});
    item = &MakeTouchButton(Root(), "item", {Anchor::BottomRight, {-400, -40}, {160, 160}}, "Item", Color::White());
    item->keyCode = key::Z;
    item->buttonName = "Drift";
    accel = &MakeTouchButton(Root(), "accel", {Anchor::BottomRight, {-40, -40}, {200, 200}}, "Go", Color::White());
    accel->axisName = "Accel";
    wheel = &MakeTouchSteering(Root(), "steer", {Anchor::BottomLeft, {40, -40}, {600, 160}}, "Horizontal",
                               Color::Black(), Color::White());
    // Lays out the controls once all three exist, so the tests can aim at them straight away.
    SetScreen(2400, 1080);
  }
};

TEST_F(Touch, AButtonHoldsItsKeyAndButtonWhileTouched) {
  int presses = 0, releases = 0;
  item->onPress.AddListener([&] { ++presses; });
  item->onRelease.AddListener([&] { ++releases; });
  Down(CentreOf(*item));
  Frame();  // the input system sees the virtual key from the next frame
  EXPECT_TRUE(input.GetKey(122));
  EXPECT_TRUE(input.GetButton("Drift"));
  Up(CentreOf(*item));
  Frame();
  EXPECT_FALSE(input.GetKey(122));
  EXPECT_FALSE(input.GetButton("Drift"));
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
}

TEST_F(Touch, TheItemKeyGoesDownInExactlyOneFrame) {
  Down(CentreOf(*item));
  int downs = 0;
  // The finger stays down for all five frames, but the down edge may show in just one of them.
  // Counting from here works because the key is seen only after the frame that Down runs.
  for (int i = 0; i < 5; ++i) {
    Frame();
    downs += input.GetKeyDown(key::Z);
  }
  EXPECT_EQ(downs, 1);
}

TEST_F(Touch, SteeringAndPedalWorkWithTwoFingersAtOnce) {
  Rect r = wheel->ScreenRect();
  // A quarter along the strip is (0.25 - 0.5) / 0.5 = -0.5. Each finger id stays with the control
  // it landed on.
  Down({r.x + r.w * 0.25f, r.Center().y}, 1);  // halfway to the left end
  Down(CentreOf(*accel), 2);
  Frame();
  EXPECT_NEAR(wheel->Value(), -0.5f, 1e-4f);
  EXPECT_NEAR(input.GetAxis("Horizontal"), -0.5f, 1e-3f);  // less the axis's tiny dead zone
  EXPECT_NEAR(input.GetAxis("Accel"), 1.0f, 1e-4f);
  Move({r.Right() + 300, r.Center().y}, 1);  // past the right end: full right
  Frame();
  EXPECT_NEAR(input.GetAxis("Horizontal"), 1.0f, 1e-4f);
  EXPECT_NEAR(input.GetAxis("Accel"), 1.0f, 1e-4f);  // the other finger still holds the pedal
  Up({r.Right() + 300, r.Center().y}, 1);
  Up(CentreOf(*accel), 2);
  Frame();
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(input.GetAxis("Accel"), 0.0f);
}

TEST_F(Touch, HidingTheControlsReleasesThem) {
  Down(CentreOf(*accel), 3);
  Frame();
  EXPECT_GT(input.GetAxis("Accel"), 0.0f);
  // Finger 3 is never lifted, so hiding the control has to release the axis by itself.
  accel->Object().SetActive(false);
  Frame();
  EXPECT_EQ(input.GetAxis("Accel"), 0.0f);
}

TEST_F(Touch, ASceneChangeWhileHeldLeavesNothingPressed) {
  Down(CentreOf(*accel), 3);
  Rect r = wheel->ScreenRect();
  Down({r.x + 10, r.Center().y}, 4);
  Frame();
  EXPECT_GT(input.GetAxis("Accel"), 0.0f);
  EXPECT_LT(input.GetAxis("Horizontal"), 0.0f);
  world.AddScene("next", [](Scene&) {});
  // Both fingers are still down when their controls go away with the old scene; a held axis would
  // otherwise carry on into the next one.
  world.LoadScene("next");
  Frame(2);
  EXPECT_EQ(input.GetAxis("Accel"), 0.0f);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace engine::ui
