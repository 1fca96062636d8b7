// Every panel of the menus laid out on a 16:9 screen, a wide phone and a 4:3
// screen: nothing pressable or written overlaps something else of its panel,
// every text fits its box, nothing sticks out of the screen, and on the phone
// every button is a thumb's size.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "MenuWorld.h"
#include "engine/ads/TestAdLayout.h"
#include "engine/render/Camera.h"
#include "engine/ui/Font.h"

namespace {

using namespace engine::ui;

struct Item {
  Widget* widget;
  Rect rect;
  bool clipped;
  Rect clip;
};

bool IsAncestor(const Widget* a, const Widget* b) {
  for (const engine::Transform* t = b->GetTransform().Parent(); t; t = t->Parent())
    if (t == &a->GetTransform()) return true;
  return false;
}

// Fills its parent widget exactly.
bool Covers(const Widget* w) {
  auto* p = w->GetTransform().Parent();
  auto* pw = p ? p->Object().GetComponent<Widget>() : nullptr;
  return pw && dynamic_cast<const Button*>(w) && pw->GetRect() == w->GetRect();
}

bool Overlap(const Rect& a, const Rect& b) {
  const float e = 0.5f;  // touching edges do not count
  return a.x + e < b.Right() && b.x + e < a.Right() && a.y + e < b.Bottom() && b.y + e < a.Bottom();
}

bool Inside(const Rect& outer, const Rect& r) {
  return r.x >= outer.x - 0.5f && r.y >= outer.y - 0.5f && r.Right() <= outer.Right() + 0.5f &&
         r.Bottom() <= outer.Bottom() + 0.5f;
}

// Buttons, toggles, sliders and texts with something to say.
bool Matters(Widget* w) {
  if (auto* l = dynamic_cast<Label*>(w)) return !l->text.empty();
  return dynamic_cast<Button*>(w) || dynamic_cast<Slider*>(w);
}

std::string Name(Widget* w) { return w->Object().name; }

void CheckPanel(MenuWorld& m, const std::string& state, engine::Vector2 screen) {
  SCOPED_TRACE(state + " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
  std::vector<Canvas*> canvases;
  m.world.FindObjectsOfType<Canvas>(canvases);
  for (Canvas* c : canvases) {
    Rect screenRect{0, 0, c->Size().x, c->Size().y};
    std::vector<Item> items;
    for (size_t i = 0; i < c->WidgetCount(); ++i) {
      Widget* w = c->WidgetAt(i);
      if (!w->Object().ActiveInHierarchy() || !Matters(w)) continue;
      Item it{w, w->GetRect(), false, {}};
      // Inside a scroll view: only what shows in its window counts.
      for (auto* t = w->GetTransform().Parent(); t; t = t->Parent())
        if (auto* s = t->Object().GetComponent<ScrollView>()) {
          it.clipped = true;
          it.clip = s->GetRect();
          break;
        }
      if (it.clipped && !Overlap(it.rect, it.clip)) continue;
      items.push_back(it);
    }
    for (auto& it : items) {
      if (!it.clipped) EXPECT_TRUE(Inside(screenRect, it.rect)) << Name(it.widget) << " sticks out of the screen";
      if (auto* l = dynamic_cast<Label*>(it.widget)) {
        float need = l->PreferredWidth(m.widgets.Fonts());
        EXPECT_LE(need, it.rect.w + 1.0f) << Name(l) << " \"" << l->text << "\" does not fit its box";
        EXPECT_GE(l->fontSize * c->Scale(), 16.0f) << Name(l) << " is too small to read";
      }
    }
    for (size_t i = 0; i < items.size(); ++i)
      for (size_t j = i + 1; j < items.size(); ++j) {
        Widget* a = items[i].widget;
        Widget* b = items[j].widget;
        if (IsAncestor(a, b) || IsAncestor(b, a)) continue;
        // A cover over its whole card (a locked level's mark) lies under the card's texts by design.
        if (Covers(a) || Covers(b)) continue;
        // Texts drawn on a picture or a meter they belong to: same parent widget chain.
        if (a->GetTransform().Parent() == b->GetTransform().Parent() && dynamic_cast<Label*>(a) &&
            dynamic_cast<Slider*>(b))
          continue;
        Rect ra = items[i].rect, rb = items[j].rect;
        if (items[i].clipped) ra = ra.Intersect(items[i].clip);
        if (items[j].clipped) rb = rb.Intersect(items[j].clip);
        EXPECT_FALSE(Overlap(ra, rb)) << Name(a) << " overlaps " << Name(b);
      }
    // A thumb's size on a phone: 1080 pixels high and about 400 pixels an inch make 9 mm
    // about 140 pixels, and the canvas matches that height.
    if (screen.x == 2400)
      for (auto& it : items)
        if (auto* b = dynamic_cast<Button*>(it.widget); b && b->interactable && !it.clipped)
          EXPECT_GE(std::min(it.rect.w, it.rect.h) * c->Scale(), 138.0f) << Name(b) << " is too small to touch";
  }
}

struct State {
  const char* name;
  std::function<void(MenuWorld&)> go;
};

std::vector<State> States() {
  return {
      {"main menu", [](MenuWorld&) {}},
      {"settings", [](MenuWorld& m) { m.Press("Settings"); }},
      {"exit dialog", [](MenuWorld& m) { m.Press("Exit"); }},
      {"loading", [](MenuWorld& m) { m.Press("Play"); }},
      {"garage, owned car", [](MenuWorld& m) { m.ToGarage(); }},
      {"garage, locked car", [](MenuWorld& m) { m.ToGarage(), m.Press("Car1"); }},
      {"garage, buy offer", [](MenuWorld& m) { m.ToGarage(), m.Press("Car1"), m.Press("Buy"); }},
      {"garage, not enough coins", [](MenuWorld& m) { m.ToGarage(), m.Press("Car1"), m.Press("Buy"), m.Press("UnlockYes"); }},
      {"garage, free coins", [](MenuWorld& m) { m.ToGarage(), m.Press("FreeCoins"); }},
      {"garage, car bought",
       [](MenuWorld& m) {
         m.store.SetInt("TotalEarning", 1000000);
         m.ToGarage(), m.Press("Car1"), m.Press("Buy"), m.Press("UnlockYes");
       }},
      {"level selection", [](MenuWorld& m) { m.ToLevels(); }},
      {"level selection, all open",
       [](MenuWorld& m) {
         m.store.SetInt("UnlockedLevel", 99);
         for (int i = 0; i < 20; ++i) m.store.SetInt("level" + std::to_string(i), 3);
         m.ToLevels();
       }},
      {"lock notice", [](MenuWorld& m) { m.ToLevels(), m.Press("Level1Lock"); }},
  };
}

const engine::Vector2 kScreens[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}};

TEST(MenuLayout, EveryPanelFitsEveryScreen) {
  for (engine::Vector2 screen : kScreens)
    for (const State& s : States()) {
      MenuWorld m(screen);
      m.Open();
      s.go(m);
      m.Seconds(1.2f);  // tweens done
      CheckPanel(m, s.name, screen);
    }
}

// The screen rectangle (pixels) the garage's car takes on its turntable as it
// turns, seen by the menu camera.
Rect ShowroomCar(MenuWorld& m, engine::Vector2 screen) {
  auto* cam = m.Object("MenuCamera");
  auto* stand = m.Object("Showroom");
  auto* camera = cam ? cam->GetComponent<engine::Camera>() : nullptr;
  if (!camera || !stand) return {};
  engine::Vector3 at = stand->GetTransform().Position();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  // The body and wheels up to 0.8 m within 1.4 m of the axis, the driver's helmet up to 1.15 m within 0.5 m.
  const struct {
    float radius, low, high;
  } parts[] = {{1.4f, 0.0f, 0.8f}, {0.5f, 0.0f, 1.15f}};
  for (const auto& part : parts)
    for (int i = 0; i < 32; ++i)
      for (float y : {part.low, part.high}) {
      float a = float(i) * float(M_PI) / 16.0f;
      engine::Vector3 p = camera->WorldToScreenPoint(
          at + engine::Vector3{part.radius * std::cos(a), y, part.radius * std::sin(a)}, screen);
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
  return {x0, y0, x1 - x0, y1 - y0};
}

// With ads on, the menus' banner holds the bottom middle of the screen: no
// button, text, meter or panel of the menus lies under it. In the garage
// nothing but the lock mark of a locked car lies over the car itself.
TEST(MenuLayout, NothingSitsUnderTheBannerOrOverTheGarageCar) {
  for (engine::Vector2 screen : kScreens)
    for (const State& s : States()) {
      SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
      MenuWorld m(screen);
      m.Open();
      s.go(m);
      m.Seconds(1.2f);
      engine::Rect b = engine::ads::TestAdLayout::Banner(screen, engine::ads::AdPosition::BottomCenter);
      const Rect banner{b.x, b.y, b.w, b.h};
      const bool garage = m.Panel() == "GaragePanel" && m.Showing("Showroom");
      const Rect car = garage ? ShowroomCar(m, screen) : Rect{};
      if (garage) {
        ASSERT_GT(car.w, 100.0f);
        ASSERT_LT(car.w, screen.x * 0.6f);
      }
      std::vector<Canvas*> canvases;
      m.world.FindObjectsOfType<Canvas>(canvases);
      for (Canvas* c : canvases)
        for (size_t i = 0; i < c->WidgetCount(); ++i) {
          Widget* w = c->WidgetAt(i);
          if (!w->Object().ActiveInHierarchy()) continue;
          auto* image = dynamic_cast<Image*>(w);
          const bool drawn = Matters(w) || (image && image->color.a > 0.05f);
          Rect r = w->GetRect().Scaled(c->Scale());
          // Whole-screen backs and dims are not in the way of anything.
          if (!drawn || r.w * r.h > 0.8f * screen.x * screen.y) continue;
          for (auto* t = w->GetTransform().Parent(); t; t = t->Parent())
            if (auto* sv = t->Object().GetComponent<ScrollView>()) r = r.Intersect(sv->GetRect().Scaled(c->Scale()));
          if (r.w <= 0 || r.h <= 0) continue;
          EXPECT_FALSE(Overlap(r, banner)) << Name(w) << " lies under the banner";
          bool lockMark = false;
          for (auto* t = &w->GetTransform(); t; t = t->Parent()) lockMark = lockMark || t->Object().name == "CarLocked";
          if (garage && c->Object().name == "MenuCanvas" && !lockMark)
            EXPECT_FALSE(Overlap(r, car)) << Name(w) << " covers the car";
        }
    }
}

TEST(MenuLayout, TheCanvasMatchesHeightOnWideScreensAndWidthOnNarrowOnes) {
  using content::menu::CanvasFit;
  EXPECT_EQ(CanvasFit::MatchFor({1920, 1080}), 1.0f);
  EXPECT_EQ(CanvasFit::MatchFor({2400, 1080}), 1.0f);
  EXPECT_EQ(CanvasFit::MatchFor({1280, 720}), 1.0f);
  EXPECT_EQ(CanvasFit::MatchFor({1024, 768}), 0.0f);
  EXPECT_EQ(CanvasFit::MatchFor({0, 0}), 1.0f);
  // The showroom's camera keeps the 16:9 sideways view on a 4:3 screen.
  using content::menu::FitView;
  EXPECT_EQ(FitView::FieldOfViewFor(36, {2400, 1080}), 36.0f);
  float fov = FitView::FieldOfViewFor(36, {1024, 768});
  float sideways43 = std::atan(std::tan(fov * 0.5f * float(M_PI) / 180) * 4.0f / 3.0f);
  float sideways169 = std::atan(std::tan(18 * float(M_PI) / 180) * 16.0f / 9.0f);
  EXPECT_NEAR(sideways43, sideways169, 1e-4f);
}

}  // namespace
