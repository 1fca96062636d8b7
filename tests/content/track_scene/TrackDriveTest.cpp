// Karts on level00: a kart put on the grid rests on the road, and the basic
// waypoint follower drives laps of the route without leaving the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "drivers/BasicWaypoint.h"
#include "drivers/BasicWaypointFollower.h"
#include "kart/Kart.h"
#include "TrackSceneWorld.h"

namespace content::track {
namespace {

using engine::Vector3;
using testing::TrackWorld;

// Only the pose and the mass are set here; every other option keeps the default that
// TestKartOptions gives it.
kart_test::TestKartOptions At(const Pose& p) {
  kart_test::TestKartOptions o;
  o.position = p.position;
  o.rotation = p.rotation;
  o.mass = 150;
  return o;
}

TEST(TrackDrive, KartsRestOnTheGrid) {
  TrackWorld t;
  // poses and karts are filled in the same order, so index k pairs each kart with its own grid
  // slot in the checks below.
  const Pose* poses[4] = {&t.data->grid.player, &t.data->grid.ai[0], &t.data->grid.ai[1], &t.data->grid.ai[2]};
  std::vector<Skidpan::Kart*> karts;
  for (const Pose* p : poses) karts.push_back(&t.w.AddKart(At(*p)));
  t.w.Flush();
  // The karts get time to settle first, because the height and drift limits below describe a kart
  // at rest.
  t.w.Simulate(3);
  for (size_t k = 0; k < karts.size(); ++k) {
    Vector3 pos = karts[k]->GetTransform().Position();
    RoadLocation loc = t.data->line->Locate(pos);
    EXPECT_TRUE(loc.OnRoad()) << "kart " << k;
    EXPECT_GT(loc.height, -0.2f) << "kart " << k << " sank into the road";
    EXPECT_LT(loc.height, 1.0f) << "kart " << k << " floats";
    EXPECT_LT(Vector3::Distance(pos, poses[k]->position), 1.0f) << "kart " << k << " rolled away";
    EXPECT_TRUE(karts[k]->grounded) << "kart " << k;
    if (k == 0) std::printf("[ measure  ] a resting kart's origin is %.2f m above the road\n", static_cast<double>(loc.height));
  }
}

TEST(TrackDrive, FollowerLapsTheRouteOnTheRoad) {
  TrackWorld t;
  Skidpan::Kart& kart = t.w.AddKart(At(t.data->grid.player));
  auto& follower = t.w.lastKartRoot->AddComponent<Skidpan::BasicWaypointFollower>();
  // The follower starts on the first waypoint. The loop below only watches this pointer and never
  // sets it.
  follower.targetPoint = t.objects.waypoints.front();
  t.w.Flush();

  // One lap is n target changes, so 50 waypoints and 110 changes would make 2.2 laps.
  const size_t n = t.objects.waypoints.size();
  size_t reached = 0;
  Skidpan::BasicWaypoint* target = follower.targetPoint.Get();
  float offRoad = 0, topSpeed = 0, worstOffset = 0;
  // Airborne spells and where they start along the route.
  float air = 0, airFrom = 0, longestAir = 0, longestAirAt = 0;
  // The lip is expressed as a distance along the route, the same measure as loc.distance, so the
  // take-off point can be compared with it.
  const float lip = t.data->line->DistanceOf(t.data->source->jumps[0].at);
  const float seconds = 120;
  for (int step = 0; step < static_cast<int>(seconds / kart_test::kDt); ++step) {
    t.w.Step();
    // A new target means the follower has passed the old one. At most one waypoint is counted per
    // step.
    if (follower.targetPoint.Get() != target) {
      ++reached;
      target = follower.targetPoint.Get();
    }
    RoadLocation loc = t.data->line->Locate(kart.GetTransform().Position());
    if (!loc.OnRoad(1.5f)) {
      offRoad += kart_test::kDt;  // kerbs and a wheel over the edge are fine
      if (std::getenv("TRACK_DRIVE_LOG"))
        std::printf("off road at %.1f s: distance %.0f m, offset %.1f m, speed %.1f\n", step * kart_test::kDt,
                    static_cast<double>(loc.distance), static_cast<double>(loc.offset), static_cast<double>(kart.velMag));
    }
    // Positive only when the kart's origin is past the edge: offset -6.5 with a half width of 5
    // gives 1.5. Starting from 0, it stays 0 if the edge is never crossed.
    worstOffset = std::max(worstOffset, std::abs(loc.offset) - loc.halfWidth);
    topSpeed = std::max(topSpeed, kart.velMag);
    if (!kart.grounded) {
      // air is still 0 only on the first step of a spell, so this must come before the addition to
      // keep the take-off point.
      if (air == 0) airFrom = loc.distance;
      air += kart_test::kDt;
      // Updated while the spell lasts, so one still running when the loop ends counts too.
      if (air > longestAir) {
        longestAir = air;
        longestAirAt = airFrom;
      }
    } else {
      // Landing ends the spell, and the next airborne step records a new take-off point.
      air = 0;
    }
  }
  float laps = static_cast<float>(reached) / static_cast<float>(n);
  std::printf("[ measure  ] %.2f laps in %.0f s, top speed %.1f m/s, %.1f s off the road, worst %.1f m past the edge\n",
              static_cast<double>(laps), static_cast<double>(seconds), static_cast<double>(topSpeed),
              static_cast<double>(offRoad), static_cast<double>(worstOffset));
  std::printf("[ measure  ] longest time in the air %.2f s, taking off %.0f m from the jump's lip\n",
              static_cast<double>(longestAir), static_cast<double>(longestAirAt - lip));
  EXPECT_GE(laps, 2.0f);
  EXPECT_LT(offRoad, 3.0f);
  // The jump sends the kart flying.
  EXPECT_GT(longestAir, 0.4f);
  // Ties the longest flight to the jump, so a long hop elsewhere on the route cannot pass for it.
  EXPECT_NEAR(longestAirAt, lip, 5);
}

}  // namespace
}  // namespace content::track
