/*
 * A manager component in a small scene is driven with scripted controls, and the static values it
 * publishes are read after each tick. The standard channel polls the controls, while the mobile
 * channel turns a target filled by setters into MobileInput. Because the published values are
 * static they outlive a rig, so a test has to set or clear what it relies on. The last test turns
 * a HandleController directly, without the manager.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "input/ControlSource.h"
#include "input/HandleController.h"
#include "input/InputManager.h"

using namespace Skidpan;

namespace {

// Controls set by the test, with went-down edges computed per frame.
struct ScriptedControls : ControlSource {
  // The transparent comparator std::less<> lets find take a string_view without building a
  // std::string.
  std::map<std::string, float, std::less<>> axes;
  // The two sets are independent and no frame clears them: a fresh press needs its name in both,
  // and the test ends the edge by clearing downThisFrame.
  std::set<std::string, std::less<>> held, downThisFrame;
  std::set<int> keysDown;
  float Axis(std::string_view n) override {
    auto it = axes.find(n);
    return it == axes.end() ? 0.0f : it->second;
  }
  bool Button(std::string_view n) override { return held.find(n) != held.end(); }
  bool ButtonDown(std::string_view n) override { return downThisFrame.find(n) != downThisFrame.end(); }
  bool KeyDown(int code) override { return keysDown.count(code) > 0; }
};

struct Rig {
  engine::World world;
  ScriptedControls controls;
  InputManager* manager;
  Rig() {
    // The builder runs again whenever the scene is loaded, so manager then points at the newest
    // component. The restart tests depend on this.
    world.AddScene("Track", [this](engine::Scene& s) {
      manager = &s.CreateObject("input").AddComponent<InputManager>();
      manager->controls = &controls;
    });
    world.LoadScene("Track");
    // Tests use manager as soon as the rig exists, so the scene must have been built by the end of
    // this tick.
    world.Tick(0.02f);
  }
};

}  // namespace

TEST(InputManager, MobileChannelMixesAutomaticAcceleration) {
  struct Case {
    const char* what;
    float autoAccel, steerAccel, driftAccel, boostAccel;
    MobileInputStruct target;
    float wantAccel;
  };
  // The sources are not summed: automatic 0.2 with steering 0.5 must give 0.5, not 0.7. A steer of
  // -1 still gives positive acceleration, so its sign is dropped. The brake removes only the
  // automatic share, which is why a press of 0.3 survives it.
  const Case cases[] = {
      {"defaults, no press", 0, 0, 0, 0, {}, 0.0f},
      {"accelerate press alone", 0, 0, 0, 0, {.accelInput = 0.7f}, 0.7f},
      {"auto accel", 0.6f, 0, 0, 0, {}, 0.6f},
      {"brake cancels auto accel", 0.6f, 0, 0, 0, {.brakeInput = 1}, 0.0f},
      {"brake never reduces a press", 0.6f, 0, 0, 0, {.accelInput = 0.3f, .brakeInput = 1}, 0.3f},
      {"steering adds", 0.2f, 0.5f, 0, 0, {.steerInput = -1}, 0.5f},
      {"drift adds", 0, 0, 0.8f, 0, {.driftButton = true}, 0.8f},
      {"boost adds", 0, 0, 0, 0.9f, {.boostButton = true}, 0.9f},
  };
  for (const Case& c : cases) {
    // A new rig for each row keeps the tuning and the target of one case out of the next.
    Rig rig;
    InputManager& m = *rig.manager;
    m.mobileAutoAccel = c.autoAccel;
    m.mobileSteerAccel = c.steerAccel;
    m.mobileDriftAccel = c.driftAccel;
    m.mobileBoostAccel = c.boostAccel;
    // The setters fill only the target. MobileInput changes when the mobile channel runs, here
    // inside the tick.
    m.SetAccelMobile(c.target.accelInput);
    m.SetBrakeMobile(c.target.brakeInput);
    m.SetSteerMobile(c.target.steerInput);
    m.SetDriftMobile(c.target.driftButton);
    m.SetBoostMobile(c.target.boostButton);
    rig.world.Tick(0.02f);  // both channels run; the standard one polls nothing pressed
    EXPECT_NEAR(InputManager::MobileInput.accelInput, c.wantAccel, 1e-6f) << c.what;
  }
}

TEST(InputManager, DriftHoldKeepsTheLastSteer) {
  for (float hold : {0.5f, 0.0f}) {
    Rig rig;
    InputManager& m = *rig.manager;
    m.mobileDriftHoldSteer = hold;
    m.SetSteerMobile(-1);
    m.RunMobile();
    m.SetDriftMobile(true);
    m.SetSteerMobile(0);  // released during the drift; a zero never overwrites the last steer
    m.RunMobile();
    // The second run shows that the held steer is taken from the last real press and not from the
    // previous output, which would shrink from -0.5 to -0.25.
    m.RunMobile();
    // The -0.5 is the last steer -1 times the hold 0.5. It is written for these two hold values,
    // so another one in the loop needs a new expression here.
    EXPECT_FLOAT_EQ(InputManager::MobileInput.steerInput, -0.5f * (hold > 0 ? 1 : 0)) << hold;
    m.SetDriftMobile(false);
    m.RunMobile();
    EXPECT_FLOAT_EQ(InputManager::MobileInput.steerInput, 0.0f);
  }
}

TEST(InputManager, StandardChannelEdgesAndTheZKey) {
  Rig rig;
  ScriptedControls& c = rig.controls;
  c.axes = {{"Accel", 1.0f}, {"Horizontal", -0.25f}, {"Camera X", 0.5f}};
  c.held = {"Boost", "Item"};
  c.downThisFrame = {"Boost", "Item"};
  rig.world.Tick(0.02f);
  EXPECT_FLOAT_EQ(InputManager::accelInput, 1.0f);
  EXPECT_FLOAT_EQ(InputManager::steerInput, -0.25f);
  EXPECT_FLOAT_EQ(InputManager::camRotInput.x, 0.5f);
  EXPECT_TRUE(InputManager::boostButton);
  EXPECT_TRUE(InputManager::boostButtonDown);
  EXPECT_TRUE(InputManager::itemButtonDown) << "the Item button (the gamepad's Y) presses";
  c.downThisFrame.clear();  // still held, no new edge
  // 122 is the character code of a lower-case z.
  c.keysDown = {122};
  rig.world.Tick(0.02f);
  EXPECT_TRUE(InputManager::boostButton);
  EXPECT_FALSE(InputManager::boostButtonDown);
  EXPECT_TRUE(InputManager::itemButtonDown) << "the Z key presses";
  c.keysDown.clear();
  // "Item" is still in held here, so the item press must come from edges and not from the held
  // state.
  rig.world.Tick(0.02f);
  EXPECT_FALSE(InputManager::itemButtonDown) << "held: no new press";
}

TEST(InputManager, RestartReloadsTheSceneAndTheMobileChannelStillRuns) {
  Rig rig;
  InputManager* before = rig.manager;
  before->SetAccelMobile(0.4f);
  rig.controls.downThisFrame = {"Restart"};
  // With the static result cleared, the 0.4 can only come from the coming tick. The target was set
  // on the old manager, so that one must finish its mobile channel after asking for the reload.
  InputManager::MobileInput = {};
  rig.world.Tick(0.02f);
  EXPECT_FLOAT_EQ(InputManager::MobileInput.accelInput, 0.4f) << "the frame's work went on";
  rig.controls.downThisFrame.clear();
  // The old pointer is only compared and not followed, since its object belonged to the scene that
  // was replaced.
  EXPECT_NE(rig.manager, before) << "the scene was built anew";
  EXPECT_EQ(rig.world.CurrentScene().Name(), "Track");
}

TEST(InputManager, EmptyRestartNameSwitchesThePollOff) {
  Rig rig;
  InputManager* before = rig.manager;
  before->restartButtonName = "";
  rig.controls.downThisFrame = {""};  // even a control that answers to the empty name
  rig.world.Tick(0.02f);
  EXPECT_FALSE(rig.world.SceneChangePending());
  // A second frame gives a requested load the time to rebuild the scene, which would change
  // rig.manager.
  rig.world.Tick(0.02f);
  EXPECT_EQ(rig.manager, before) << "the scene was not rebuilt";
}

TEST(InputManager, MobileItemPressLastsOneFrame) {
  Rig rig;
  rig.manager->PressItemMobile();
  EXPECT_TRUE(rig.manager->MobileTarget().itemButtonDown) << "raised at once";
  int framesSeen = 0;
  // Counting over four frames leaves open which frame shows the press, but fails both when it is
  // lost and when it repeats.
  for (int i = 0; i < 4; ++i) {
    rig.world.Tick(0.02f);
    if (InputManager::MobileInput.itemButtonDown) ++framesSeen;
  }
  EXPECT_EQ(framesSeen, 1) << "the mobile channel sees the press in exactly one frame";
  EXPECT_FALSE(rig.manager->MobileTarget().itemButtonDown);
}

TEST(HandleController, TurnsClampsAndSnapsStraight) {
  engine::World world;
  auto& bars = world.CreateObject("bars");
  auto& tyre = world.CreateObject("tyre");
  auto& h = world.CreateObject("h").AddComponent<HandleController>();
  h.handlebars = &bars;
  h.FrontTyre = &tyre;
  // A full axis for 0.1 s turns by 10 degrees, so the rate is 100 degrees per second.
  h.Turn(-1.0f, 0.1f);
  EXPECT_NEAR(engine::Quaternion::Angle(tyre.GetTransform().LocalRotation(), engine::Quaternion::Euler(0, -10, 0)), 0,
              1e-3)
      << "the tyre turns with the bars about its vertical axis";
  h.Turn(1.0f, 0.1f);  // back to straight
  for (int i = 0; i < 45; ++i) h.Turn(1.0f, 0.01f);  // 0.45 s of full axis
  // 45 steps of 0.01 s at that rate reach 45 degrees, the limit. The next 0.1 s would lead to 55
  // and must change nothing.
  EXPECT_NEAR(h.HandleRotation(), 45.0f, 1e-3f);
  h.Turn(1.0f, 0.1f);
  EXPECT_FLOAT_EQ(h.HandleRotation(), 45.0f);
  h.Turn(0.0f, 0.1f);
  // With a zero axis the bars are drawn straight at once, whatever angle is stored.
  EXPECT_NEAR(engine::Quaternion::Angle(bars.GetTransform().LocalRotation(), engine::Quaternion::Identity()), 0, 1e-3);
  EXPECT_FLOAT_EQ(h.HandleRotation(), 45.0f) << "the stored angle is kept for the next press";
}
