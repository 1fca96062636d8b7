// The level list and the level pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "content/levels/LevelPicture.h"
#include "content/levels/Levels.h"
#include "content/track/CentreLine.h"
#include "engine/render/Png.h"

namespace content::levels {
namespace {

// Checks the shipped levels as a set and then the pictures drawn from them. The level tests walk
// the indices from 0, load each track from the assets folder and inspect either its raw data or
// the outcome of building it. The picture tests draw a centre line in its environment's colours
// and read the pixels back, telling road from ground by how grey they are. Shipped levels are read
// from the source tree, while files the tests write go to the build folder.
const std::filesystem::path kAssets = std::filesystem::path(SKIDPAN_SOURCE_DIR) / "assets";

// The sum of three channels over 3 * 255 = 765, so black is 0 and white is 1. Alpha is ignored.
float Brightness(const engine::Bitmap& b, int x, int y) {
  const uint8_t* p = b.Pixel(x, y);
  return (p[0] + p[1] + p[2]) / 765.0f;
}

TEST(Levels, EveryShippedLevelLoadsInItsEnvironment) {
  const int count = CountLevels(kAssets);
  // Without at least one level the loop below would pass without checking anything.
  ASSERT_GE(count, 1);
  for (int i = 0; i < count; ++i) {
    LevelSummary s = DescribeLevel(kAssets, i);
    EXPECT_TRUE(s.ok) << s.error;
    EXPECT_FALSE(s.name.empty());
    EXPECT_EQ(s.environment, environment::EnvironmentOfLevel(i));
    track::TrackResult built = LoadLevel(kAssets, i);
    EXPECT_TRUE(built.ok()) << track::JoinMessages(built.errors);
  }
  // Indices start at 0, so count is the first one with no level. The name counts from 1: with
  // twelve levels, index 12 is "Level 13". A failed description still carries a name and a reason.
  LevelSummary missing = DescribeLevel(kAssets, count);
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("level"), std::string::npos);
  EXPECT_EQ(missing.name, "Level " + std::to_string(count + 1));
}

// What the shipped set promises: twelve laps of 700 to 2,000 m, item rows on
// every track, boost pads and oil across the set, jumps on most, obstacles on
// a few, and a slippery surface somewhere beside the road.
TEST(Levels, TheShippedSetHasWhatARaceNeeds) {
  ASSERT_EQ(CountLevels(kAssets), kLevelCount);
  int jumps = 0, obstacles = 0, pads = 0, oil = 0, slippery = 0;
  std::set<std::string> names;
  for (int i = 0; i < kLevelCount; ++i) {
    // Reads the track file itself rather than the built level, because the checks below are about
    // what the file contains.
    track::TrackFileResult file = track::LoadTrackFile(track::LevelPath(kAssets, i));
    ASSERT_TRUE(file.ok()) << track::JoinMessages(file.errors);
    const track::TrackFile& t = *file.track;
    names.insert(t.name);
    const float length = track::CentreLine(t).Length();
    EXPECT_GE(length, 700) << t.name;
    EXPECT_LE(length, 2000) << t.name;
    EXPECT_GE(t.itemBoxes.size(), 2u) << t.name << " has item box rows";
    EXPECT_FALSE(t.boostPads.empty()) << t.name;
    // Adds 1 per level that has any, however many there are. Oil below is counted patch by patch
    // instead.
    jumps += !t.jumps.empty();
    obstacles += !t.obstacles.empty();
    pads += static_cast<int>(t.boostPads.size());
    oil += static_cast<int>(t.hazards.size());
    bool hills = false, banks = false;
    for (const track::ControlPoint& p : t.points) {
      // One control point is enough. The absolute value lets a dip count like a rise, and a bank
      // to either side count below.
      hills = hills || std::abs(p.y) > 1.5f;
      banks = banks || std::abs(p.bank) >= 4;
    }
    EXPECT_TRUE(hills) << t.name << " has hills";
    EXPECT_TRUE(banks) << t.name << " has banked turns";
    // A layer counts if its surface is defined, always slides and has friction under 0.6. Names
    // with no surface are passed over.
    for (const std::string& layer : t.terrain.layers)
      if (const track::SurfaceDef* s = t.FindSurface(layer); s && s->alwaysSlide && s->friction < 0.6f) ++slippery;
  }
  // The set drops duplicates, so two levels with one name would make it smaller than the level
  // count.
  EXPECT_EQ(names.size(), static_cast<size_t>(kLevelCount)) << "every level has its own name";
  EXPECT_GE(jumps, 9) << "a jump on most levels";
  EXPECT_GE(obstacles, 3) << "obstacles on a few levels";
  EXPECT_GE(oil, kLevelCount) << "oil across the set";
  EXPECT_GE(slippery, 1) << "a slippery surface beside the road somewhere";
}

TEST(LevelPicture, TheRoadShowsAlongTheCentreLineOnTheGround) {
  track::TrackFileResult file = track::LoadTrackFile(kAssets / "levels/level00.json");
  ASSERT_TRUE(file.ok());
  track::CentreLine line(*file.track);
  const auto& env = environment::GetEnvironment(0);
  engine::Bitmap b = DrawLevelPicture(line, env, 320, 200);
  ASSERT_EQ(b.width, 320);
  ASSERT_EQ(b.height, 200);
  ASSERT_EQ(b.rgba.size(), 320u * 200u * 4u);
  // The corners are ground; the road is a different colour from it.
  const uint8_t* corner = b.Pixel(1, 1);
  int road = 0, edgeTouching = 0;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const uint8_t* p = b.Pixel(x, y);
      // Grey means neighbouring channels nearly equal: (120, 125, 130) passes, while a green such
      // as (80, 140, 60) does not.
      bool grey = std::abs(p[0] - p[1]) < 12 && std::abs(p[1] - p[2]) < 14;
      if (grey) {
        ++road;
        if (x == 0 || y == 0 || x == b.width - 1 || y == b.height - 1) ++edgeTouching;
      }
    }
  // If the ground were grey too, the road count would include it and mean nothing.
  EXPECT_FALSE(std::abs(corner[0] - corner[1]) < 12 && std::abs(corner[1] - corner[2]) < 14) << "corner is ground";
  // Of 64000 pixels, the road must take more than 1600 and fewer than 32000.
  EXPECT_GT(road, 320 * 200 / 40) << "the road covers a good part of the picture";
  EXPECT_LT(road, 320 * 200 / 2);
  EXPECT_EQ(edgeTouching, 0) << "the track fits inside its margin";
  // The start line's chequers: both very dark and very light pixels.
  bool dark = false, light = false;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      // Dark means a channel sum under about 115 of 765, and light means one above about 688.
      dark = dark || Brightness(b, x, y) < 0.15f;
      light = light || Brightness(b, x, y) > 0.9f;
    }
  EXPECT_TRUE(dark && light);
  // Sizes outside 16..1024 are clamped.
  engine::Bitmap tiny = DrawLevelPicture(line, env, 1, 100000);
  EXPECT_EQ(tiny.width, 16);
  EXPECT_EQ(tiny.height, 1024);
}

// Every level's picture differs from the others'; they are written to the
// build folder (level-pictures/) for a person to look at.
TEST(LevelPicture, EveryLevelHasItsOwnPicture) {
  const auto dir = std::filesystem::path(SKIDPAN_BINARY_DIR) / "level-pictures";
  std::filesystem::create_directories(dir);
  std::vector<engine::Bitmap> pictures;
  for (int i = 0; i < CountLevels(kAssets); ++i) {
    engine::Bitmap b;
    std::string why;
    ASSERT_TRUE(LevelPicture(kAssets, i, 320, 200, b, why)) << why;
    // Each picture is compared with all earlier ones, so every pair is checked once.
    for (const engine::Bitmap& other : pictures) EXPECT_NE(other.rgba, b.rgba) << "level " << i;
    EXPECT_TRUE(engine::WritePng((dir / ("level" + std::to_string(i) + ".png")).string(), b, why)) << why;
    // Moved only after the comparison and the write, since b gives up its pixels here.
    pictures.push_back(std::move(b));
  }
}

TEST(LevelPicture, ABrokenLevelGivesAPlaceholderAndSaysWhy) {
  const auto dir = std::filesystem::path(SKIDPAN_BINARY_DIR) / "level-picture-test";
  std::filesystem::create_directories(dir / "levels");
  // Valid JSON, but with a name and nothing else, so the file can be read and still does not make
  // a track.
  std::ofstream(dir / "levels/level00.json") << R"({"name": "x"})";
  engine::Bitmap b;
  std::string why;
  EXPECT_FALSE(LevelPicture(dir, 0, 64, 40, b, why));
  EXPECT_NE(why.find("level00.json"), std::string::npos) << why;
  // Despite the false return the caller gets a full bitmap of the size asked for.
  EXPECT_EQ(b.width, 64);
  EXPECT_EQ(b.height, 40);
  EXPECT_EQ(b.rgba.size(), 64u * 40u * 4u);
  EXPECT_FALSE(LevelPicture(dir, 5, 64, 40, b, why)) << "a missing file too";
  // The same bitmap and message go into a good load, so earlier failures do not stop a later
  // success.
  EXPECT_TRUE(LevelPicture(kAssets, 0, 64, 40, b, why)) << why;
}

}  // namespace
}  // namespace content::levels
