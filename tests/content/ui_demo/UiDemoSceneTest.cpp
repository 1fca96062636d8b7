// The demo scene played headless by its scripted tour: input, widgets, tweens
// and sound working together, frame by frame, with no window and no device.
#include <gtest/gtest.h>

#include "content/ui_demo/UiDemo.h"
#include "engine/app/Services.h"
#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace {

using namespace engine;

struct DemoRun : ::testing::Test {
  InputSystem input;
  AudioSystem audio;
  ui::UiSystem widgets{std::string(SKIDPAN_SOURCE_DIR) + "/assets/fonts"};
  SystemServices services{SystemServices::OpenMode::LogOnly};
  World world;
  DemoRun() {
    for (WorldSystem* s : std::initializer_list<WorldSystem*>{&input, &audio, &widgets, &services}) world.AddSystem(s);
    widgets.SetScreenSize({1280, 720});
  }
  ~DemoRun() override {
    for (WorldSystem* s : std::initializer_list<WorldSystem*>{&input, &audio, &widgets, &services})
      world.RemoveSystem(s);
  }
  void Play(const std::string& script, int frames) {
    world.AddScene("ui-demo", [script](Scene& s) { content::BuildUiDemo(s, script); });
    world.LoadScene("ui-demo");
    for (int i = 0; i < frames; ++i) world.Tick(1.0f / 60.0f);
  }
  template <class T>
  T* Widget(const char* name) {
    SceneObject* o = world.Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
};

TEST_F(DemoRun, TheTourClicksTweensScrollsAndHoldsTheTouchControls) {
  Play("tour", 60);
  auto* bar = Widget<ui::Slider>("Loading bar");
  auto* coins = Widget<ui::Label>("Coins");
  ASSERT_TRUE(bar && coins);
  EXPECT_GT(bar->Value(), 0.0f);  // half way through its 2 s tween
  EXPECT_LT(bar->Value(), 112.0f);
  EXPECT_EQ(bar->Value(), std::round(bar->Value()));  // whole numbers
  EXPECT_NEAR(input.GetAxis("Accel"), 1.0f, 1e-4f);    // the Go pedal is held
  EXPECT_GT(input.GetAxis("Horizontal"), 0.3f);         // steering right
  EXPECT_TRUE(input.GetKey(key::Z));
  auto* engineSound = world.Find("Engine sound")->GetComponent<SoundPlayer>();
  EXPECT_TRUE(engineSound->IsPlaying());
  auto* list = Widget<ui::ScrollView>("Levels");
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->HorizontalPosition(), 0.0f);

  for (int i = 0; i < 120; ++i) world.Tick(1.0f / 60.0f);
  EXPECT_EQ(bar->Value(), 112.0f);
  EXPECT_EQ(coins->text, " 500 $ ");
  EXPECT_TRUE(engineSound->IsPlaying());  // a loop goes on
  EXPECT_GT(engineSound->Time(), 0.0f);

  // Everything the canvas shows becomes quads, glyphs included.
  ui::DrawList list2;
  widgets.Render(world, list2);
  size_t glyphs = 0;
  for (auto& q : list2.quads) glyphs += q.alphaTexture;
  EXPECT_GT(list2.quads.size(), 200u);
  EXPECT_GT(glyphs, 100u);
}

TEST_F(DemoRun, ThePanelOpensOverEverythingAndBlocksWhatIsBehind) {
  Play("panel", 20);
  SceneObject* modal = world.Find("Modal");
  ASSERT_NE(modal, nullptr);
  EXPECT_TRUE(modal->ActiveInHierarchy());
  auto* canvas = world.FindObjectOfType<ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  // The Load button lies under the panel: a press there reaches the panel, not the button.
  auto* load = Widget<ui::Button>("Load");
  ASSERT_NE(load, nullptr);
  ui::Widget* hit = canvas->HitTest(load->ScreenRect().Center());
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->GetTransform().IsChildOf(modal->GetTransform()));
  EXPECT_EQ(canvas->PressTargetAt(load->ScreenRect().Center()), nullptr);
}

}  // namespace
