// The on-screen controls follow the settings panel: steering under the
// right thumb mirrors the layout, and auto-accelerate drives on while the
// controls show, letting go only while the brake is held.
#include <gtest/gtest.h>

#include "content/freedrive/TouchLayout.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Ui.h"
#include "input/InputManager.h"

namespace {

struct TouchWorld {
  engine::SettingsStore store;
  engine::World world;
  Skidpan::InputManager* input = nullptr;
  TouchWorld(int side, int autoAccel) {
    world.Provide<engine::SettingsStore>(&store);
    store.SetInt(content::kSteerSideKey, side);
    store.SetInt(content::kAutoAccelerateKey, autoAccel);
    input = &world.CreateObject("InputManager").AddComponent<Skidpan::InputManager>();
    content::BuildTouchLayout(world.CurrentScene(), *input, /*showAtOnce=*/true);
    world.Flush();
  }
  engine::ui::Widget* Widget(const char* name) {
    auto* o = world.Find(name);
    return o ? o->GetComponent<engine::ui::Widget>() : nullptr;
  }
};

TEST(TouchLayout, SteeringSideMirrorsTheControls) {
  for (int side : {0, 1}) {
    TouchWorld t(side, 0);
    auto* steer = t.Widget("Steer");
    auto* go = t.Widget("Accelerate");
    ASSERT_TRUE(steer && go);
    EXPECT_EQ(steer->anchorMin.x, side == 1 ? 1.0f : 0.0f);
    EXPECT_EQ(go->anchorMin.x, side == 1 ? 0.0f : 1.0f);
    EXPECT_EQ(t.input->MobileTarget().accelInput, 0.0f);
  }
}

TEST(TouchLayout, AutoAccelerateDrivesOnUntilTheBrakeIsHeld) {
  TouchWorld t(0, 1);
  EXPECT_EQ(t.Widget("Accelerate"), nullptr);  // nothing for GO to do
  EXPECT_EQ(t.input->MobileTarget().accelInput, 1.0f);
  auto* brake = dynamic_cast<engine::ui::TouchButton*>(t.Widget("Brake"));
  ASSERT_NE(brake, nullptr);
  brake->onPress.Invoke();
  EXPECT_EQ(t.input->MobileTarget().accelInput, 0.0f);
  EXPECT_EQ(t.input->MobileTarget().brakeInput, 1.0f);
  brake->onRelease.Invoke();
  EXPECT_EQ(t.input->MobileTarget().accelInput, 1.0f);
  // Controls hidden (a keyboard player): the kart does not drive itself.
  t.world.Find("TouchControls")->SetActive(false);
  EXPECT_EQ(t.input->MobileTarget().accelInput, 0.0f);
}

}  // namespace
