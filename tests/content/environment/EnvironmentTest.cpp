// The four environment variants: which level gets which, and what styling a
// track with one changes.
#include <gtest/gtest.h>

#include <set>

#include "content/environment/Environment.h"
#include "content/track/Track.h"

namespace content::environment {
namespace {

// Checks the level-to-environment lookup first, then the variants it leads to, then what
// StyleTrack does with them. The variants are compared with each other for distinct names, ground
// and sky, and each is applied to a copy of level00 that must still pass GenerateTrack. The
// unstyled file stays as the baseline that the styled copies are measured against.
const std::filesystem::path kAssets = std::filesystem::path(SKIDPAN_SOURCE_DIR) / "assets";

TEST(Environment, LevelsFollowTheRaceTable) {
  ASSERT_EQ(EnvironmentCount(), 4);
  const int expected[] = {0, 1, 2, 3, 3, 3, 2, 3, 2, 3, 3, 1};
  for (int level = 0; level < 12; ++level) EXPECT_EQ(EnvironmentOfLevel(level), expected[level]) << level;
  // Out of range, the two lookups differ: level -1 gives variant 3, while GetEnvironment clamps
  // its index, so -5 gives variant 0 and 9 gives variant 3.
  for (int level : {-1, 12, 13, 1000}) EXPECT_EQ(EnvironmentOfLevel(level), 3) << level;
  EXPECT_EQ(&GetEnvironment(-5), &GetEnvironment(0));
  EXPECT_EQ(&GetEnvironment(9), &GetEnvironment(3));
}

TEST(Environment, EachVariantLooksItsOwn) {
  std::set<std::string> names;
  for (int i = 0; i < EnvironmentCount(); ++i) {
    const EnvironmentVariant& v = GetEnvironment(i);
    names.insert(v.name);
    EXPECT_LT(v.look.fogStart, v.look.fogEnd);
    // Starting below i compares each pair once: four variants make six pairs.
    for (int j = 0; j < i; ++j) {
      const EnvironmentVariant& w = GetEnvironment(j);
      EXPECT_FALSE(v.grass == w.grass) << v.name << " and " << w.name << " share their ground";
      EXPECT_FALSE(v.look.skyHorizon == w.look.skyHorizon) << v.name << " and " << w.name << " share their sky";
    }
  }
  EXPECT_EQ(names.size(), 4u);
}

TEST(Environment, StylingRecoloursAndSwapsPropsAndStillGenerates) {
  track::TrackFileResult file = track::LoadTrackFile(kAssets / "levels/level00.json");
  ASSERT_TRUE(file.ok()) << track::JoinMessages(file.errors);
  for (int i = 0; i < EnvironmentCount(); ++i) {
    // A fresh copy per variant, so one variant's swaps and extra scatter don't carry over into the
    // next.
    track::TrackFile t = *file.track;
    const EnvironmentVariant& env = GetEnvironment(i);
    StyleTrack(env, t);
    EXPECT_TRUE(t.FindSurface("grass")->color == env.grass);
    EXPECT_TRUE(t.road.wallColor == env.wall);
    // Swapping a prop keeps its entry, so only extraScatter may change the count.
    EXPECT_EQ(t.scatter.size(), file.track->scatter.size() + env.extraScatter.size());
    for (const track::ScatterDef& s : t.scatter) {
      for (const auto& [from, to] : env.propSwaps) EXPECT_NE(s.kind, from) << env.name;
      const auto& kinds = track::PropKinds();
      EXPECT_NE(std::find(kinds.begin(), kinds.end(), s.kind), kinds.end()) << s.kind;
    }
    track::TrackResult built = track::GenerateTrack(t);
    EXPECT_TRUE(built.ok()) << env.name << ": " << track::JoinMessages(built.errors);
  }
}

}  // namespace
}  // namespace content::environment
