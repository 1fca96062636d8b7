// A broken track file fails with its file, the field and the reason.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/track/Track.h"
#include "TestTracks.h"

namespace content::track {
namespace {

using nlohmann::json;
using testing::BaseTrack;

// Feeds the track reader JSON that differs from a valid base track, and checks the errors that
// come back. The base track has to load unedited, as here, or the failures in the other tests
// would prove nothing. Most broken files come from the kBroken table, whose rows each edit a fresh
// copy and name the first error they expect. Other tests swap in values of the wrong kind field by
// field, damage the text before it is parsed, or check that several errors arrive together and in
// order.
TEST(TrackFile, BaseTrackLoads) {
  TrackResult r = GenerateTrack(BaseTrack().dump(), "base.json");
  ASSERT_TRUE(r.ok()) << JoinMessages(r.errors);
  EXPECT_EQ(r.data->name, "Test Oval");
}

// One way to break the base track and the error it should cause. Field and reason are looked for
// as parts of the error's texts, so a row can leave out what it doesn't want to pin down, such as
// which point a turn problem is reported at.
struct BrokenCase {
  // Shown on failure and also turned into the test's name, so it must stay distinct from the other
  // rows even after punctuation and spaces become underscores.
  const char* what;
  // Gets its own copy of the base track, so one case can't affect another.
  std::function<void(json&)> edit;
  const char* field;   // expected field path of the first error
  const char* reason;  // expected part of its reason
};

// The rows lean on the contents of BaseTrack, and a change there can break them. Its 8 points give
// the limit "below 8"; its first kerb starts at 1.5, so ending it at 1.5 leaves no length; its
// scatter has minOffset 16, so a maxOffset of 10 turns the band round. Only the first error is
// compared, so an edit must not raise a different one before the one expected.
const BrokenCase kBroken[] = {
    {"name missing", [](json& j) { j.erase("name"); }, "name", "is missing"},
    {"name empty", [](json& j) { j["name"] = ""; }, "name", "non-empty string"},
    {"misspelt top-level field", [](json& j) { j["pionts"] = 1; }, "pionts", "unknown field"},
    {"points missing", [](json& j) { j.erase("points"); }, "points", "is missing"},
    {"points not an array", [](json& j) { j["points"] = 5; }, "points", "must be an array"},
    {"too few points", [](json& j) { j["points"].erase(j["points"].begin() + 3, j["points"].end()); }, "points", "at least 4"},
    {"negative width", [](json& j) { j["points"][3]["width"] = -2; }, "points[3].width", "from 4 to 40 (got -2)"},
    {"width as text", [](json& j) { j["points"][2]["width"] = "wide"; }, "points[2].width", "must be a number"},
    {"x as text", [](json& j) { j["points"][2]["x"] = "ten"; }, "points[2].x", "must be a number"},
    {"z missing", [](json& j) { j["points"][1].erase("z"); }, "points[1].z", "is missing"},
    {"bank too steep", [](json& j) { j["points"][5]["bank"] = 45; }, "points[5].bank", "from -30 to 30"},
    {"point not an object", [](json& j) { j["points"][6] = 7; }, "points[6]", "must be an object"},
    {"misspelt point field", [](json& j) { j["points"][0]["widht"] = 12; }, "points[0].widht", "unknown field"},
    {"point on top of its neighbour",
     [](json& j) { j["points"][4] = j["points"][3]; }, "points[4]", "within 1 m of points[3]"},
    {"kerb side unknown", [](json& j) { j["kerbs"][0]["side"] = "middle"; }, "kerbs[0].side", "\"left\", \"right\" or \"both\""},
    {"kerb side missing", [](json& j) { j["kerbs"][0].erase("side"); }, "kerbs[0].side", "is missing"},
    {"kerb of no length", [](json& j) { j["kerbs"][0]["to"] = 1.5; }, "kerbs[0].to", "must differ"},
    {"wall past the last point", [](json& j) { j["walls"][0]["from"] = 99; }, "walls[0].from", "track position from 0 to below 8"},
    {"wall too high", [](json& j) { j["walls"][1]["height"] = 50; }, "walls[1].height", "from 0.3 to 6"},
    {"jump without a position", [](json& j) { j["jumps"][0].erase("at"); }, "jumps[0].at", "is missing"},
    {"start missing", [](json& j) { j.erase("start"); }, "start", "is missing"},
    {"player slot out of range", [](json& j) { j["start"]["playerSlot"] = 4; }, "start.playerSlot", "from 0 to 3"},
    {"player slot fractional", [](json& j) { j["start"]["playerSlot"] = 1.5; }, "start.playerSlot", "whole number"},
    {"road colour by name", [](json& j) { j["road"]["color"] = "red"; }, "road.color", "#rrggbb"},
    {"road colour bad digits", [](json& j) { j["road"]["color"] = "#12345z"; }, "road.color", "#rrggbb"},
    {"surface grip negative", [](json& j) { j["surfaces"]["grass"]["friction"] = -1; }, "surfaces.grass.friction", "from 0 to 2"},
    {"terrain layer unknown", [](json& j) { j["terrain"]["layers"] = {"grass", "lava"}; }, "terrain.layers[1]", "names no surface"},
    {"terrain one layer", [](json& j) { j["terrain"]["layers"] = {"grass"}; }, "terrain.layers", "needs 2 to 8"},
    {"item box offset off the road", [](json& j) { j["itemBoxes"][0]["offsets"][1] = 30; }, "itemBoxes[0].offsets[1]", "from -20 to 20"},
    {"item box without ammo", [](json& j) { j["itemBoxes"][0]["ammo"] = 0; }, "itemBoxes[0].ammo", "from 1 to 10"},
    {"item box cooldown not finite", [](json& j) { j["itemBoxes"][0]["cooldown"] = -1; }, "itemBoxes[0].cooldown", "from 0.1"},
    {"scatter count fractional", [](json& j) { j["scatter"][0]["count"] = 1.5; }, "scatter[0].count", "whole number"},
    {"scatter band inverted", [](json& j) { j["scatter"][0]["maxOffset"] = 10; }, "scatter[0].maxOffset", "at least minOffset"},
    {"decoration of an unknown kind", [](json& j) { j["decorations"] = {{{"at", 1}, {"kind", "castle"}}}; }, "decorations[0].kind", "not a known kind"},
    {"hazard of an unknown kind", [](json& j) { j["hazards"][0]["kind"] = "lava"; }, "hazards[0].kind", "not a known kind"},
    {"obstacle without kind", [](json& j) { j["obstacles"][0].erase("kind"); }, "obstacles[0].kind", "is missing"},
    {"checkpoints closer than waypoints",
     [](json& j) { j["route"] = {{"waypointSpacing", 30}, {"checkpointSpacing", 20}}; }, "route.checkpointSpacing", "at least"},
    // Shape problems found when generating.
    {"loop too short",
     [](json& j) {
       // A square with 20 m sides, so a loop of roughly 80 m, well short of 200.
       j["points"] = json::parse(R"([{"x":0,"z":0},{"x":0,"z":20},{"x":20,"z":20},{"x":20,"z":0}])");
       // With only 4 points left, entries such as the jump at 4.6 or the boost pad at 5.2 would
       // lie past the last point and bring errors of their own. The start at 0.5 still fits and
       // stays.
       j.erase("kerbs"); j.erase("walls"); j.erase("jumps"); j.erase("itemBoxes"); j.erase("boostPads");
       j.erase("hazards"); j.erase("obstacles");
     },
     "points", "at least 200 m"},
    {"turn tighter than the road",
     [](json& j) {
       // Makes a hairpin: the route runs from (0, 100) up to (3, 140) and back down to (6, 100).
       // Its two legs end only 6 m apart while the road is 12 m wide.
       j["points"][2] = {{"x", 3}, {"z", 140}};
       j["points"][3] = {{"x", 6}, {"z", 100}};
     },
     "points[", "tighter than"},
    {"road runs into itself",
     [](json& j) {
       // A figure of eight: gentle turns, but the road crosses itself.
       j["points"] = json::array();
       for (int k = 0; k < 10; ++k) {
         // The half step keeps the points off the crossing. The curve passes through the origin at
         // 0 and 180 degrees, where whole steps would put points 0 and 5 on the same spot; this
         // way the angles are 18, 54, 90 and so on. The expected field has " and points[" in it
         // because the error names two places on the road.
         double t = (k + 0.5) * 2 * 3.14159265 / 10;
         j["points"].push_back({{"x", 150 * std::sin(t)}, {"z", 150 * std::sin(t) * std::cos(t)}});
       }
     },
     " and points[", "runs into itself"},
    {"ground grid too fine for the track",
     [](json& j) { j["terrain"]["cellSize"] = 1; j["terrain"]["margin"] = 500; }, "terrain.cellSize", "at most 1024"},
    {"loop far too long",
     [](json& j) {
       // Eight points on a circle of radius 4900 m make a loop of about 30,800 m. At the 0.5 m
       // spacing set below, that asks for some 61,600 cross sections, about three times the limit.
       j["points"] = json::array();
       for (int k = 0; k < 8; ++k) {
         double t = k * 2 * 3.14159265 / 8;
         j["points"].push_back({{"x", 4900 * std::cos(t)}, {"z", 4900 * std::sin(t)}});
       }
       j["road"]["sampleSpacing"] = 0.5;
     },
     "points", "more than 20000 cross sections"},
    {"grid wider than the road", [](json& j) { j["start"]["columnSpacing"] = 14; }, "start.columnSpacing", "off the"},
    // Sizes that would make building take minutes or memory run out.
    {"item box row of 30000 boxes",
     [](json& j) { j["itemBoxes"][0]["offsets"] = json(std::vector<double>(30000, 0.0)); }, "itemBoxes[0].offsets",
     "at most 8 entries, got 30000"},
    {"thousands of item box rows",
     [](json& j) { j["itemBoxes"] = json(std::vector<json>(5000, j["itemBoxes"][0])); }, "itemBoxes", "at most 100"},
    {"thousands of walls", [](json& j) { j["walls"] = json(std::vector<json>(5000, j["walls"][0])); }, "walls", "at most 200"},
    {"thousands of kerbs", [](json& j) { j["kerbs"] = json(std::vector<json>(5000, j["kerbs"][0])); }, "kerbs", "at most 200"},
    {"thousands of jumps", [](json& j) { j["jumps"] = json(std::vector<json>(5000, j["jumps"][0])); }, "jumps", "at most 64"},
    {"thousands of boost pads",
     [](json& j) { j["boostPads"] = json(std::vector<json>(5000, j["boostPads"][0])); }, "boostPads", "at most 100"},
    {"thousands of hazards", [](json& j) { j["hazards"] = json(std::vector<json>(5000, j["hazards"][0])); }, "hazards", "at most 100"},
    {"thousands of obstacles",
     [](json& j) { j["obstacles"] = json(std::vector<json>(5000, j["obstacles"][0])); }, "obstacles", "at most 300"},
    {"tens of thousands of decorations",
     [](json& j) { j["decorations"] = json(std::vector<json>(20000, {{"at", 1}, {"kind", "tree"}})); }, "decorations",
     "at most 1000"},
    {"200 scatter entries of 5000 props",
     [](json& j) { j["scatter"] = json(std::vector<json>(200, {{"kind", "tree"}, {"count", 5000}})); }, "scatter",
     "at most 32"},
    {"a million scattered props",
     [](json& j) { j["scatter"] = json(std::vector<json>(30, {{"kind", "tree"}, {"count", 5000}})); }, "scatter",
     "at most 10000 props in all"},
    {"hundreds of surfaces",
     [](json& j) {
       // The surfaces are empty objects with different names, so their number is what the first
       // error has to be about.
       for (int k = 0; k < 300; ++k) j["surfaces"]["s" + std::to_string(k)] = json::object();
     },
     "surfaces", "at most 32"},
};

// Makes each row a test of its own, so one failing row doesn't hide the rest.
class BrokenTrack : public ::testing::TestWithParam<BrokenCase> {};

// Runs the full path from JSON text to generated track, because some rows fail while fields are
// read and others only when the road's shape is worked out.
TEST_P(BrokenTrack, FailsWithFileFieldAndReason) {
  const BrokenCase& c = GetParam();
  json j = BaseTrack();
  c.edit(j);
  TrackResult r = GenerateTrack(j.dump(), "levels/broken.json");
  ASSERT_FALSE(r.ok()) << c.what;
  ASSERT_FALSE(r.errors.empty());
  // Later errors are ignored: an edit may cause more than one, but the first must be the one that
  // explains it.
  const TrackError& e = r.errors.front();
  EXPECT_EQ(e.file, "levels/broken.json");
  EXPECT_NE(e.field.find(c.field), std::string::npos) << c.what << ": field was \"" << e.field << "\"";
  EXPECT_NE(e.reason.find(c.reason), std::string::npos) << c.what << ": reason was \"" << e.reason << "\"";
  // A search backwards from position 0 can match only at the very start, so this asks whether the
  // message begins with the file name. The same idiom is used for field names further down.
  EXPECT_EQ(e.Message().rfind("levels/broken.json: ", 0), 0u) << e.Message();
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenTrack, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "kerb of no length" becomes "kerb_of_no_length". The cast
                           // to unsigned char is needed because isalnum is undefined for negative
                           // values.
                           std::string n = info.param.what;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// Any field given a value of the wrong kind is reported, never a crash.
TEST(TrackFile, WrongKindsOfValueAreReportedForEveryField) {
  const json base = BaseTrack();
  // One value of each JSON kind. Some will suit the field they are put in, and the loops below
  // pass over a track that still loads.
  const json values[] = {42, "text", json::array(), json::object(), nullptr, true};
  for (auto it = base.begin(); it != base.end(); ++it) {
    for (const json& v : values) {
      json j = base;
      j[it.key()] = v;
      TrackResult r = GenerateTrack(j.dump(), "kinds.json");
      if (r.ok()) continue;  // e.g. an empty list of item boxes is fine
      bool named = false;
      // A prefix is enough, so an error at road.width counts for road. One matching error among
      // several will do here.
      for (const TrackError& e : r.errors) named = named || e.field.rfind(it.key(), 0) == 0;
      EXPECT_TRUE(named) << it.key() << " = " << v.dump() << ": " << JoinMessages(r.errors);
    }
  }
  // The same inside every point and every entry of the lists.
  for (const char* list : {"points", "kerbs", "walls", "jumps", "itemBoxes", "boostPads", "hazards", "obstacles", "scatter"}) {
    // Walks the fields that the first entry has in BaseTrack, so an optional field is tried only
    // if it is written there: points[0] brings x and z.
    for (auto it = base[list][0].begin(); it != base[list][0].end(); ++it) {
      for (const json& v : values) {
        // Starts again from the base each time, so just one field is wrong and the error can be
        // traced to it.
        json j = base;
        j[list][0][it.key()] = v;
        TrackResult r = GenerateTrack(j.dump(), "kinds.json");
        if (r.ok()) continue;
        // Stricter than the loop above: the first error itself has to point into the entry that
        // was changed.
        EXPECT_EQ(r.errors[0].field.rfind(std::string(list) + "[0]", 0), 0u)
            << list << "[0]." << it.key() << " = " << v.dump() << ": " << JoinMessages(r.errors);
      }
    }
  }
}

TEST(TrackFile, NotJsonSaysWhere) {
  // The doubled comma stands on the third line of the text, which the reason must report. The
  // field is empty because parsing stops before any field is looked at.
  TrackResult r = GenerateTrack("{\n  \"name\": \"x\",\n  \"points\": [ 1, 2,, ]\n}", "bad.json");
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].field, "");
  EXPECT_NE(r.errors[0].reason.find("not valid JSON at line 3"), std::string::npos) << r.errors[0].reason;
}

// A number past the range of a double is refused like bad JSON, not thrown.
TEST(TrackFile, NumberBeyondDoubleRangeIsAnError) {
  // Covers both signs and an exponent far past the limit; the largest double is about 1.8e308.
  for (const char* number : {"1e400", "-1e400", "1e99999"}) {
    std::string text = BaseTrack().dump();
    const std::string width = "\"width\":";
    // Edits the text and not the JSON value, since a double can't hold such a number. The first
    // brace after "points" opens the first point, which then begins {"width":1e400, and goes on
    // with its own fields.
    text.insert(text.find('{', text.find("\"points\"")) + 1, width + number + ",");
    TrackResult r = GenerateTrack(text, "huge.json");
    ASSERT_FALSE(r.ok()) << number;
    ASSERT_EQ(r.errors.size(), 1u) << JoinMessages(r.errors);
    EXPECT_EQ(r.errors[0].Message().rfind("huge.json: ", 0), 0u) << r.errors[0].Message();
    EXPECT_NE(r.errors[0].reason.find("not valid JSON"), std::string::npos) << r.errors[0].reason;
  }
}

TEST(TrackFile, RootMustBeAnObject) {
  // This is valid JSON, so the complaint has to be about the kind of the root and not about
  // syntax.
  TrackResult r = GenerateTrack("[1, 2, 3]", "list.json");
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].reason.find("JSON object"), std::string::npos);
}

TEST(TrackFile, MissingFileNamesThePath) {
  TrackResult r = LoadTrack("/nonexistent/levels/level99.json");
  ASSERT_EQ(r.errors.size(), 1u);
  // The error carries the path just as it was given to LoadTrack.
  EXPECT_EQ(r.errors[0].file, "/nonexistent/levels/level99.json");
  EXPECT_NE(r.errors[0].reason.find("cannot be opened"), std::string::npos);
}

// Reading must go on after a bad field. The three mistakes are a number above its range, a text in
// place of a number and a slot above 3, and they are expected in this order: points by index, then
// start.
TEST(TrackFile, ReportsEveryBrokenFieldAtOnce) {
  json j = BaseTrack();
  j["points"][1]["width"] = 100;
  j["points"][6]["bank"] = "steep";
  j["start"]["playerSlot"] = 9;
  TrackResult r = GenerateTrack(j.dump(), "many.json");
  ASSERT_EQ(r.errors.size(), 3u) << JoinMessages(r.errors);
  EXPECT_EQ(r.errors[0].field, "points[1].width");
  EXPECT_EQ(r.errors[1].field, "points[6].bank");
  EXPECT_EQ(r.errors[2].field, "start.playerSlot");
}

// Stops after parsing, since nothing here needs a generated road. The terrain layers use a surface
// that the same file defines, which shows that such names are accepted next to the built-in ones.
TEST(TrackFile, ColoursAndSurfacesAreRead) {
  json j = BaseTrack();
  j["road"]["color"] = "#ff8000";
  j["surfaces"]["ice"] = {{"friction", 0.2}, {"speed", 1.1}, {"alwaysSlide", true}, {"color", "#ddeeffcc"}};
  j["terrain"]["layers"] = {"grass", "dirt", "ice"};
  TrackFileResult r = ParseTrackFile(j.dump(), "c.json");
  ASSERT_TRUE(r.ok()) << JoinMessages(r.errors);
  EXPECT_FLOAT_EQ(r.track->road.color.r, 1.0f);
  // Each pair of hex digits is divided by 255: 80 is 128, so green is about 0.502, while ff gives
  // 1 and 00 gives 0.
  EXPECT_NEAR(r.track->road.color.g, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(r.track->road.color.b, 0.0f);
  const SurfaceDef* ice = r.track->FindSurface("ice");
  ASSERT_NE(ice, nullptr);
  EXPECT_FLOAT_EQ(ice->friction, 0.2f);
  EXPECT_TRUE(ice->alwaysSlide);
  // With eight digits the last pair is alpha: cc is 204, and 204 / 255 = 0.8.
  EXPECT_NEAR(ice->color.a, 0.8f, 1e-6);
  ASSERT_NE(r.track->FindSurface("grass"), nullptr);  // built-in surfaces stay
}

}  // namespace
}  // namespace content::track
