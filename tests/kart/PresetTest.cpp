// Preset records and the preset control.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kart/KartPresetControl.h"
#include "tests/kart/KartTestWorld.h"

using namespace Skidpan;

namespace {
// The records saved from a kart with class defaults equal the records' own defaults.
template <class P, class SaveFn>
void ExpectDefaultsMatchKart(SaveFn save) {
  // Writes junk into a record, has the kart save over it, then compares the result field by field
  // with a default record. Any junk still there means the save skipped that field, and any other
  // difference means the kart's class default and the record's default have drifted apart.
  P fromKart;
  // Spoil every field first so the save has to write it.
  P::VisitFields(fromKart, [](const char*, auto& f) {
    using T = std::decay_t<decltype(f)>;
    // A bool has no out-of-range value to use as junk, so it is flipped to the opposite of its
    // default. Fields of other types, such as enums or strings, keep their default here, so for
    // them only the value is checked, not that the save wrote it.
    if constexpr (std::is_same_v<T, float>)
      f = 12345;
    else if constexpr (std::is_same_v<T, int>)
      f = 12345;
    else if constexpr (std::is_same_v<T, bool>)
      f = !f;
  });
  save(fromKart);
  // Field by field against a fresh record.
  const P fresh{};
  std::vector<const char*> names;
  P::VisitFields(fresh, [&](const char* name, const auto&) { names.push_back(name); });
  // VisitFields walks one record at a time, so the two records are paired by position: i counts
  // the outer visit, j the inner one, and only the pair with i == j is compared. This relies on
  // both visits listing the fields in the same order.
  size_t i = 0;
  P::VisitFields(fromKart, [&](const char*, const auto& f) {
    size_t j = 0;
    P::VisitFields(fresh, [&](const char*, const auto& g) {
      // The inner lambda is instantiated for every pairing of field types, also for pairs that are
      // never compared at run time. Without this compile-time check, a == between unrelated types
      // would have to compile.
      if constexpr (std::is_same_v<decltype(f), decltype(g)>) {
        if (j == i) EXPECT_TRUE(f == g) << P::kFileStem << "." << names[i];
      }
      ++j;
    });
    ++i;
  });
}

// Builds an object with the preset control added before the kart. The constructor does not flush,
// so a test can set presets and kart fields first and then let w.Flush() run the creation steps of
// both. With withKart false the kart pointer is null.
struct ControlFixture {
  kart_test::KartTestWorld w;
  Kart* kart;
  KartPresetControl* control;
  ControlFixture(bool loadOnAwake, bool withKart = true) {
    auto& obj = w.world.CreateObject("kart");
    control = &obj.AddComponent<KartPresetControl>();
    control->loadOnAwake = loadOnAwake;
    kart = withKart ? &obj.AddComponent<Kart>() : nullptr;
  }
};
}  // namespace

// The kart is flushed but otherwise untouched, so every save reads class defaults. A new preset
// group needs its own line here to be covered.
TEST(KartPresets, RecordDefaultsAreTheKartClassDefaults) {
  ControlFixture f(false);
  f.w.Flush();
  KartPresetControl& c = *f.control;
  ExpectDefaultsMatchKart<KartDimensionsPreset>([&](auto& p) { c.SaveDimensionsPreset(&p); });
  ExpectDefaultsMatchKart<KartSpeedPreset>([&](auto& p) { c.SaveSpeedPreset(&p); });
  ExpectDefaultsMatchKart<KartSteerPreset>([&](auto& p) { c.SaveSteerPreset(&p); });
  ExpectDefaultsMatchKart<KartSuspensionPreset>([&](auto& p) { c.SaveSuspensionPreset(&p); });
  ExpectDefaultsMatchKart<KartWheelsPreset>([&](auto& p) { c.SaveWheelsPreset(&p); });
  ExpectDefaultsMatchKart<KartJumpPreset>([&](auto& p) { c.SaveJumpPreset(&p); });
  ExpectDefaultsMatchKart<KartGravityPreset>([&](auto& p) { c.SaveGravityPreset(&p); });
  ExpectDefaultsMatchKart<KartDriftPreset>([&](auto& p) { c.SaveDriftPreset(&p); });
  ExpectDefaultsMatchKart<KartBoostPreset>([&](auto& p) { c.SaveBoostPreset(&p); });
  ExpectDefaultsMatchKart<KartWallsPreset>([&](auto& p) { c.SaveWallsPreset(&p); });
}

// Only speedPreset is set, so the other groups have nothing to load. minSteer must keep the value
// given before the flush, and jumpForce must keep its default of 100.
TEST(KartPresets, LoadOnAwakeWithOnlySpeedChangesOnlySpeed) {
  ControlFixture f(true);
  auto speed = std::make_shared<KartSpeedPreset>();
  speed->maxSpeed = 44;
  speed->spinDecel = 3;
  f.control->speedPreset = speed;
  f.kart->minSteer = 0.25f;  // a scene value of another group
  f.w.Flush();
  EXPECT_EQ(f.kart->maxSpeed, 44);
  EXPECT_EQ(f.kart->spinDecel, 3);
  EXPECT_EQ(f.kart->minSteer, 0.25f);
  EXPECT_EQ(f.kart->jumpForce, 100);
}

// The kart is already in Manual mode with 8 when a Manual preset with 3 arrives. The preset must
// win, so the amount ends at 3 and the old 8 is neither kept nor added.
TEST(KartPresets, LoadOverwritesTheManualAmount) {
  ControlFixture f(false);
  f.w.Flush();
  f.kart->boostType = KartBoostType::Manual;
  f.kart->boostAmount = 8;
  KartBoostPreset p;
  p.boostType = KartBoostType::Manual;
  p.boostAmount = 3;
  f.control->LoadBoostPreset(&p);
  EXPECT_EQ(f.kart->boostAmount, 3);
}

// Saves non-default steer values and loads the same record back, so a field that is written on one
// side but not read on the other would show up.
TEST(KartPresets, SaveThenLoadLeavesTheKartUnchanged) {
  ControlFixture f(false);
  f.w.Flush();
  f.kart->steerRate = 2.5f;
  f.kart->dontInvertSteerReverseAccel = false;
  KartSteerPreset p;
  f.control->SaveSteerPreset(&p);
  EXPECT_EQ(p.steerRate, 2.5f);
  f.control->LoadSteerPreset(&p);
  EXPECT_EQ(f.kart->steerRate, 2.5f);
  EXPECT_FALSE(f.kart->dontInvertSteerReverseAccel);
  // The walls record carries a nested struct with a type, a limit, a mask and a tag, so this
  // checks that the load copies it whole.
  KartWallsPreset walls;
  walls.wallCollisionProps = WallDetectProps(WallCollision::CollisionType::Tag, 0.2f, 4, "Barrier");
  f.control->LoadWallsPreset(&walls);
  EXPECT_EQ(f.kart->wallCollisionProps, walls.wallCollisionProps);
}

// loadOnAwake is on and a preset is set, so the flush itself already exercises the missing kart. A
// save must then leave the record alone, which is why p keeps 99, and a load must return quietly
// for a real record and for null.
TEST(KartPresets, ControlWithoutKartDoesNothing) {
  ControlFixture f(true, false);
  f.control->speedPreset = std::make_shared<KartSpeedPreset>();
  f.w.Flush();
  KartSpeedPreset p;
  p.maxSpeed = 99;
  f.control->SaveSpeedPreset(&p);
  EXPECT_EQ(p.maxSpeed, 99);
  f.control->LoadSpeedPreset(&p);
  f.control->LoadSpeedPreset(nullptr);
  EXPECT_EQ(f.control->kart, nullptr);
}

// The contact buffer gets its length from maxCollisionContactPoints. A size of 3 shows that the
// presets were loaded before the kart sized it; with the order reversed, the buffer would keep the
// length of the old value.
TEST(KartPresets, PresetsLoadedFirstShapeTheKartsBuffers) {
  ControlFixture f(true);
  auto wheels = std::make_shared<KartWheelsPreset>();
  wheels->maxWheelCastHits = 5;
  auto dims = std::make_shared<KartDimensionsPreset>();
  dims->maxCollisionContactPoints = 3;
  f.control->wheelsPreset = wheels;
  f.control->dimensionsPreset = dims;
  f.w.Flush();
  EXPECT_EQ(f.kart->CollisionContacts().size(), 3u);
}
