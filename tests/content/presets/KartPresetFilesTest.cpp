// Kart preset files: the shipped records, broken records and folders, and the
// range every tuning field is held to.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "content/presets/KartPresetFiles.h"

using namespace Skidpan;
using content::KartPresetToJson;
using content::LoadKartPresetDir;
using content::ParseKartPreset;
using content::WriteKartPresetDir;

namespace {

// Parses text as a record of type P; returns the error ("" when it parsed).
template <class P>
std::string ErrorOf(const std::string& text, P* out = nullptr) {
  // The record starts from its class defaults, so fields the text leaves out keep them.
  P p;
  std::string error;
  // The caller's record is written only on success; after a refusal it still holds what it held
  // before.
  if (ParseKartPreset(text, p, error)) {
    if (out) *out = p;
    return "";
  }
  // A refusal without a message is given some text here, because the empty string already means
  // the record parsed.
  return error.empty() ? "failed without a message" : error;
}

}  // namespace

// Records are compared by their JSON text, so one comparison covers whatever the writer puts out
// for that type. Both sides go through the same writer, which leaves number formatting out of the
// question.
TEST(KartPresetFiles, ShippedPresetsAreTheClassDefaults) {
  KartPresetSet set;
  std::string error;
  ASSERT_TRUE(LoadKartPresetDir(std::string(SKIDPAN_SOURCE_DIR) + "/assets/presets", set, error)) << error;
  // One record for each of the ten preset types, the same ten that DefaultsAreInsideTheirRanges
  // goes through.
  EXPECT_EQ(set.Count(), 10);
  EXPECT_EQ(KartPresetToJson(*set.boost), KartPresetToJson(KartBoostPreset{}));
  EXPECT_EQ(KartPresetToJson(*set.dimensions), KartPresetToJson(KartDimensionsPreset{}));
  EXPECT_EQ(KartPresetToJson(*set.walls), KartPresetToJson(KartWallsPreset{}));
  // Equal text alone would not show that the limit is infinite, so the loaded value itself is
  // checked as well.
  EXPECT_TRUE(std::isinf(set.boost->boostReserveLimit));
}

// Every preset folder the game ships reads within the ranges.
TEST(KartPresetFiles, EveryShippedFolderLoads) {
  namespace fs = std::filesystem;
  int folders = 0;
  // The walk yields what lies below assets/presets but not that folder itself, which the test
  // above loads.
  for (const auto& e : fs::recursive_directory_iterator(std::string(SKIDPAN_SOURCE_DIR) + "/assets/presets")) {
    if (!e.is_directory()) continue;
    bool holdsRecords = false;
    // A folder that only groups other folders has no .json of its own. It must be skipped, because
    // the loader refuses a folder without preset files.
    for (const auto& f : fs::directory_iterator(e.path())) holdsRecords = holdsRecords || f.path().extension() == ".json";
    if (!holdsRecords) continue;
    KartPresetSet set;
    std::string error;
    EXPECT_TRUE(LoadKartPresetDir(e.path(), set, error)) << error;
    ++folders;
  }
  // Without this check a walk that met no preset folder would pass without having loaded anything.
  EXPECT_GT(folders, 0);
}

// Each ErrorOf call parses its text while the table is being built; the loop below only compares
// strings. The cases cover wrong types, misspelt names, a wrong top level and cut-off text. The
// mask 4294967296 is 2 to the power 32, which needs a 33rd bit. Faults inside a nested object or
// an array carry the whole path, as in wallCollisionProps.wallDotLimit or cornerCastOffset[1].
TEST(KartPresetFiles, BrokenRecordsSayWhichFieldAndWhy) {
  struct Case {
    std::string error;
    const char* expect;
  } cases[] = {
      {ErrorOf<KartSpeedPreset>(R"({"maxSpeed": "fast"})"), "maxSpeed: must be a number from 0 to 500, got \"fast\""},
      {ErrorOf<KartSpeedPreset>(R"({"maxSped": 3})"), "maxSped: unknown field for a speed preset"},
      {ErrorOf<KartSpeedPreset>(R"([1, 2])"), "must hold a JSON object"},
      {ErrorOf<KartSpeedPreset>(R"({"maxSpeed": 3,)"), "is not valid JSON"},
      {ErrorOf<KartBoostPreset>(R"({"boostType": "Turbo"})"), "boostType: must be one of DriftAuto, DriftManual, Manual"},
      {ErrorOf<KartBoostPreset>(R"({"boostType": 7})"), "boostType: must be one of"},
      {ErrorOf<KartBoostPreset>(R"({"maxBoosts": 1.5})"), "maxBoosts: must be a whole number"},
      {ErrorOf<KartBoostPreset>(R"({"canBoost": 1})"), "canBoost: must be true or false"},
      {ErrorOf<KartWheelsPreset>(R"({"wheelCastMask": -1})"), "wheelCastMask: must be a layer mask"},
      {ErrorOf<KartWheelsPreset>(R"({"wheelCastMask": 4294967296})"), "wheelCastMask: must be a layer mask"},
      {ErrorOf<KartDimensionsPreset>(R"({"cornerCastSize": [1, 2]})"), "cornerCastSize: must be three numbers"},
      {ErrorOf<KartDimensionsPreset>(R"({"cornerCastOffset": [0, 1e300, 0]})"), "cornerCastOffset[1]: must be three"},
      {ErrorOf<KartWallsPreset>(R"({"wallCollisionProps": {"wallDotLimit": "x"}})"),
       "wallCollisionProps.wallDotLimit: must be a number from -1 to 1"},
      {ErrorOf<KartWallsPreset>(R"({"wallCollisionProps": {"wallDotLimit": 3}})"),
       "wallCollisionProps.wallDotLimit: must be a number from -1 to 1 (got 3)"},
      {ErrorOf<KartWallsPreset>(R"({"wallCollisionProps": {"wallColour": 3}})"), "wallCollisionProps.wallColour: unknown"},
  };
  // The expected text needs to be only a part of the message, so a case may stop before the range
  // or the value. A record that wrongly parses gives an empty message, which contains none of the
  // expected texts and so fails here.
  for (const Case& c : cases) EXPECT_NE(c.error.find(c.expect), std::string::npos) << c.expect << " -> " << c.error;

  // A failed parse leaves the record alone.
  KartSpeedPreset speed;
  std::string error;
  // 1e38 is valid JSON and fits a float, so it is the range of 0 to 500 that refuses it. The 30
  // checked next is the class default that the record was created with.
  EXPECT_FALSE(ParseKartPreset(R"({"maxSpeed": 1e38})", speed, error));
  EXPECT_EQ(speed.maxSpeed, 30);
  // Every fault of a record is reported, one line each.
  EXPECT_FALSE(ParseKartPreset(R"({"maxSpeed": -1, "acceleration": "lots", "spinDecel": 2})", speed, error));
  // The first value is below its range and the second has the wrong type. Finding both names and a
  // line break shows that the parser went on after the first fault.
  EXPECT_NE(error.find("maxSpeed"), std::string::npos) << error;
  EXPECT_NE(error.find("acceleration"), std::string::npos) << error;
  EXPECT_NE(error.find('\n'), std::string::npos) << error;
  // Any whole-number detection type is kept (outside 0..3 it means the normal test).
  KartWallsPreset walls;
  // 9 lies outside 0..3 and must come back as 9, neither refused nor changed to another value. The
  // tag beside it shows that the rest of the nested object is read too.
  ASSERT_EQ(ErrorOf<KartWallsPreset>(R"({"wallCollisionProps": {"wallDetectionType": 9, "wallTag": "W"}})", &walls), "");
  EXPECT_EQ(int(walls.wallCollisionProps.wallDetectionType), 9);
  EXPECT_EQ(walls.wallCollisionProps.wallTag, "W");
}

// Values that crashed, exhausted memory or filled reports with NaN: numbers
// beyond double range, whole numbers that size buffers, huge or infinite
// tunings, and a nearest-surface search that could never finish a step.
TEST(KartPresetFiles, OutOfRangeTuningIsRefusedWithFieldAndRange) {
  // Two kinds of refusal meet in this table. 1e400 is beyond the largest double, about 1.8e308, so
  // the text fails as JSON and no field is named. 1e38 can be read as a number, so the field's own
  // range refuses it and the message gives field, range and value. The whole numbers go up to
  // 18446744073709551615, the largest unsigned 64-bit value, which must be refused rather than
  // wrap round to a small or negative count that looks acceptable.
  struct Case {
    std::string error;
    const char* expect;
  } cases[] = {
      {ErrorOf<KartSpeedPreset>(R"({"maxSpeed": 1e400})"), "is not valid JSON"},
      {ErrorOf<KartSpeedPreset>(R"({"maxSpeed": -1e400})"), "is not valid JSON"},
      {ErrorOf<KartSpeedPreset>(R"({"maxSpeed": 1e38})"), "maxSpeed: must be a number from 0 to 500 (got 1e+38)"},
      {ErrorOf<KartSpeedPreset>(R"({"maxSpeed": "infinity"})"), "maxSpeed: must be a number from 0 to 500 (got \"infinity\")"},
      {ErrorOf<KartSpeedPreset>(R"({"maxSpeed": -3})"), "maxSpeed: must be a number from 0 to 500 (got -3)"},
      {ErrorOf<KartSteerPreset>(R"({"maxSteer": 1e38})"), "maxSteer: must be a number from 0 to 100"},
      {ErrorOf<KartSuspensionPreset>(R"({"springForce": "infinity"})"), "springForce: must be a number"},
      {ErrorOf<KartGravityPreset>(R"({"gravityAdd": 1e38})"), "gravityAdd: must be a number from -1000 to 1000"},
      {ErrorOf<KartGravityPreset>(R"({"gravityDir": [0, "-infinity", 0]})"), "gravityDir[1]"},
      {ErrorOf<KartJumpPreset>(R"({"jumpForce": 1e38})"), "jumpForce: must be a number from 0 to 10000"},
      {ErrorOf<KartWheelsPreset>(R"({"maxWheelCastHits": 2147483647})"),
       "maxWheelCastHits: must be a whole number from 1 to 64 (got 2147483647)"},
      {ErrorOf<KartWheelsPreset>(R"({"maxWheelCastHits": 100000000})"), "maxWheelCastHits: must be a whole number"},
      {ErrorOf<KartWheelsPreset>(R"({"maxWheelCastHits": 18446744073709551615})"), "maxWheelCastHits: must be a whole"},
      {ErrorOf<KartDimensionsPreset>(R"({"maxCollisionContactPoints": 1000000})"), "maxCollisionContactPoints: must be"},
      {ErrorOf<KartGravityPreset>(R"({"gravityCastLayers": 1})"), "gravityCastLayers: must be a whole number from 2 to 64"},
      {ErrorOf<KartGravityPreset>(R"({"gravityCastSegments": 0})"), "gravityCastSegments: must be a whole number from 1"},
      {ErrorOf<KartGravityPreset>(R"({"gravityCastsPerFrame": 2000000000})"), "gravityCastsPerFrame: must be a whole"},
      {ErrorOf<KartBoostPreset>(R"({"maxBoosts": -1})"), "maxBoosts: must be a whole number from 0 to 100"},
      {ErrorOf<KartDimensionsPreset>(R"({"frontLength": 0})"), "frontLength: must be a number from 0.01 to 100"},
  };
  // As above, a case that parsed has an empty message and fails the search.
  for (const Case& c : cases) EXPECT_NE(c.error.find(c.expect), std::string::npos) << c.expect << " -> " << c.error;

  // Where a field's range reaches infinity, "infinity" is a value.
  KartBoostPreset boost;
  ASSERT_EQ(ErrorOf<KartBoostPreset>(R"({"boostReserveLimit": "infinity"})", &boost), "");
  EXPECT_TRUE(std::isinf(boost.boostReserveLimit));
  // The ends of a range are inside it.
  ASSERT_EQ(ErrorOf<KartWheelsPreset>(R"({"maxWheelCastHits": 64})"), "");
  // One record tries both directions: 500 is the top of maxSpeed's range, and -1 is the bottom of
  // the other field's.
  ASSERT_EQ(ErrorOf<KartSpeedPreset>(R"({"maxSpeed": 500, "autoStopNormalDotLimit": -1})"), "");
}

// Every class default lies inside its own range, so a written record reads back.
TEST(KartPresetFiles, DefaultsAreInsideTheirRanges) {
  // The parameter's type is the preset type itself, so this one lambda serves every record, and
  // kFileStem names the failing one.
  auto check = [](auto record) {
    using P = decltype(record);
    P back;
    std::string error;
    // A default outside its range would make a file written from an untouched record unreadable.
    // For the boost preset this also means that the infinite reserve limit has to be written in a
    // form the parser takes, since JSON has no number for infinity.
    EXPECT_TRUE(ParseKartPreset(KartPresetToJson(record), back, error)) << P::kFileStem << ": " << error;
  };
  check(KartDimensionsPreset{});
  check(KartSpeedPreset{});
  check(KartSteerPreset{});
  check(KartSuspensionPreset{});
  check(KartWheelsPreset{});
  check(KartJumpPreset{});
  check(KartGravityPreset{});
  check(KartDriftPreset{});
  check(KartBoostPreset{});
  check(KartWallsPreset{});
}

TEST(KartPresetFiles, FolderErrorsNameTheFile) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that happen at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("skidpan_kart_presets_test_" + std::to_string(::getpid()));
  // The first load below needs the folder to be missing, so leftovers under the same name go
  // first.
  fs::remove_all(dir);
  KartPresetSet set;
  std::string error;
  EXPECT_FALSE(LoadKartPresetDir(dir, set, error));
  EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
  fs::create_directories(dir);
  // The folder now exists but is empty, which is a different error from a missing one.
  EXPECT_FALSE(LoadKartPresetDir(dir, set, error));
  EXPECT_NE(error.find("none of the preset files"), std::string::npos) << error;
  {
    // Each stream is a temporary that closes its file at the end of the statement, so the text is
    // on disk before the folder is loaded.
    std::ofstream(dir / "jump.json") << R"({"jumpForce": 250, "canJump": false})";
    std::ofstream(dir / "speed.json") << R"({"maxSpeed": true})";
    std::ofstream(dir / "wheels.json") << R"({"maxWheelCastHits": 1e400})";
  }
  // The good jump.json does not save the load. Both broken files are reported from one call, each
  // with its full path, so the loader must not stop at the first.
  EXPECT_FALSE(LoadKartPresetDir(dir, set, error));
  EXPECT_NE(error.find((dir / "speed.json").string() + ": maxSpeed: must be a number"), std::string::npos) << error;
  EXPECT_NE(error.find((dir / "wheels.json").string() + ": is not valid JSON"), std::string::npos) << error;
  fs::remove(dir / "speed.json");
  fs::remove(dir / "wheels.json");
  // A folder may hold only some of the presets: with jump.json left alone the load succeeds and
  // the count is 1. The assertion also guards the uses of set.jump that follow.
  ASSERT_TRUE(LoadKartPresetDir(dir, set, error)) << error;
  EXPECT_EQ(set.Count(), 1);
  EXPECT_EQ(set.jump->jumpForce, 250);
  EXPECT_FALSE(set.jump->canJump);
  EXPECT_EQ(set.jump->jumpDuration, 0.1f);  // left out: class default
  // Round trip through the writer.
  set.jump->jumpStickForce = 0.3f;
  // The folder still holds the jump.json made by hand above, so the writer has to replace it for
  // the changed value to come back.
  ASSERT_TRUE(WriteKartPresetDir(dir, set, error)) << error;
  // A fresh set makes sure the compared values come from the disk and not from the record just
  // written.
  KartPresetSet again;
  ASSERT_TRUE(LoadKartPresetDir(dir, again, error)) << error;
  EXPECT_EQ(KartPresetToJson(*again.jump), KartPresetToJson(*set.jump));
  // A folder named like a record is not one; a link to a record file is read.
  fs::create_directories(dir / "boost.json");
  // An empty object is a valid record with every field at its default. The file's own name belongs
  // to no preset, so it counts only through the link made next.
  std::ofstream(dir / "kept-elsewhere.json") << "{}";
  fs::create_symlink(dir / "kept-elsewhere.json", dir / "drift.json");
  KartPresetSet linked;
  ASSERT_TRUE(LoadKartPresetDir(dir, linked, error)) << error;
  EXPECT_EQ(linked.boost, nullptr);
  EXPECT_NE(linked.drift, nullptr);
  // The two are jump.json from the round trip and drift.json through its link. The folder
  // boost.json and kept-elsewhere.json add nothing.
  EXPECT_EQ(linked.Count(), 2);
  fs::remove_all(dir);
}
