// The centre line: a closed, evenly sampled loop through the control points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/track/CentreLine.h"
#include "content/track/Track.h"
#include "TestTracks.h"

namespace content::track {
namespace {

using engine::Vector3;

// The JSON is taken by value, so erasing the jumps leaves the caller's copy whole.
TrackFile BaseFile(nlohmann::json j = testing::BaseTrack()) {
  j.erase("jumps");  // the jump lifts the road; spacing checks want the bare spline
  TrackFileResult r = ParseTrackFile(j.dump(), "base.json");
  EXPECT_TRUE(r.ok()) << JoinMessages(r.errors);
  return *r.track;
}

TEST(CentreLine, LoopClosesWithEvenSpacing) {
  TrackFile f = BaseFile();
  CentreLine line(f);
  const auto& s = line.Samples();
  ASSERT_GT(s.size(), 100u);
  float sum = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // The index wraps, so the last sample is also measured against the first; a gap where the loop
    // closes would show here.
    float d = Vector3::Distance(s[i].centre, s[(i + 1) % s.size()].centre);
    // Chords of an evenly resampled arc: equal to the spacing within a few percent.
    EXPECT_NEAR(d, line.Spacing(), line.Spacing() * 0.03f) << "between samples " << i << " and next";
    sum += d;
  }
  // Straight chords are slightly shorter than the curve they cut, hence the half percent of room.
  EXPECT_NEAR(sum, line.Length(), line.Length() * 0.005f);
  // The real spacing may differ a little from the one asked for, which leaves room to fit a whole
  // number of steps into the loop.
  EXPECT_NEAR(line.Spacing(), f.road.sampleSpacing, 0.1f);
}

TEST(CentreLine, PassesThroughEveryControlPoint) {
  TrackFile f = BaseFile();
  CentreLine line(f);
  for (size_t k = 0; k < f.points.size(); ++k) {
    const ControlPoint& cp = f.points[k];
    // DistanceOf takes a position counted in control points, where 2 is points[2] and 1.5 lies
    // between points[1] and points[2], and gives the distance along the loop.
    RoadSample at = line.At(line.DistanceOf(static_cast<float>(k)));
    EXPECT_NEAR(at.centre.x, cp.x, 0.3f) << "points[" << k << "]";
    EXPECT_NEAR(at.centre.z, cp.z, 0.3f) << "points[" << k << "]";
    EXPECT_NEAR(at.centre.y, cp.y, 0.1f) << "points[" << k << "]";
  }
}

TEST(CentreLine, StartsAtTheStartLine) {
  TrackFile f = BaseFile();
  CentreLine line(f);
  // Distances count from the start line, not from points[0].
  EXPECT_NEAR(line.DistanceOf(f.start.at), 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(line.Samples()[0].distance, 0.0f);
  // start.at 0.5 lies between points[0] (z 0) and points[1] (z 100), driving towards +z.
  EXPECT_NEAR(line.Samples()[0].centre.x, 0.0f, 10.0f);
  EXPECT_GT(line.Samples()[0].centre.z, 20.0f);
  EXPECT_LT(line.Samples()[0].centre.z, 80.0f);
  EXPECT_GT(line.Samples()[0].forward.z, 0.95f);
}

TEST(CentreLine, FramesAreOrthonormalAndBankingLowersTheRightEdge) {
  nlohmann::json j = testing::BaseTrack();
  // With the same bank at every point, easing between points must give 10 everywhere.
  for (auto& p : j["points"]) p["bank"] = 10;
  TrackFile f = BaseFile(j);
  CentreLine line(f);
  for (const RoadSample& s : line.Samples()) {
    EXPECT_NEAR(s.forward.Magnitude(), 1, 1e-4f);
    EXPECT_NEAR(s.right.Magnitude(), 1, 1e-4f);
    EXPECT_NEAR(s.up.Magnitude(), 1, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(s.forward, s.right), 0, 1e-3f);
    EXPECT_NEAR(Vector3::Dot(s.up, s.right), 0, 1e-3f);
    // 10 degrees of bank alone leave about 0.985, so 0.9 still allows for some slope of the road.
    EXPECT_GT(s.up.y, 0.9f);
    EXPECT_NEAR(s.bank, 10, 1e-4f);
    // 10 degrees of bank: the right edge sits lower by sin(10) per metre.
    EXPECT_NEAR(s.right.y, -std::sin(10 * engine::kDeg2Rad), 0.02f);
  }
}

TEST(CentreLine, WidthEasesBetweenPoints) {
  nlohmann::json j = testing::BaseTrack();
  j["points"][1]["width"] = 20;
  TrackFile f = BaseFile(j);
  CentreLine line(f);
  EXPECT_NEAR(line.At(line.DistanceOf(1)).width, 20, 0.2f);
  // Two points further on, the wider road must have no effect left: the width is back to 12.
  EXPECT_NEAR(line.At(line.DistanceOf(3)).width, 12, 1e-3f);
  float mid = line.At(line.DistanceOf(1.5f)).width;
  EXPECT_GT(mid, 12);
  EXPECT_LT(mid, 20);
}

TEST(CentreLine, AtWrapsAroundTheLoop) {
  TrackFile f = BaseFile();
  CentreLine line(f);
  RoadSample a = line.At(-10);
  RoadSample b = line.At(line.Length() - 10);
  EXPECT_NEAR(Vector3::Distance(a.centre, b.centre), 0, 1e-3f);
  // The returned sample carries the wrapped distance, not the -10 that was asked for.
  EXPECT_NEAR(a.distance, line.Length() - 10, 1e-3f);
}

TEST(CentreLine, JumpRaisesAKickerAndDropsBack) {
  TrackFile f = BaseFile(testing::BaseTrack());
  // BaseFile removes jumps from the JSON, so this one is set on the parsed track. Its lip is at
  // 4.6 and rises 1.2.
  f.jumps = {Jump{4.6f, 10, 1.2f, 3}};
  CentreLine withJump(f);
  f.jumps.clear();
  CentreLine flat(f);
  float lip = withJump.DistanceOf(4.6f);
  // Both lines are read at the same distance, so the difference is the jump alone and the height
  // of the road below it cancels out.
  auto rise = [&](float d) { return withJump.At(d).centre.y - flat.At(d).centre.y; };
  EXPECT_NEAR(rise(lip), 1.2f, 0.15f);
  EXPECT_NEAR(rise(lip - 12), 0, 1e-3f);
  EXPECT_NEAR(rise(lip + 5), 0, 1e-3f);
  EXPECT_GT(rise(lip - 2), rise(lip - 6));  // climbs towards the lip
}

TEST(CentreLine, NearestAgreesWithASearchOfEverySection) {
  TrackFile f = BaseFile();
  CentreLine line(f);
  // The uneven steps spread about five thousand points on and off the road, so the search is also
  // tried far from any section.
  for (float x = -150; x <= 300; x += 7.3f)
    for (float z = -190; z <= 310; z += 6.1f) {
      float best = 1e30f;
      for (const RoadSample& s : line.Samples()) {
        // Only x and z count: the nearest section is chosen as seen from above, whatever the
        // height.
        float dx = x - s.centre.x, dz = z - s.centre.z;
        best = std::min(best, dx * dx + dz * dz);
      }
      float got = 0;
      line.Nearest(x, z, &got);
      // Squared distances are compared instead of the samples found, so two sections equally far
      // away cannot fail the test.
      ASSERT_FLOAT_EQ(got, best) << "at " << x << ", " << z;
    }
}

TEST(CentreLine, LocateFindsDistanceOffsetAndHeight) {
  TrackFile f = BaseFile();
  CentreLine line(f);
  struct Case {
    float distance, offset, lift;
    bool onRoad;
  };
  // The road is 12 wide, so offsets 3 and -5.5 are on it while 9 and -30 are beyond its edges.
  for (Case c : {Case{100, 3, 1, true}, Case{250, -5.5f, 0.5f, true}, Case{400, 9, 0, false}, Case{10, -30, 2, false}}) {
    RoadSample s = line.At(c.distance);
    // The offset is laid out level, so that banking does not shorten it.
    Vector3 flatRight = Vector3::Cross(Vector3::Up(), s.FlatForward()).Normalized();
    Vector3 p = s.centre + flatRight * c.offset;
    // Beyond the edge the height counts from the edge itself: offset 9 is clamped to 6, and the
    // lift is added to the road's height there.
    p.y = s.Across(engine::math::Clamp(c.offset, -6, 6)).y + c.lift;
    RoadLocation loc = line.Locate(p);
    EXPECT_NEAR(loc.distance, c.distance, 0.3f) << c.distance;
    EXPECT_NEAR(loc.offset, c.offset, 0.1f) << c.distance;
    EXPECT_NEAR(loc.height, c.lift, 0.1f) << c.distance;
    EXPECT_EQ(loc.OnRoad(), c.onRoad) << c.distance;
  }
}

}  // namespace
}  // namespace content::track
