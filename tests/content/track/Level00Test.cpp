// The first track: a loop of 800 to 1,200 m with turns of several radii, one
// hill, one jump, kerbs, walls and a straight with the start/finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/track/Track.h"

namespace content::track {
namespace {

const TrackData& Level() {
  static const TrackData data = [] {
    TrackResult r = LoadTrack(LevelPath(std::string(SKIDPAN_SOURCE_DIR) + "/assets", 0));
    EXPECT_TRUE(r.ok()) << JoinMessages(r.errors);
    return *r.data;
  }();
  return data;
}

TEST(Level00, LengthIsBetween800And1200Metres) {
  EXPECT_GE(Level().Length(), 800);
  EXPECT_LE(Level().Length(), 1200);
}

TEST(Level00, RoadIsWideEnough) {
  for (const RoadSample& s : Level().line->Samples()) {
    EXPECT_GE(s.width, 12);
    EXPECT_LE(s.width, 16);
  }
}

TEST(Level00, TurnsOfSeveralRadii) {
  const CentreLine& line = *Level().line;
  // Smallest radius of each turn (a run of samples tighter than 150 m).
  std::vector<float> turns;
  float current = 0;
  bool inTurn = false;
  for (size_t i = 0; i < line.Count(); ++i) {
    float r = line.TurnRadius(i);
    if (r < 150) {
      current = inTurn ? std::min(current, r) : r;
      inTurn = true;
    } else if (inTurn) {
      turns.push_back(current);
      inTurn = false;
    }
  }
  if (inTurn) turns.push_back(current);
  ASSERT_GE(turns.size(), 4u);
  auto count = [&](float lo, float hi) {
    return std::count_if(turns.begin(), turns.end(), [&](float r) { return r >= lo && r < hi; });
  };
  EXPECT_GE(count(0, 35), 1) << "a tight turn";
  EXPECT_GE(count(35, 80), 1) << "a medium turn";
  EXPECT_GE(count(80, 150), 1) << "a fast sweeper";
}

TEST(Level00, OneHillAndOneJump) {
  const auto& s = Level().line->Samples();
  float lo = s[0].centre.y, hi = s[0].centre.y;
  for (const RoadSample& r : s) {
    lo = std::min(lo, r.centre.y);
    hi = std::max(hi, r.centre.y);
  }
  EXPECT_GE(hi - lo, 4) << "the hill";
  ASSERT_EQ(Level().source->jumps.size(), 1u);
  // The lip stands clear of the road after it: a kart at speed leaves the ground.
  const CentreLine& line = *Level().line;
  float lip = line.DistanceOf(Level().source->jumps[0].at);
  EXPECT_GT(line.At(lip).centre.y - line.At(lip + 4).centre.y, 0.7f);
}

TEST(Level00, StartsOnAStraight) {
  const CentreLine& line = *Level().line;
  for (float d = -40; d <= 30; d += 2) EXPECT_GT(line.TurnRadius(line.IndexAt(d)), 300) << "at " << d << " m";
}

TEST(Level00, HasKerbsWallsAndThingsToPickUp) {
  EXPECT_GE(Level().kerbs.size(), 4u);
  EXPECT_GE(Level().walls.size(), 3u);
  EXPECT_GE(Level().itemBoxes.size(), 6u);
  EXPECT_GE(Level().boostPads.size(), 2u);
  EXPECT_GE(Level().hazards.size(), 1u);
  EXPECT_GE(Level().obstacles.size(), 1u);
  EXPECT_GE(Level().decorations.size(), 100u);
}

}  // namespace
}  // namespace content::track
