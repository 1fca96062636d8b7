// Preset records, the preset control, and their JSON files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kart/KartPresetControl.h"
#include "kart/KartPresetFiles.h"
#include "tests/kart/KartTestWorld.h"

using namespace Skidpan;

namespace {
// The records saved from a kart with class defaults equal the records' own defaults.
template <class P, class SaveFn>
void ExpectDefaultsMatchKart(SaveFn save) {
  P fromKart;
  // Spoil every field first so the save has to write it.
  P::VisitFields(fromKart, [](const char*, auto& f) {
    using T = std::decay_t<decltype(f)>;
    if constexpr (std::is_same_v<T, float>)
      f = 12345;
    else if constexpr (std::is_same_v<T, int>)
      f = 12345;
    else if constexpr (std::is_same_v<T, bool>)
      f = !f;
  });
  save(fromKart);
  EXPECT_EQ(KartPresetToJson(fromKart), KartPresetToJson(P{})) << P::kFileStem;
}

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
  KartWallsPreset walls;
  walls.wallCollisionProps = WallDetectProps(WallCollision::CollisionType::Tag, 0.2f, 4, "Barrier");
  f.control->LoadWallsPreset(&walls);
  EXPECT_EQ(f.kart->wallCollisionProps, walls.wallCollisionProps);
}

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

TEST(KartPresetFiles, ShippedPresetsAreTheClassDefaults) {
  KartPresetSet set;
  std::string error;
  ASSERT_TRUE(LoadKartPresetDir(std::string(SKIDPAN_SOURCE_DIR) + "/assets/presets", set, error)) << error;
  EXPECT_EQ(set.Count(), 10);
  EXPECT_EQ(KartPresetToJson(*set.boost), KartPresetToJson(KartBoostPreset{}));
  EXPECT_EQ(KartPresetToJson(*set.dimensions), KartPresetToJson(KartDimensionsPreset{}));
  EXPECT_EQ(KartPresetToJson(*set.walls), KartPresetToJson(KartWallsPreset{}));
  EXPECT_TRUE(std::isinf(set.boost->boostReserveLimit));
}

TEST(KartPresetFiles, BrokenRecordsSayWhichFieldAndWhy) {
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {R"({"maxSpeed": "fast"})", "field \"maxSpeed\": expected a number"},
      {R"({"maxSped": 3})", "field \"maxSped\": unknown field"},
      {R"({"maxSpeed": 1e300})", "field \"maxSpeed\": the number is outside"},
      {R"([1, 2])", "must be a JSON object"},
      {R"({"maxSpeed": 3,)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    KartSpeedPreset p;
    std::string error;
    EXPECT_FALSE(ParseKartPreset(c.text, p, error)) << c.text;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(p.maxSpeed, 30) << "a failed parse leaves the record alone";
  }
  struct Other {
    const char* text;
    const char* expect;
  } others[] = {
      {R"({"boostType": "Turbo"})", "field \"boostType\": unknown value \"Turbo\""},
      {R"({"boostType": 7})", "out of range"},
      {R"({"maxBoosts": 1.5})", "expected a whole number"},
      {R"({"canBoost": 1})", "expected true or false"},
  };
  for (const Other& c : others) {
    KartBoostPreset p;
    std::string error;
    EXPECT_FALSE(ParseKartPreset(c.text, p, error)) << c.text;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " -> " << error;
  }
  KartWheelsPreset wheels;
  std::string error;
  EXPECT_FALSE(ParseKartPreset(R"({"wheelCastMask": -1})", wheels, error));
  EXPECT_NE(error.find("cannot be negative"), std::string::npos) << error;
  KartDimensionsPreset dims;
  EXPECT_FALSE(ParseKartPreset(R"({"cornerCastSize": [1, 2]})", dims, error));
  EXPECT_NE(error.find("three numbers"), std::string::npos) << error;
  EXPECT_FALSE(ParseKartPreset(R"({"cornerCastOffset": [0, 1e300, 0]})", dims, error));
  EXPECT_NE(error.find("field \"cornerCastOffset\": the y number is outside the range of a float"),
            std::string::npos)
      << error;
  EXPECT_EQ(dims.cornerCastOffset, engine::Vector3(0, 0, 0)) << "a failed parse leaves the record alone";
  KartWallsPreset walls;
  EXPECT_FALSE(ParseKartPreset(R"({"wallCollisionProps": {"wallDotLimit": "x"}})", walls, error));
  EXPECT_NE(error.find("field \"wallCollisionProps\".wallDotLimit: expected a number"), std::string::npos)
      << error;
  // Any whole-number detection type is kept (outside 0..3 it means the normal test).
  ASSERT_TRUE(
      ParseKartPreset(R"({"wallCollisionProps": {"wallDetectionType": 9, "wallTag": "W"}})", walls, error));
  EXPECT_EQ(int(walls.wallCollisionProps.wallDetectionType), 9);
  EXPECT_EQ(walls.wallCollisionProps.wallTag, "W");
}

TEST(KartPresetFiles, FolderErrorsNameTheFile) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "skidpan_kart_presets_test";
  fs::remove_all(dir);
  KartPresetSet set;
  std::string error;
  EXPECT_FALSE(LoadKartPresetDir(dir, set, error));
  EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
  fs::create_directories(dir);
  EXPECT_FALSE(LoadKartPresetDir(dir, set, error));
  EXPECT_NE(error.find("none of the preset files"), std::string::npos) << error;
  {
    std::ofstream(dir / "jump.json") << R"({"jumpForce": 250, "canJump": false})";
    std::ofstream(dir / "speed.json") << R"({"maxSpeed": true})";
  }
  EXPECT_FALSE(LoadKartPresetDir(dir, set, error));
  EXPECT_NE(error.find("speed.json: field \"maxSpeed\""), std::string::npos) << error;
  fs::remove(dir / "speed.json");
  ASSERT_TRUE(LoadKartPresetDir(dir, set, error)) << error;
  EXPECT_EQ(set.Count(), 1);
  EXPECT_EQ(set.jump->jumpForce, 250);
  EXPECT_FALSE(set.jump->canJump);
  EXPECT_EQ(set.jump->jumpDuration, 0.1f);  // left out: class default
  // Round trip through the writer.
  set.jump->jumpStickForce = 0.3f;
  ASSERT_TRUE(WriteKartPresetDir(dir, set, error)) << error;
  KartPresetSet again;
  ASSERT_TRUE(LoadKartPresetDir(dir, again, error)) << error;
  EXPECT_EQ(KartPresetToJson(*again.jump), KartPresetToJson(*set.jump));
  fs::remove_all(dir);
}
