// The race display leaves the player's kart in sight: nothing of it covers the
// bottom centre of the screen, where the chase camera draws the kart, and none
// of it sits under the touch controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/freedrive/TouchLayout.h"
#include "content/race_scene/RaceHud.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "race/CarCpmanager.h"

namespace {
void ActivateAll(engine::Transform& t) {
  t.Object().SetActive(true);
  for (engine::Transform* c : t.Children()) ActivateAll(*c);
}

bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::vector<engine::ui::Widget*> WidgetsOn(engine::World& world, const char* canvasName) {
  std::vector<engine::ui::Widget*> widgets, out;
  world.FindObjectsOfType(widgets);
  for (auto* w : widgets) {
    bool whole = w->anchorMin.x != w->anchorMax.x || w->anchorMin.y != w->anchorMax.y;  // stretched backdrops
    if (w->GetTransform().Root().Object().name == canvasName && !whole && w->Object().ActiveInHierarchy() &&
        !dynamic_cast<engine::ui::Canvas*>(w))
      out.push_back(w);
  }
  return out;
}
}  // namespace

TEST(RaceHud, LeavesTheKartAndTheTouchControlsFree) {
  engine::World world;
  auto& im = world.CreateObject("Input").AddComponent<Skidpan::InputManager>();
  content::BuildTouchLayout(world.CurrentScene(), im, /*showAtOnce=*/true);
  auto& gm = world.CreateObject("GameManager").AddComponent<GameManager>();
  auto& laps = world.CreateObject("PlayerLaps").AddComponent<CarCpmanager>();
  content::RaceHud hud = content::BuildRaceHud(world.CurrentScene(), gm, laps);
  ASSERT_NE(hud.canvas, nullptr);
  ActivateAll(hud.canvas->GetTransform());
  world.Flush();
  std::vector<engine::ui::Widget*> display = WidgetsOn(world, "RaceCanvas");
  std::vector<engine::ui::Widget*> touch = WidgetsOn(world, "TouchControls");
  ASSERT_GE(display.size(), 10u);
  ASSERT_GE(touch.size(), 4u);
  for (engine::Vector2 screen : {engine::Vector2{1280, 720}, engine::Vector2{1024, 768}, engine::Vector2{2400, 1080}}) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    std::vector<engine::ui::Canvas*> canvases;
    world.FindObjectsOfType(canvases);
    for (auto* c : canvases) c->Layout(screen);
    // The kart behind the chase camera: the middle fifth of the width, the lowest third.
    const float kartW = screen.x * 0.2f, kartH = screen.y / 3.0f;
    const engine::ui::Rect kart{(screen.x - kartW) * 0.5f, screen.y - kartH, kartW, kartH};
    for (auto* w : display) {
      engine::ui::Rect r = w->ScreenRect();
      EXPECT_FALSE(Overlap(r, kart)) << w->Object().name << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
      for (auto* t : touch)
        EXPECT_FALSE(Overlap(r, t->ScreenRect())) << w->Object().name << " under touch control " << t->Object().name;
    }
  }
}

// After the last crossing the place on the display is the one the stars were given
// for, while the standings go on changing as the others finish.
TEST(RaceHud, ThePlaceShownAfterTheFinishIsTheJudgedOne) {
  engine::World world;
  auto& gm = world.CreateObject("GameManager").AddComponent<GameManager>();
  auto& kart = world.CreateObject("PlayerCar").AddComponent<CarCpmanager>();
  content::BuildRaceHud(world.CurrentScene(), gm, kart);
  auto& line = world.CreateObject("FinishLine");
  line.tag = "Finish";
  auto& trigger = line.AddComponent<engine::BoxCollider>();
  world.Flush();
  kart.player = true;
  kart.laps = CarCpmanager::kLapsToFinish - 1;
  kart.carPosition = 4;
  kart.OnTriggerEnter(trigger);
  ASSERT_TRUE(kart.Finished());
  kart.carPosition = 2;  // the two karts ahead slowed after their finish
  kart.OnFrame();
  ASSERT_NE(kart.posText.Get(), nullptr);
  EXPECT_EQ(kart.posText->Text(), "4");
  EXPECT_EQ(kart.CoinsEarned(), 0);
}

// The result panel says where the player finished, also when it earned no stars.
TEST(RaceHud, TheResultPanelNamesThePlace) {
  struct Case { int place; const char* text; } cases[] = {{1, "1st place"}, {2, "2nd place"}, {3, "3rd place"}, {4, "4th place"}};
  for (auto c : cases) {
    engine::World world;
    auto& gm = world.CreateObject("GameManager").AddComponent<GameManager>();
    auto& kart = world.CreateObject("PlayerCar").AddComponent<CarCpmanager>();
    content::BuildRaceHud(world.CurrentScene(), gm, kart);
    auto& line = world.CreateObject("FinishLine");
    line.tag = "Finish";
    auto& trigger = line.AddComponent<engine::BoxCollider>();
    world.Flush();
    kart.player = true;
    kart.laps = CarCpmanager::kLapsToFinish - 1;
    kart.carPosition = c.place;
    kart.OnTriggerEnter(trigger);
    ASSERT_NE(gm.lvlCompleted.Get(), nullptr);
    gm.lvlCompleted->SetActive(true);
    world.Flush();
    engine::Transform* label = gm.lvlCompleted->GetTransform().Find("Box")->Find("Place");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Object().GetComponent<engine::ui::Label>()->Text(), c.text);
  }
}

// The pause and result panels look like the menus' dialogs and read over any
// track: an opaque box on a strong dim, buttons a thumb high that stay inside
// the box, apart from each other and out from under the race's banner ad.
TEST(RaceHud, ThePanelsAreSolidAndTheirButtonsEasyToHit) {
  engine::World world;
  auto& gm = world.CreateObject("GameManager").AddComponent<GameManager>();
  auto& laps = world.CreateObject("PlayerLaps").AddComponent<CarCpmanager>();
  content::BuildRaceHud(world.CurrentScene(), gm, laps);
  world.Flush();
  for (engine::SceneObject* panel : {gm.pausePnl.Get(), gm.lvlCompleted.Get(), gm.lvlFailed.Get()}) {
    ASSERT_NE(panel, nullptr);
    SCOPED_TRACE(panel->name);
    ActivateAll(panel->GetTransform());
    world.Flush();
    auto* dim = panel->GetComponent<engine::ui::Image>();
    engine::Transform* boxT = panel->GetTransform().Find("Box");
    auto* box = boxT ? boxT->Object().GetComponent<engine::ui::Image>() : nullptr;
    ASSERT_TRUE(dim && box);
    EXPECT_GE(dim->color.a, 0.6f);
    EXPECT_GE(box->color.a, 0.95f);
    std::vector<engine::ui::Button*> buttons;
    for (engine::Transform* c : boxT->Children())
      if (auto* b = c->Object().GetComponent<engine::ui::Button>()) buttons.push_back(b);
    ASSERT_GE(buttons.size(), 2u);
    for (engine::Vector2 screen : {engine::Vector2{1280, 720}, engine::Vector2{1024, 768}, engine::Vector2{2400, 1080}}) {
      SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
      std::vector<engine::ui::Canvas*> canvases;
      world.FindObjectsOfType(canvases);
      for (auto* c : canvases) c->Layout(screen);
      const engine::ui::Rect boxRect = box->ScreenRect();
      // The race's banner: top centre, 60 of 720 pixels high (the test network's size).
      const float bannerH = screen.y / 12.0f, bannerW = 480.0f * screen.y / 720.0f;
      const engine::ui::Rect banner{(screen.x - bannerW) * 0.5f, 0, bannerW, bannerH};
      EXPECT_FALSE(Overlap(boxRect, banner));
      for (size_t i = 0; i < buttons.size(); ++i) {
        engine::ui::Rect r = buttons[i]->ScreenRect();
        EXPECT_GE(r.h, 138.0f * screen.y / 1080.0f) << buttons[i]->Object().name << " is too small to touch";
        EXPECT_TRUE(r.x >= boxRect.x && r.y >= boxRect.y && r.x + r.w <= boxRect.x + boxRect.w &&
                    r.y + r.h <= boxRect.y + boxRect.h)
            << buttons[i]->Object().name << " sticks out of its box";
        for (size_t j = i + 1; j < buttons.size(); ++j)
          EXPECT_FALSE(Overlap(r, buttons[j]->ScreenRect()))
              << buttons[i]->Object().name << " overlaps " << buttons[j]->Object().name;
      }
    }
  }
}
