// Walls keep karts on the road: the game's kart, driven flat out into a wall of
// level00 at shallow and steep angles and steering into it, never ends up on
// the far side of the wall or on top of it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/kart_rig/DefaultKart.h"
#include "content/presets/KartPresetFiles.h"
#include "kart/Kart.h"
#include "TrackSceneWorld.h"

namespace content::track {
namespace {

using engine::Quaternion;
using engine::Vector3;
using testing::TrackWorld;

TEST(TrackWalls, AKartDrivenIntoAWallStaysOnTheRoadSide) {
  Skidpan::KartPresetSet presets;
  std::string error;
  ASSERT_TRUE(LoadKartPresetDir(std::string(SKIDPAN_SOURCE_DIR) + "/assets/presets", presets, error)) << error;
  struct Case {
    float angle;  // degrees between the kart's heading and the wall
    float steer;
    float boost;  // seconds of boost at the start
  } cases[] = {{10, 0, 0}, {10, 1, 0}, {10, -1, 0}, {30, 0, 0}, {30, 1, 2}, {30, -1, 2},
               {60, 0, 0}, {60, 1, 0}, {60, -1, 0}, {85, 0, 2}, {20, 1, 2}, {20, -1, 2}};
  const TrackData& data = *testing::Level00Data();
  for (size_t k = 0; k < data.walls.size(); ++k) {
    const WallStrip& strip = data.walls[k];
    // A third of the way along each wall, heading on along it.
    const size_t i = strip.facePoints.size() / 3;
    {
      for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "wall " << k << " section " << i << ", " << c.angle << " degrees, steer "
                                          << c.steer << ", boost " << c.boost);
        TrackWorld t;
        const Vector3 face = strip.facePoints[i], n = strip.faceNormals[i];
        const Vector3 along = Vector3::Cross(Vector3::Up(), n).Normalized();
        const float a = c.angle * 3.14159265f / 180;
        const Vector3 heading = (along * std::cos(a) - n * std::sin(a)).Normalized();
        const Vector3 start = face + n * 6 - heading * 4 + Vector3{0, 0.8f, 0};
        Skidpan::Kart& kart = BuildDefaultKart(t.w.Scene(), start, Quaternion::LookRotation(heading), &presets);
        t.w.Flush();
        if (c.boost > 0) kart.AddBoost(c.boost);
        float worst = 1e9f, highest = -1e9f;
        for (int step = 0; step < 400; ++step) {
          kart.SetAccel(1);
          kart.SetSteer(c.steer);
          t.w.Step();
          const Vector3 p = kart.GetTransform().Position();
          // Distance in front of the nearest face section, on the road side.
          size_t near = 0;
          for (size_t j = 0; j < strip.facePoints.size(); ++j)
            if (Vector3::Distance(p, strip.facePoints[j]) < Vector3::Distance(p, strip.facePoints[near])) near = j;
          const float side = Vector3::Dot(p - strip.facePoints[near], strip.faceNormals[near]);
          // Beside the wall's length, not round its ends.
          if (near >= 2 && near + 2 < strip.facePoints.size() && Vector3::Distance(p, strip.facePoints[near]) < 6) {
            worst = std::min(worst, side);
            // Over the wall's own footprint (closer than half a kart): never above its top.
            if (side < 0.7f) highest = std::max(highest, p.y - strip.facePoints[near].y);
          }
        }
        EXPECT_GT(worst, -0.3f) << "the kart went through or over the wall";
        // A kart resting on the wall's top would have its origin well above it;
        // one nosed against the wall on the kerb sits a little above a low wall.
        EXPECT_LT(highest, strip.height + 0.5f) << "the kart rode up onto the wall";
      }
    }
  }
}

}  // namespace
}  // namespace content::track
