// The item kinds file: the shipped one reads cleanly; broken ones name the field.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "content/items/ItemKinds.h"
#include "items/SpawnedProjectileItem.h"

using content::items::ItemKindsResult;
using json = nlohmann::json;

namespace {

// Reads the shipped item kinds file in two ways. The first test loads it through LoadItemKinds and
// checks that its values reach a projectile. The second takes the same file as plain JSON, spoils
// one value at a time and passes the text to ParseItemKinds, expecting an error that names both
// the field and the reason. Because the broken cases start from the shipped file, they also depend
// on the order of its kinds.
const char* kAssets = SKIDPAN_SOURCE_DIR "/assets";

// Parses the file anew on each call, so a caller may edit the result freely.
json Shipped() {
  std::ifstream in(content::items::ItemKindsPath(kAssets));
  return json::parse(in);
}

}  // namespace

TEST(ItemKinds, TheShippedFileHoldsTheFourKinds) {
  ItemKindsResult r = content::items::LoadItemKinds(content::items::ItemKindsPath(kAssets));
  ASSERT_TRUE(r.ok()) << content::track::JoinMessages(r.errors);
  ASSERT_EQ(r.kinds.size(), 4u);
  const char* names[] = {"Turbo", "Rocket", "Bomb", "Bounce"};
  // The order is checked too, since this test and the broken cases pick kinds by index: 1 is
  // Rocket, 3 is Bounce.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(r.kinds[i].name, names[i]);
  EXPECT_EQ(r.kinds[0].type, "boost");
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(r.kinds[i].type, "projectile");

  // The file's values land on the projectile; what it leaves out keeps the class default.
  Skidpan::SpawnedProjectileItem rocket, defaults;
  // Applied to a default-built projectile. The untouched one beside it supplies the class default
  // for comparison, so no number has to be repeated here.
  r.kinds[1].projectile.ApplyTo(rocket);
  EXPECT_TRUE(rocket.destroyOnWallHit);
  EXPECT_GT(rocket.targetSpeed, 0.0f);
  EXPECT_EQ(rocket.casterIgnoreTime, defaults.casterIgnoreTime);
  Skidpan::SpawnedProjectileItem bounce;
  r.kinds[3].projectile.ApplyTo(bounce);
  EXPECT_FALSE(bounce.destroyOnWallHit);
  EXPECT_GE(bounce.maxBounces, 3);
  EXPECT_LE(bounce.homingAccuracy, 0.0f) << "the bounce shot flies straight";
}

TEST(ItemKinds, BrokenFilesNameTheFieldAndTheReason) {
  // Each edit is a lambda without captures, which converts to the plain function pointer. An empty
  // reason is found in any text, so such a case checks the field alone.
  struct Case {
    const char* what;
    void (*edit)(json&);
    const char* field;
    const char* reason;
  };
  // Each edit breaks one thing in a file that otherwise reads cleanly. For the duplicate name,
  // kind 2 takes the name of kind 1, and the error belongs to the later entry.
  const Case cases[] = {
      {"no kinds", [](json& j) { j["kinds"] = json::array(); }, "kinds", "1 to 16"},
      {"unknown top key", [](json& j) { j["extra"] = 1; }, "extra", ""},
      {"unknown type", [](json& j) { j["kinds"][0]["type"] = "shield"; }, "kinds[0].type", "\"boost\" or \"projectile\""},
      {"duplicate name", [](json& j) { j["kinds"][2]["name"] = "Rocket"; }, "kinds[2].name", "listed before"},
      {"boost out of range", [](json& j) { j["kinds"][0]["boostAmount"] = 1e9; }, "kinds[0].boostAmount", "from 0 to 20"},
      {"unknown model", [](json& j) { j["kinds"][1]["model"] = "banana"; }, "kinds[1].model", "\"rocket\""},
      {"spawn offset of two numbers", [](json& j) { j["kinds"][1]["spawnOffset"] = {0, 1}; }, "kinds[1].spawnOffset", "three numbers"},
      {"projectile field misspelt", [](json& j) { j["kinds"][1]["projectile"]["targetSped"] = 3; }, "kinds[1].projectile.targetSped", "not a projectile field"},
      {"projectile speed too high", [](json& j) { j["kinds"][1]["projectile"]["targetSpeed"] = 1e6; }, "kinds[1].projectile.targetSpeed", "from 0 to 150"},
      {"bounces fractional", [](json& j) { j["kinds"][3]["projectile"]["maxBounces"] = 2.5; }, "kinds[3].projectile.maxBounces", "whole number"},
      {"flag not a flag", [](json& j) { j["kinds"][1]["projectile"]["moveInAir"] = "yes"; }, "kinds[1].projectile.moveInAir", "true or false"},
      {"spin axis unknown", [](json& j) { j["kinds"][1]["projectile"]["kartSpin"] = "Twirl"; }, "kinds[1].projectile.kartSpin", "\"Yaw\""},
  };
  for (const Case& c : cases) {
    json j = Shipped();
    c.edit(j);
    ItemKindsResult r = content::items::ParseItemKinds(j.dump(), "kinds.json");
    ASSERT_FALSE(r.ok()) << c.what;
    // The messages are joined before searching, so a case passes wherever its error stands in the
    // list.
    std::string all = content::track::JoinMessages(r.errors);
    // Searching for the file name and the field together makes sure the field's path is complete:
    // "kinds[1].model", not just "model".
    EXPECT_NE(all.find(std::string("kinds.json: ") + c.field), std::string::npos) << c.what << ": " << all;
    EXPECT_NE(all.find(c.reason), std::string::npos) << c.what << ": " << all;
  }
  // Cut-off text can't be made by editing a parsed document, so it is passed in as a raw string.
  ItemKindsResult notJson = content::items::ParseItemKinds("{\"kinds\": [", "kinds.json");
  ASSERT_FALSE(notJson.ok());
  EXPECT_NE(notJson.errors[0].Message().find("not valid JSON"), std::string::npos);
  ItemKindsResult missing = content::items::LoadItemKinds("/nonexistent/kinds.json");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.errors[0].Message().find("cannot be opened"), std::string::npos);
}
