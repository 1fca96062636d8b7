// Standings, checkpoint distances, the countdown and the race display.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "drivers/BasicWaypoint.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "items/Item.h"
#include "items/ItemCaster.h"
#include "kart/Kart.h"
#include "race/CarCpmanager.h"
#include "race/RaceManager.h"
#include "race/RaceStartingCountDown.h"
#include "race/RankingRule.h"
#include "race/UIControl.h"
#include "tests/kart/KartTestWorld.h"

using engine::Vector3;

namespace {
// RankInPlace sees an entry only through the key function it is given, so this struct needs no
// kart or world. The name takes no part in the order and only identifies who ended up where.
struct Entry {
  const char* name;
  int laps;
  float distance;
};
}  // namespace

// Each case lists a starting order and the names expected from first to last place. In the last
// case c and b share 3 laps, so 9 beats 1 and c leads; d follows with 1 lap, and its 700 cannot
// lift it over b; a is last with 0 laps.
TEST(Ranking, LapsFirstThenDistanceAndTiesKeepTheirOrder) {
  struct Case {
    std::vector<Entry> in;
    std::vector<const char*> want;
  } cases[] = {
      {{{"a", 1, 120}, {"b", 1, 150}}, {"b", "a"}},            // same lap: the larger distance leads
      {{{"a", 2, 10}, {"b", 1, 300}}, {"a", "b"}},             // a lap ahead stays ahead
      {{{"a", 1, 300}, {"b", 2, 10}}, {"b", "a"}},             // and moves ahead with less distance
      {{{"a", 1, 50}, {"b", 1, 50}, {"c", 1, 50}}, {"a", "b", "c"}},  // all equal: order kept
      {{{"a", 0, 5}, {"b", 3, 1}, {"c", 3, 9}, {"d", 1, 700}}, {"c", "b", "d", "a"}},
  };
  for (auto& c : cases) {
    // Ranking reorders the array it is given, so it works on a copy and the case table stays as
    // written.
    std::vector<Entry> e = c.in;
    race::RankInPlace(e.data(), int(e.size()), [](const Entry& x) { return race::Standing{x.laps, x.distance}; });
    for (size_t i = 0; i < e.size(); ++i) EXPECT_STREQ(e[i].name, c.want[i]) << "place " << i + 1;
  }
}

TEST(RaceManager, CheckpointDistancesAlongTheRouteAndPlacesEveryTenthOfASecond) {
  engine::World w;
  auto& holder = w.CreateObject("Checkpoints");
  // The legs are 30 along x and then 40 along z, so the route turns a corner and its length
  // differs from the straight line.
  const Vector3 at[3] = {{0, 0, 0}, {30, 0, 0}, {30, 0, 40}};
  Skidpan::BasicWaypoint* cps[3];
  for (int i = 0; i < 3; ++i) {
    // The checkpoints are created as children of the holder in route order, and the manager
    // receives only the holder's transform, not a list.
    auto& o = w.CreateObject("cp", &holder.GetTransform());
    o.GetTransform().SetPosition(at[i]);
    cps[i] = &o.AddComponent<Skidpan::BasicWaypoint>();
  }
  auto& rm = w.CreateObject("RaceManager").AddComponent<RaceManager>();
  CarCpmanager* karts[2];
  for (int i = 0; i < 2; ++i) karts[i] = &w.CreateObject("kart").AddComponent<CarCpmanager>();
  rm.carfordistance = {karts[0], karts[1]};
  rm.checkPointHolder = &holder.GetTransform();
  w.Flush();
  rm.SetCheckPoints();
  EXPECT_EQ(rm.totalCheckpoints, 3);
  EXPECT_FLOAT_EQ(cps[0]->distance, 0);
  EXPECT_FLOAT_EQ(cps[1]->distance, 30);
  // Distances add up leg by leg: 30 + 40 = 70. A straight line from the first checkpoint to the
  // third would give 50.
  EXPECT_FLOAT_EQ(cps[2]->distance, 70);

  // Both karts stand at the same default position, so only the laps can separate them. The kart
  // listed second gets more laps, which forces a swap.
  karts[0]->laps = 1;
  karts[1]->laps = 2;
  w.Tick(0.05f);
  EXPECT_EQ(karts[0]->carPosition, 0) << "the first ranking comes 0.1 s after the set-up";
  // Together the two ticks make 0.11 s, just past the 0.1 s interval.
  w.Tick(0.06f);
  EXPECT_EQ(karts[1]->carPosition, 1);
  EXPECT_EQ(karts[0]->carPosition, 2);
  // The ranking reorders carfordistance itself, so index 0 now holds the leader. The local karts
  // array keeps creation order and is the one to use for naming a particular kart.
  EXPECT_EQ(rm.carfordistance[0].Get(), karts[1]);
}

// The grid stands on both sides of the first checkpoint: the first ranking already
// orders the karts as they stand (pole first), not all level at a progress of 0.
TEST(RaceManager, FirstRankingFollowsTheGrid) {
  engine::World w;
  auto& holder = w.CreateObject("Checkpoints");
  // Both checkpoints have x = 0, so the route runs purely along z and the expected progress is a
  // plain difference in z.
  for (float z : {40.0f, 110.0f}) {
    auto& o = w.CreateObject("cp", &holder.GetTransform());
    o.GetTransform().SetPosition({0, 0, z});
    o.AddComponent<Skidpan::BasicWaypoint>();
  }
  auto& rm = w.CreateObject("RaceManager").AddComponent<RaceManager>();
  const float grid[4] = {37, 43, 49, 55};  // the player at the back, 3 m short of the checkpoint
  CarCpmanager* karts[4];
  for (int i = 0; i < 4; ++i) {
    auto& k = w.CreateObject("kart");
    // Karts alternate 3 m to either side of the route line. That offset must not count as
    // progress.
    k.GetTransform().SetPosition({i % 2 ? 3.0f : -3.0f, 0, grid[i]});
    karts[i] = &k.AddComponent<CarCpmanager>();
  }
  rm.carfordistance = {karts[0], karts[1], karts[2], karts[3]};
  rm.checkPointHolder = &holder.GetTransform();
  w.Flush();
  rm.SetCheckPoints();
  w.Tick(0.11f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(karts[i]->carPosition, 4 - i) << "kart " << i;
    // Progress is signed and measured along the route: -3, 3, 9 and 15. For kart 0 the
    // straight-line distance to the checkpoint would be about 4.24, which would wrongly put it
    // ahead of kart 1.
    EXPECT_NEAR(karts[i]->distance, grid[i] - 40, 0.01f) << "kart " << i;
  }
}

TEST(Countdown, LengthsZeroOneAndThree) {
  // Times in shows must ascend, because the clock only runs forward within a case. The display
  // hides half a second after "Go!" appears, so length 3 gives 3 + 0.5 = 3.5, and a negative
  // length behaves like 0.
  struct Case { int length; std::vector<std::pair<float, const char*>> shows; float hiddenAt; } cases[] = {
      {0, {{0.0f, "Go!"}, {0.45f, "Go!"}}, 0.5f},
      {-2, {{0.0f, "Go!"}}, 0.5f},
      {1, {{0.0f, "1"}, {0.95f, "1"}, {1.05f, "Go!"}}, 1.5f},
      {3, {{0.0f, "3"}, {1.05f, "2"}, {2.05f, "1"}, {3.05f, "Go!"}}, 3.5f},
  };
  for (auto& c : cases) {
    engine::World w;
    auto& display = w.CreateObject("Count");
    auto& label = display.AddComponent<engine::ui::Label>();
    auto& cd = w.CreateObject("Countdown").AddComponent<RaceStartingCountDown>();
    cd.countdownLength = c.length;
    cd.countdownText = &label;
    // The label receives the text, while this object is the one switched off at the end.
    cd.Text = &display;
    const float step = 0.01f;
    float t = 0;
    w.Tick(step);  // the start step shows the first text
    t += step;
    for (auto [at, text] : c.shows) {
      // The small tolerance absorbs rounding from adding 0.01 repeatedly; without it a sum just
      // below the target would cost an extra tick.
      while (t + 1e-4f < at) {
        w.Tick(step);
        t += step;
      }
      EXPECT_EQ(label.text, text) << "length " << c.length << " at " << at << " s";
    }
    // Stops about two steps before the hiding time, so the check below fails if the display
    // disappears early.
    while (t + 1e-4f < c.hiddenAt - 0.02f) {
      w.Tick(step);
      t += step;
    }
    EXPECT_TRUE(display.ActiveSelf()) << "length " << c.length << " still showing just before " << c.hiddenAt;
    // Each wait ends in the first frame past its time, so a frame's length per step is allowed.
    for (int i = 0; i < 8; ++i) w.Tick(step);
    EXPECT_FALSE(display.ActiveSelf()) << "length " << c.length << " hidden at " << c.hiddenAt;
  }
}

TEST(RaceDisplay, MetersItemNameIconAndUses) {
  kart_test::KartTestWorld w;
  Skidpan::Kart& kart = w.AddKart();
  // The caster sits on the kart's root and has to exist before Initialize, which looks it up from
  // the kart.
  auto& caster = w.lastKartRoot->AddComponent<Skidpan::ItemCaster>();
  auto& rocket = w.world.CreateObject("Rocket").AddComponent<Skidpan::Item>();
  rocket.itemName = "Rocket";
  auto& odd = w.world.CreateObject("Odd").AddComponent<Skidpan::Item>();
  odd.itemName = "Banana";
  auto& hud = w.world.CreateObject("Hud");
  auto& ui = hud.AddComponent<Skidpan::UIControl>();
  auto& reserve = w.world.CreateObject("Reserve").AddComponent<engine::ui::Slider>();
  auto& air = w.world.CreateObject("Air").AddComponent<engine::ui::Slider>();
  auto& itemText = w.world.CreateObject("Item").AddComponent<engine::ui::Label>();
  auto& ammo = w.world.CreateObject("Ammo").AddComponent<engine::ui::Label>();
  engine::SceneObject* icons[4];
  const char* iconNames[4] = {"Rocket", "Bomb", "Boost", "Bounce"};
  for (int i = 0; i < 4; ++i) icons[i] = &w.world.CreateObject(iconNames[i]);
  ui.Rocket = icons[0];
  ui.Bomb = icons[1];
  ui.Boost = icons[2];
  ui.Bounce = icons[3];
  ui.boostReserveMeter = &reserve;
  ui.airTimeMeter = &air;
  ui.itemText = &itemText;
  ui.ammoText = &ammo;
  w.Flush();
  ui.Initialize(&kart);
  // An assert rather than an expect, since the item checks below mean nothing if the display reads
  // another caster or none.
  ASSERT_EQ(ui.caster.Get(), &caster);

  // An infinite reserve limit uses the cap: 5 of 10 fills half.
  kart.boostReserveLimit = std::numeric_limits<float>::infinity();
  // Dividing by the infinite limit itself would give 0 and an empty meter.
  kart.boostReserve = 5;
  ui.airTimeCap = 0;  // divides by 0.01, not by 0
  caster.GiveItem(&rocket, 3);
  // Called directly instead of through a world tick, so the display reads exactly the values set
  // above.
  ui.OnFrame();
  EXPECT_FLOAT_EQ(reserve.Value(), 0.5f);
  // Division by a zero cap would yield infinity or NaN, and isfinite rejects both.
  EXPECT_TRUE(std::isfinite(air.Value()));
  EXPECT_EQ(itemText.text, "Rocket");
  EXPECT_EQ(ammo.text, "x3");
  EXPECT_TRUE(icons[0]->ActiveSelf());
  EXPECT_FALSE(icons[1]->ActiveSelf());

  // Giving a second item replaces the first, so the rocket icon that was just on has to go off
  // again.
  caster.GiveItem(&odd, 1);  // a name none of the icons knows: shown, no icon
  ui.OnFrame();
  EXPECT_EQ(itemText.text, "Banana");
  for (auto* i : icons) EXPECT_FALSE(i->ActiveSelf());
  EXPECT_EQ(ammo.text, "x1");

  // Only the count is cleared here, not the item, so zero ammo alone must be enough to show "No
  // Item" and blank the count instead of showing "x0".
  caster.ammo = 0;  // after the last use
  ui.OnFrame();
  EXPECT_EQ(itemText.text, "No Item");
  EXPECT_EQ(ammo.text, "");
  for (auto* i : icons) EXPECT_FALSE(i->ActiveSelf());
}
