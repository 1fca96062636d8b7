/*
 * Karts, boxes and item kinds are put into a simulated world, and items are followed from the box
 * or GiveItem through the holder to their use. The registry turns names into kinds, ItemGiver
 * hands a kind and a count to an ItemCaster, and Cast spends the ammo. Computer karts cast by
 * themselves through timed uses that wait in a queue, which is why several tests advance game time
 * in exact portions. The closing tests check what a boost and a launched projectile do once they
 * are used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/render/MeshRenderer.h"
#include "input/KartInput.h"
#include "items/BoostItem.h"
#include "items/ItemGiver.h"
#include "items/ProjectileItem.h"
#include "tests/items/ItemsTestWorld.h"

using namespace Skidpan;
using items_test::CountingItem;
using items_test::ItemsTestWorld;
using engine::Vector3;

namespace {

// An item box on the ground at z, with the box mesh the giver shows.
ItemGiver& AddBox(ItemsTestWorld& w, float z, const char* itemName = "", int ammo = 1) {
  engine::SceneObject& o = w.AddBox({0, 1, z}, {3, 2, 1.6f}, true, "box");
  // The renderer gives box.rend something to switch off while the box is away.
  o.AddComponent<engine::MeshRenderer>();
  auto& g = o.AddComponent<ItemGiver>();
  g.itemName = itemName;
  g.ammo = ammo;
  return g;
}

}  // namespace

TEST(ItemBox, HeldRocketIsKeptAndTheBoxStillGoesAwayForItsCooldown) {
  ItemsTestWorld w;
  w.AddPlane();
  w.AddRegistry({"Rocket", "Turbo"});
  ItemCaster& caster = w.AddCasterKart({0, 0.8f, 0});
  ItemGiver& box = AddBox(w, 4, "Turbo", 3);
  w.Flush();
  // The rocket is given before the kart moves, so the holder is already full when it reaches the
  // box.
  caster.GiveItem(&w.Kind("Rocket"));
  ASSERT_TRUE(box.Present());
  Kart& kart = *caster.kart;
  // The throttle is applied again in every step, and one second is enough to cover the 4 units to
  // the box.
  w.SimulateWith(1.0f, [&](int) { kart_test::Hold(kart, 1); });
  EXPECT_FALSE(box.Present()) << "the kart drove through the box";
  EXPECT_FALSE(box.rend->Enabled());
  EXPECT_FALSE(box.trig->Enabled());
  EXPECT_EQ(caster.HeldItemName(), "Rocket");
  EXPECT_EQ(caster.Ammo(), 1);
  // The box was taken at some point in the first second and was still away at its end. Another 1.1
  // s therefore passes the cooldown wherever the touch fell.
  w.Simulate(1.1f);
  EXPECT_TRUE(box.Present()) << "back after its 1 s cooldown";
  EXPECT_TRUE(box.rend->Enabled());
}

TEST(ItemBox, EmptyHolderTakesTheBoxKindAndCount) {
  ItemsTestWorld w;
  w.AddPlane();
  w.AddRegistry({"Rocket", "Turbo"});
  ItemCaster& caster = w.AddCasterKart({0, 0.8f, 0});
  AddBox(w, 4, "tURBO", 3);  // letter case does not matter
  w.Flush();
  int given = 0;
  caster.itemGivenEvent.AddListener([&] { ++given; });
  w.SimulateWith(1.0f, [&](int) { kart_test::Hold(*caster.kart, 1); });
  EXPECT_EQ(caster.HeldItemName(), "Turbo");
  EXPECT_EQ(caster.Ammo(), 3);
  // The kart may overlap the box for several steps, yet it must be given the item only once.
  EXPECT_EQ(given, 1);
}

TEST(ItemManager, LooksUpByNameOrObjectNameInAnyCaseAndDrawsEvenly) {
  ItemsTestWorld w;
  ItemManager& m = w.AddRegistry({"Rocket", "Bounce", "Bomb", "Turbo"});
  w.Flush();
  // The kinds stand in the order the names were given to AddRegistry, and the index checks below
  // rest on that.
  ASSERT_EQ(m.items.size(), 4u);
  EXPECT_EQ(m.GetItem("rocket"), m.items[0].Get());
  EXPECT_EQ(m.GetItem("BOMB"), m.items[2].Get());
  EXPECT_EQ(m.GetItem("bounceobject"), m.items[1].Get()) << "the object's name is the second test";
  // The whole name must match; a known name with one more letter finds nothing.
  EXPECT_EQ(m.GetItem("Rockets"), nullptr);
  EXPECT_EQ(m.GetItem(""), nullptr);

  std::map<Item*, int> counts;
  const int draws = 8000;
  for (int i = 0; i < draws; ++i) counts[m.GetRandomItem()]++;
  // A null draw would appear as a key of its own and make the size 5.
  ASSERT_EQ(counts.size(), 4u);
  for (auto& [item, n] : counts) {
    EXPECT_NE(item, nullptr);
    // An even draw gives 2000 each with a standard deviation of about 39, so the margin of 200 is
    // some five deviations wide and chance will hardly ever fail it.
    EXPECT_NEAR(n, draws / 4, draws / 4 * 0.1) << item->itemName;
  }
  ItemsTestWorld empty;
  ItemManager& none = empty.AddRegistry({});
  empty.Flush();
  EXPECT_EQ(none.GetRandomItem(), nullptr);
}

TEST(ItemBox, NameMatchingNoKindGivesNothingButIsTaken) {
  ItemsTestWorld w;
  w.AddPlane();
  w.AddRegistry({"Rocket"});
  ItemCaster& caster = w.AddCasterKart({0, 0.8f, 0});
  // The box stands where the kart is, so two steps bring them into contact without driving.
  ItemGiver& box = AddBox(w, 0, "Banana");
  w.Flush();
  w.Step(2);
  EXPECT_FALSE(box.Present());
  EXPECT_FALSE(caster.HasItem());
}

TEST(ItemCaster, ComputerKartUsesThreeAmmoAtOneSecondThenEveryTenth) {
  // At several frame lengths: the uses follow game time, not the frame count.
  for (float frame : {0.02f, 1.0f / 60.0f, 1.0f / 144.0f}) {
    ItemsTestWorld w;
    w.AddPlane();
    w.AddRegistry({"Rocket"});
    ItemCaster& caster = w.AddCasterKart();
    caster.casterEnem = true;
    w.Flush();
    // One frame runs before the item is given, so the delay is measured from a moment when the
    // caster is already being updated.
    w.world.Tick(frame);
    const double given = w.world.time.time;
    caster.GiveItem(&w.Kind("Rocket"), 3);
    // Two seconds reach well past the third use, due at about 1.2 s, so a fourth use would also be
    // caught.
    for (int i = 0; i < int(2.0f / frame); ++i) w.world.Tick(frame);
    const auto& uses = w.Kind("Rocket").useTimes;
    ASSERT_EQ(uses.size(), 3u) << "frame " << frame;
    // The first use comes with the first frame 1 s after the first frame of holding.
    // (counted in 0.02 s physics steps; the use times are those of the frames the steps ran in).
    EXPECT_NEAR(uses[0] - given, 1.0, 0.02 + frame + 1e-6) << "frame " << frame;
    // A use can only happen on a frame, so each gap may miss 0.1 s by up to one frame length.
    EXPECT_NEAR(uses[1] - uses[0], 0.1, frame + 1e-6);
    EXPECT_NEAR(uses[2] - uses[1], 0.1, frame + 1e-6);
    EXPECT_EQ(caster.Ammo(), 0);
  }
}

TEST(ItemCaster, LeftoverTimedUsesSpendANewItemAtOnce) {
  ItemsTestWorld w;
  w.AddRegistry({"Rocket", "Turbo"});
  ItemCaster& caster = w.AddCasterKart();
  caster.casterEnem = true;
  w.Flush();
  caster.GiveItem(&w.Kind("Rocket"), 1);
  w.Simulate(0.5f);  // half a second of pending uses, all due from 1 s on
  caster.ammo = 0;   // the rocket is lost (say, taken by a rule) before it is used
  w.Simulate(0.6f);
  // 1.1 s after the gift the first pending uses have come due and found no ammo, while later ones
  // still wait. Losing the item does not empty the queue.
  EXPECT_GT(caster.PendingTimedUses(), 0);
  caster.GiveItem(&w.Kind("Turbo"), 1);
  w.Step();
  EXPECT_EQ(w.Kind("Turbo").useTimes.size(), 1u) << "a pending use spends the new item in the next frame";
  // With nothing held no new uses are queued, so 1.5 s is enough for the rest to run out.
  w.Simulate(1.5f);
  EXPECT_EQ(caster.PendingTimedUses(), 0);
}

TEST(ItemCaster, PendingUsesStayInAFixedRingWhateverTheFrames) {
  ItemsTestWorld w;
  w.AddRegistry({"Rocket"});
  ItemCaster& caster = w.AddCasterKart();
  caster.casterEnem = true;
  w.Flush();
  // Ammo that stays held keeps the timed uses coming, which puts the longest load on the queue.
  caster.kart->spinningOut = true;  // cannot cast: the ammo stays held
  caster.GiveItem(&w.Kind("Rocket"), 2);
  // Frames of changing length, and paused frames (no game time) between them.
  const float frames[] = {0.02f, 0.0f, 1.0f / 144.0f, 0.05f, 0.0f, 1.0f / 30.0f, 0.013f, 0.0f, 0.02f, 0.011f};
  int n = 0;
  for (int k = 0; k < 30; ++k)
    for (float f : frames) {
      // The 30 rounds make 300 frames and about 4.6 s of game time, far past the first second, so
      // uses come due while others are still being added.
      w.world.Tick(f);
      ++n;
    }
  // At most one use may be waiting for each frame that was run, paused frames included.
  EXPECT_LE(caster.PendingTimedUses(), n);
  caster.kart->spinningOut = false;
  w.Simulate(1.5f);
  EXPECT_EQ(caster.Ammo(), 0) << "the held ammo is used once the kart can cast again";
}

TEST(ItemCaster, CastRules) {
  ItemsTestWorld w;
  w.AddRegistry({"Rocket"});
  ItemCaster& caster = w.AddCasterKart();
  w.Flush();
  CountingItem& rocket = w.Kind("Rocket");
  caster.GiveItem(&rocket, 2);
  caster.Cast();
  EXPECT_EQ(rocket.useTimes.size(), 0u) << "within 0.1 s of creation: timeSinceCast starts at 0";
  // 0.12 s is just over the minimum interval of 0.1 s, so the next cast is allowed.
  w.Simulate(0.12f);
  caster.Cast();
  caster.Cast();
  EXPECT_EQ(rocket.useTimes.size(), 1u) << "a second press within minCastInterval is ignored, not queued";
  EXPECT_EQ(caster.Ammo(), 1);
  int casts = 0;
  // The listener is added after the first cast, so casts counts only those that follow.
  caster.castEvent.AddListener([&] { ++casts; });

  // Waiting out the interval first makes sure that the refusals below come from the kart's state
  // and not from the timer.
  w.Simulate(0.12f);
  caster.kart->spinningOut = true;
  caster.Cast();
  caster.kart->spinningOut = false;
  caster.kart->active = false;
  caster.Cast();
  EXPECT_EQ(caster.Ammo(), 1) << "a spinning-out or inactive kart keeps its item";
  caster.kart->active = true;
  // No time has passed since the two refused casts, so a refusal must not restart the interval.
  caster.Cast();
  EXPECT_EQ(caster.Ammo(), 0);
  EXPECT_EQ(casts, 1);
  EXPECT_FALSE(caster.HasItem());
  EXPECT_EQ(caster.HeldItemName(), "");

  // The record of the cast: the kart's position, heading, gravity and collider.
  const ItemCastProperties& p = rocket.castProps;
  EXPECT_EQ(p.castKart.Get(), caster.kart.Get());
  EXPECT_EQ(p.castCollider.Get(), caster.kartCol.Get());
  EXPECT_NE(p.castCollider.Get(), nullptr);
  // The kart never drove, so the recorded speed is exactly 0 and the heading is still the starting
  // one, along z.
  EXPECT_EQ(p.castSpeed, 0.0f);
  EXPECT_NEAR(p.castDirection.z, 1.0f, 1e-4f);
  EXPECT_EQ(p.allKarts.size(), 1u);
}

TEST(ItemCaster, GiveItemReplacesOnlyAsAsked) {
  ItemsTestWorld w;
  w.AddRegistry({"Rocket", "Bomb"});
  ItemCaster& caster = w.AddCasterKart();
  w.Flush();
  Item* rocket = &w.Kind("Rocket");
  Item* bomb = &w.Kind("Bomb");
  caster.GiveItem(rocket);
  EXPECT_EQ(caster.Ammo(), 1);
  caster.GiveItem(bomb, 2, false);
  EXPECT_EQ(caster.HeldItem(), rocket) << "held: no bypass, no change";
  caster.GiveItem(bomb, 2, true);
  EXPECT_EQ(caster.HeldItem(), bomb);
  // The third argument is left out here and the held bomb is still replaced, so replacing is the
  // default.
  caster.GiveItem(rocket, 5);
  EXPECT_EQ(caster.HeldItem(), rocket);
  EXPECT_EQ(caster.Ammo(), 5);
}

TEST(ItemCaster, TheInputSourcesItemPressCasts) {
  ItemsTestWorld w;
  w.AddRegistry({"Rocket"});
  ItemCaster& caster = w.AddCasterKart();
  // The test never links the source to the caster; the caster has to find it on the kart by
  // itself.
  auto& source = w.lastKartRoot->AddComponent<KartInput>();
  w.Flush();
  caster.GiveItem(&w.Kind("Rocket"), 1);
  w.Simulate(0.2f);
  source.itemPressEvent.Invoke();
  // No step runs after the event, so the cast must happen inside Invoke itself.
  EXPECT_EQ(caster.Ammo(), 0);
}

TEST(BoostItem, AddsBoostOnlyToAKartThatCanBoost) {
  for (bool canBoost : {true, false}) {
    ItemsTestWorld w;
    w.AddPlane();
    w.AddRegistry<BoostItem>({"Turbo"});
    ItemCaster& caster = w.AddCasterKart();
    w.Flush();
    Kart& k = *caster.kart;
    k.canBoost = canBoost;
    int starts = 0;
    k.boostStartEvent.AddListener([&] { ++starts; });
    auto& turbo = w.Kind<BoostItem>("Turbo");
    turbo.boostAmount = 2;
    turbo.boostForce = 3;
    // The wait takes the caster past its minimum cast interval; without it Cast would be refused
    // and the ammo kept.
    w.Simulate(0.5f);
    caster.GiveItem(&turbo);
    // The reserve is compared with its value right before the cast, and no step runs in between
    // that could change it.
    float before = k.boostReserve;
    caster.Cast();
    EXPECT_EQ(caster.Ammo(), 0) << "used up either way";
    EXPECT_EQ(starts, canBoost ? 1 : 0);
    EXPECT_EQ(k.boostReserve > before, canBoost);
  }
}

TEST(Item, KartSwitchedOnLaterIsOnlyFoundByProjectilesThatLookAgain) {
  ItemsTestWorld w;
  w.AddPlane();
  ItemCaster& caster = w.AddCasterKart({0, 0.8f, 0}, "caster");
  w.AddKart({.position = {0, 0.8f, 15}}, "late");
  // lastKartRoot names the kart added last, so it is read right after AddKart.
  engine::SceneObject& late = *w.lastKartRoot;
  // The kart is switched off before the Flush in which the kind collects its list of karts.
  late.SetActive(false);
  engine::SceneObject& reg = w.world.CreateObject("Items");
  auto& kind = reg.AddComponent<ProjectileItem>();
  kind.itemName = "Rocket";
  bool fetch = false;
  // The builder captures fetch by reference, so a launch uses the value the loop has set at that
  // moment.
  kind.itemPrefab = [&w, &fetch](engine::Scene&) -> engine::SceneObject& {
    auto& p = w.AddProjectile({});
    p.fetchKartsDuringSpawn = fetch;
    return p.Object();
  };
  reg.AddComponent<ItemManager>();
  w.Flush();
  late.SetActive(true);
  w.Flush();
  // The one kart in the list is the caster. Switching the other on later does not add it.
  EXPECT_EQ(kind.allKarts.size(), 1u) << "created while the late kart was off";
  for (bool f : {false, true}) {
    fetch = f;
    w.Simulate(0.2f);
    caster.GiveItem(&kind);
    caster.Cast();
    auto* p = kind.spawnedItem->GetComponent<SpawnedProjectileItem>();
    ASSERT_NE(p, nullptr);
    // The kind's list offers no kart but the caster, so the first launch has no target. The second
    // looks again and finds the late kart, 15 units ahead.
    EXPECT_EQ(p->targetKart.Get() != nullptr, f) << (f ? "looks the karts up at launch" : "uses the kind's list");
    // Removing the projectile clears spawnedItem, so the next round cannot mistake the old one for
    // its own.
    kind.Deactivate();
    EXPECT_EQ(kind.spawnedItem.Get(), nullptr);
  }
}
