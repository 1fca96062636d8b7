// The menus' shared pieces on their own: the loading bar's numbers, the
// splash's 2 s and its scene load, and which panel Back goes back from.
#include <gtest/gtest.h>

#include "engine/app/Services.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Builder.h"
#include "game/BackNavigation.h"
#include "game/LoadingAnimation.h"
#include "game/SplashLoader.h"

// The plain bar cuts 0.9 * 112 = 100.8 to 100, while the splash's first divides by 0.9 and keeps
// the fraction, so 0.5 gives about 62.2. Progress is limited to 1 before that division, which is
// why the splash value can reach 124.4, beyond the bar's 112. NaN counts as 0 in both.
TEST(LoadingBar, ProgressTimes112TruncatedAndTheSplashsOverNineTenths) {
  struct Case {
    float progress, bar, splash;
  } cases[] = {{0.0f, 0, 0}, {0.5f, 56, 0.5f / 0.9f * 112}, {0.9f, 100, 112}, {1.0f, 112, 112 / 0.9f},
               {-1.0f, 0, 0}, {2.0f, 112, 112 / 0.9f}, {std::nanf(""), 0, 0}};
  for (auto& c : cases) {
    EXPECT_EQ(loading::BarValue(c.progress), c.bar) << c.progress;
    EXPECT_NEAR(loading::SplashBarValue(c.progress), c.splash, 1e-3f) << c.progress;
  }
}

TEST(LoadingAnimation, RunsTheBarThenSwapsThePanels) {
  engine::World world;
  engine::SceneObject& root = world.CreateObject("Root");
  engine::ui::Canvas& canvas = engine::ui::MakeCanvas(world.CurrentScene());
  auto& bar = engine::ui::MakeSlider(canvas.GetTransform(), "Bar", {}, 0, 112, 50, {}, {}, false);
  engine::SceneObject& from = world.CreateObject("From");
  engine::SceneObject& to = world.CreateObject("To");
  engine::SceneObject& panel = world.CreateObject("Loading");
  to.SetActive(false);
  // An empty component that exists only to run the routine.
  struct Host : engine::Component {};
  auto& host = root.AddComponent<Host>();
  world.Flush();
  host.StartRoutine(loading::WaitForLoading(&bar, 0.5f, &to, &from, &panel));
  // Read before any tick: the bar stands at 0 from the moment the routine is started.
  EXPECT_EQ(bar.Value(), 0.0f);
  // 15 frames are 0.25 s, half of the 0.5 s run, so the bar has moved but the panels have not
  // swapped. The 20 frames further down bring it to about 0.58 s, past the end.
  for (int i = 0; i < 15; ++i) world.Tick(1.0f / 60.0f);
  EXPECT_GT(bar.Value(), 0.0f);
  EXPECT_EQ(bar.Value(), std::round(bar.Value()));  // whole numbers
  EXPECT_FALSE(to.ActiveSelf());
  for (int i = 0; i < 20; ++i) world.Tick(1.0f / 60.0f);
  EXPECT_EQ(bar.Value(), 112.0f);
  EXPECT_TRUE(to.ActiveSelf());
  EXPECT_FALSE(from.ActiveSelf());
  EXPECT_FALSE(panel.ActiveSelf());
}

TEST(SplashLoader, WaitsTwoSecondsThenLoadsTheNextSceneKeepingTheScreenAwake) {
  engine::SystemServices services(engine::SystemServices::OpenMode::LogOnly);
  engine::World world;
  world.AddSystem(&services);
  // Filled in by the scene's builder through the captured reference, so it stays null until the
  // splash scene has been built.
  engine::SceneObject* panel = nullptr;
  world.AddScene("Splash", [&panel](engine::Scene& s) {
    panel = &s.CreateObject("LoadingPanel");
    panel->SetActive(false);
    s.CreateObject("Loader").AddComponent<SplashLoader>().LoadingPanel = panel;
  });
  world.AddScene("Menu", [](engine::Scene& s) { s.CreateObject("MenuThing"); });
  world.LoadScene(0);
  world.Tick(1.0f / 60.0f);  // the splash becomes current
  world.Tick(1.0f / 60.0f);
  EXPECT_TRUE(services.ScreenKeptAwake());
  for (int i = 0; i < 108; ++i) world.Tick(1.0f / 60.0f);  // 1.85 s
  EXPECT_EQ(world.CurrentScene().Name(), "Splash");
  EXPECT_FALSE(panel->ActiveSelf());
  // Brings the total to about 2.2 s, past the 2 s wait and with some frames to spare for the scene
  // change.
  for (int i = 0; i < 20; ++i) world.Tick(1.0f / 60.0f);
  EXPECT_EQ(world.CurrentScene().Name(), "Menu");
  // `services` is declared before `world` and outlives it; it is taken out while both still exist.
  world.RemoveSystem(&services);
}

TEST(BackNavigation, TheTopmostShowingPanelGoesBackAndNothingWhileLoading) {
  engine::InputSystem input;
  engine::World world;
  world.AddSystem(&input);
  engine::SceneObject& menu = world.CreateObject("Menu");
  engine::SceneObject& dialog = world.CreateObject("Dialog");
  engine::SceneObject& loadingPanel = world.CreateObject("Loading");
  auto& back = world.CreateObject("Back").AddComponent<BackNavigation>();
  std::vector<std::string> calls;
  // The order of adding sets the priority: the dialog is added after the menu and so goes first
  // while both show.
  back.Add(menu, [&] { calls.push_back("menu"); });
  back.Add(dialog, [&] { calls.push_back("dialog"); });
  back.busy.push_back(&loadingPanel);
  world.Flush();
  // The key is released for a full frame, so the next call counts as a new press and not as the
  // same key held down.
  auto press = [&](int key) {
    input.SetKey(key, true);
    world.Tick(1.0f / 60.0f);
    input.SetKey(key, false);
    world.Tick(1.0f / 60.0f);
  };
  press(engine::key::Escape);  // loading: nothing
  loadingPanel.SetActive(false);
  press(engine::key::Escape);
  dialog.SetActive(false);
  // The second key has to act just like Escape. With the dialog hidden, the menu is now the
  // topmost panel showing.
  press(engine::key::AppBack);
  menu.SetActive(false);
  press(engine::key::Escape);  // nothing shows: nothing
  // Four presses give two calls: the first falls while the loading panel shows and the last finds
  // no panel active.
  EXPECT_EQ(calls, (std::vector<std::string>{"dialog", "menu"}));
  world.RemoveSystem(&input);
}
