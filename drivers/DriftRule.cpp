/*
 * Nothing is kept between calls: NextDrift takes the previous drift flag and returns the new one.
 */
#include "drivers/DriftRule.h"

#include <algorithm>
#include <cmath>

namespace Skidpan {

using engine::math::Clamp01;

engine::Vector3 SlidingAim(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b, float advanceFactor) {
  // At 5 m with factor 0.05, k = 1 - 0.25 = 0.75, three quarters of the way to b.
  const float k = Clamp01(1.0f - Clamp01((p - a).Magnitude() * advanceFactor));
  return a + (b - a) * k;
}

float DriftScore(float side, float segmentSide, float speed, const DriftTuning& t) {
  return std::fabs(side + segmentSide) * std::min(speed * t.driftSpeedMultiplier, t.driftSpeedMultiplierCap);
}

bool NextDrift(bool drifting, float score, const DriftTuning& t) {
  if (!drifting && score > t.driftStartThreshold) return true;
  if (drifting && score < t.driftEndThreshold) return false;
  return drifting;
}

}  // namespace Skidpan
