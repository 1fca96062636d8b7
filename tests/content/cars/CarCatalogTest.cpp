// The garage's cars and the computer karts' looks as shipped, and how broken
// car files are reported and stood in for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "content/cars/CarCatalog.h"

namespace content::cars {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(SKIDPAN_SOURCE_DIR) / "assets";

// Ends each message with a newline, so a search in the joined text does not match across two
// neighbouring messages. An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

TEST(CarCatalog, ShipsSixCarsFromFreeToFifteenWins) {
  CarCatalog c = LoadCarCatalog(kAssets);
  EXPECT_TRUE(c.errors.empty()) << Joined(c.errors);
  // Stops the test on a wrong count, since the lines below index the first car and call back().
  ASSERT_EQ(c.cars.size(), 6u);
  EXPECT_EQ(c.cars[0].price, 0);
  for (size_t i = 1; i < c.cars.size(); ++i) {
    EXPECT_GT(c.cars[i].price, c.cars[i - 1].price) << c.cars[i].name << " costs more than the car before it";
    EXPECT_GT(c.cars[i].stats.speed, c.cars[i - 1].stats.speed) << c.cars[i].name << " is faster than the one before";
  }
  // Fifteen wins at up to 300 coins each buy the dearest car.
  EXPECT_LE(c.cars.back().price, 15 * 300);
  // Together with the line above this holds the dearest price between 3600 and 4500 coins, so
  // twelve full wins are at most just enough and fifteen always are.
  EXPECT_GE(c.cars.back().price, 12 * 300);
  for (const CarRecord& car : c.cars) {
    EXPECT_FALSE(car.name.empty());
    EXPECT_NE(car.presets.speed, nullptr) << car.name << " has its own speed preset";
    EXPECT_NE(car.presets.steer, nullptr) << car.name << " has its own steering preset";
    // The garage figures are fractions from 0 to 1, the same range the parser enforces when it
    // refuses a power of 1.5 further down.
    for (float s : {car.stats.power, car.stats.speed, car.stats.handling}) {
      EXPECT_GE(s, 0.0f);
      EXPECT_LE(s, 1.0f);
    }
    KartModel m = BuildCarModel(car.look);
    ASSERT_NE(m.body, nullptr);
    EXPECT_GT(m.body->TriangleCount(), 50u);
  }
  // The top speed the garage shows follows the tuning.
  for (size_t i = 1; i < c.cars.size(); ++i)
    EXPECT_GT(c.cars[i].presets.speed->maxSpeed, c.cars[i - 1].presets.speed->maxSpeed);
}

TEST(CarCatalog, RivalsHaveThreeLooksAndPresetsForEveryLevel) {
  CarCatalog c = LoadCarCatalog(kAssets);
  // The loops and the last-level lookup below use levels 0 to 11, so fewer than twelve would make
  // them meaningless.
  ASSERT_GE(c.rivals.size(), 12u);
  for (int level = 0; level < 12; ++level)
    for (int k = 0; k < 3; ++k) EXPECT_NE(c.RivalPresets(level, k).speed, nullptr) << level << " " << k;
  EXPECT_NE(c.rivalLooks[0].colors.body, c.rivalLooks[1].colors.body);
  EXPECT_NE(c.rivalLooks[1].colors.body, c.rivalLooks[2].colors.body);
  // The field gets faster from the first level to the last.
  float first = 0, last = 0;
  // Sums the three karts of a level before comparing, so a single kart may be slower in the last
  // level as long as the field as a whole is faster.
  for (int k = 0; k < 3; ++k) {
    first += c.RivalPresets(0, k).speed->maxSpeed;
    last += c.RivalPresets(11, k).speed->maxSpeed;
  }
  EXPECT_LT(first, last);
  // Out-of-range questions answer with the nearest level, or nothing for a wrong kart.
  EXPECT_EQ(c.RivalPresets(99, 0).speed, c.RivalPresets(static_cast<int>(c.rivals.size()) - 1, 0).speed);
  // Levels are clamped at both ends: 99 gives the last level and -3 gives level 0. Comparing the
  // pointers shows it is the very same record, not just an equal one.
  EXPECT_EQ(c.RivalPresets(-3, 0).speed, c.RivalPresets(0, 0).speed);
  // Karts run from 0 to 2, so 3 is the first wrong one. It is not clamped like the level but
  // yields an empty set.
  EXPECT_EQ(c.RivalPresets(0, 3).Count(), 0);
  EXPECT_EQ(c.Car(-1).name, c.cars.front().name);
  EXPECT_EQ(c.Car(100).name, c.cars.back().name);
}

TEST(CarCatalog, ParseNamesTheFieldThatIsWrong) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // Nested fields are expected by their dotted path, such as stats.power. Unknown keys are refused
  // as well as bad values, and a presets folder may neither climb out with dots nor be an absolute
  // path.
  const Case cases[] = {
      {R"({"price": 5, "stats": {"power": 0.5, "speed": 0.5, "handling": 0.5}})", "name"},
      {R"({"name": "A", "price": -5, "stats": {"power": 0.5, "speed": 0.5, "handling": 0.5}})", "price"},
      {R"({"name": "A", "price": 5, "stats": {"power": 1.5, "speed": 0.5, "handling": 0.5}})", "stats.power"},
      {R"({"name": "A", "price": 5})", "stats"},
      {R"({"name": "A", "price": 5, "stats": {"power": 0.5, "speed": 0.5, "handling": 0.5}, "colour": {}})",
       "colour"},
      {R"({"name": "A", "price": 5, "stats": {"power": 0.5, "speed": 0.5, "handling": 0.5},
           "colors": {"body": "red"}})", "colors.body"},
      {R"({"name": "A", "price": 5, "stats": {"power": 0.5, "speed": 0.5, "handling": 0.5},
           "model": {"noseLength": 9}})", "model.noseLength"},
      {R"({"name": "A", "price": 5, "stats": {"power": 0.5, "speed": 0.5, "handling": 0.5},
           "presets": "../../etc"})", "presets"},
      {R"({"name": "A", "price": 5, "stats": {"power": 0.5, "speed": 0.5, "handling": 0.5},
           "presets": "/abs/path"})", "presets"},
      {R"({"name": "A", "price": 5, "stats": {"power": NaN}})", "not valid JSON"},
      {R"([1, 2])", "one JSON object"},
  };
  for (const Case& c : cases) {
    CarRecord car;
    // A marker value: if a failing parse wrote into the record before giving up, this name would
    // be lost.
    car.name = "kept";
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseCarRecord(c.json, "car9.json", car, errors)) << c.json;
    ASSERT_FALSE(errors.empty()) << c.json;
    // The field may be named in any of the messages, while the file name must already be in the
    // first.
    EXPECT_NE(Joined(errors).find(c.expected), std::string::npos) << Joined(errors);
    EXPECT_NE(errors[0].find("car9.json"), std::string::npos);
    EXPECT_EQ(car.name, "kept") << "a failed parse leaves the record alone";
  }
}

TEST(CarCatalog, BrokenFilesKeepTheGarageWhole) {
  const auto dir = std::filesystem::path(SKIDPAN_BINARY_DIR) / "car-catalog-test";
  // Clears what an earlier run may have left, since a failed ASSERT returns before any cleanup at
  // the end.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "cars");
  std::filesystem::create_directories(dir / "presets/cars/quick");
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before the catalog reads it.
  std::ofstream(dir / "presets/cars/quick/speed.json") << R"({"maxSpeed": 41})";
  std::ofstream(dir / "cars/car0.json")
      << R"({"name": "Quick", "price": 300, "stats": {"power": 0.5, "speed": 0.5, "handling": 0.5}, "presets": "presets/cars/quick"})";
  std::ofstream(dir / "cars/car1.json") << "{ broken";
  std::ofstream(dir / "cars/car2.json")
      << R"({"name": "Lost", "price": 10, "stats": {"power": 0.5, "speed": 0.5, "handling": 0.5}, "presets": "presets/none"})";
  // There is no car3.json, so loading ends before this file and it must not become a fourth car.
  std::ofstream(dir / "cars/car4.json") << R"({"name": "After a gap"})";

  CarCatalog c = LoadCarCatalog(dir);
  ASSERT_EQ(c.cars.size(), 3u) << "numbering stops at the first gap";
  EXPECT_EQ(c.cars[0].name, "Quick");
  EXPECT_EQ(c.cars[0].price, 0) << "the first car is free whatever its file says";
  ASSERT_NE(c.cars[0].presets.speed, nullptr);
  // The value 41 appears only in the preset file, which proves that the folder was resolved
  // against the root passed to LoadCarCatalog.
  EXPECT_FLOAT_EQ(c.cars[0].presets.speed->maxSpeed, 41);
  EXPECT_EQ(c.cars[1].name, "Car 2") << "a broken file keeps its place with built-in values";
  EXPECT_EQ(c.cars[2].name, "Lost");
  EXPECT_EQ(c.cars[2].presets.Count(), 0) << "a missing preset folder leaves the kart's own tuning";
  const std::string all = Joined(c.errors);
  EXPECT_NE(all.find("car0.json: price"), std::string::npos) << all;
  EXPECT_NE(all.find("car1.json"), std::string::npos) << all;
  EXPECT_NE(all.find("car2.json: presets"), std::string::npos) << all;
  // No rivals.json was written in this folder, and its absence has to be reported too.
  EXPECT_NE(all.find("rivals.json"), std::string::npos) << all;
  // Without rivals.json the three computer karts still look different.
  EXPECT_NE(c.rivalLooks[0].colors.body, c.rivalLooks[1].colors.body);

  // Only the car files go; with even car0.json gone, the list must still hold one car to drive.
  std::filesystem::remove_all(dir / "cars");
  CarCatalog none = LoadCarCatalog(dir);
  ASSERT_EQ(none.cars.size(), 1u) << "no car files: one built-in car";
  EXPECT_EQ(none.cars[0].price, 0);
}

TEST(CarCatalog, RivalFoldersNamedTwiceGiveEachNamingItsRecordsOrItsMessage) {
  const auto dir = std::filesystem::path(SKIDPAN_BINARY_DIR) / "car-catalog-rivals-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "cars");
  std::filesystem::create_directories(dir / "presets/fast");
  std::filesystem::create_directories(dir / "presets/broken");
  std::ofstream(dir / "presets/fast/speed.json") << R"({"maxSpeed": 30})";
  // The folder and file exist but the speed is text, so this fails while reading the record,
  // unlike presets/none, which is not there at all.
  std::ofstream(dir / "presets/broken/speed.json") << R"({"maxSpeed": "quick"})";
  // By level and kart, the good folder stands at 0,0, 0,2 and 1,1, the broken one at 0,1 and 1,0,
  // and the missing one at 1,2.
  std::ofstream(dir / "cars/rivals.json") << R"({"levels": [
    ["presets/fast", "presets/broken", "presets/fast"],
    ["presets/broken", "presets/fast", "presets/none"]]})";

  CarCatalog c = LoadCarCatalog(dir);
  ASSERT_EQ(c.rivals.size(), 2u);
  const std::string all = Joined(c.errors);
  for (const char* field : {"levels[0][1]", "levels[1][0]", "levels[1][2]"})
    EXPECT_NE(all.find(std::string("rivals.json: ") + field + ": the kart keeps its own tuning"), std::string::npos)
        << field << "\n" << all;
  // The broken folder is named twice, yet the first message may occur only once in the list, while
  // the per-kart messages checked above come for every naming.
  EXPECT_EQ(std::count(c.errors.begin(), c.errors.end(), c.errors.front()), 1) << all;
  EXPECT_NE(all.find("maxSpeed"), std::string::npos) << all;
  // Spelling out std::pair once fixes the element type of the list, which the bare braces after it
  // then take on.
  for (auto [level, kart] : {std::pair{0, 0}, {0, 2}, {1, 1}}) {
    ASSERT_NE(c.RivalPresets(level, kart).speed, nullptr) << level << " " << kart;
    EXPECT_FLOAT_EQ(c.RivalPresets(level, kart).speed->maxSpeed, 30);
  }
  EXPECT_EQ(c.RivalPresets(0, 1).Count(), 0);
  // Each naming holds records of its own: changing one kart's leaves the others'.
  c.rivals[0].presets[0].speed->maxSpeed = 12;
  // Kart 0,0 was just set to 12. If namings of one folder shared a record, this would read 12
  // instead of the 30 from the file.
  EXPECT_FLOAT_EQ(c.RivalPresets(0, 2).speed->maxSpeed, 30);
  EXPECT_FLOAT_EQ(c.RivalPresets(1, 1).speed->maxSpeed, 30);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace content::cars
