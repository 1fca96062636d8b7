#pragma once
// The drifting follower's two rules as functions of plain values: the aim point
// that slides from the current waypoint towards the next one as the kart closes
// in, and the drift score with its start and end thresholds.
#include "engine/core/Math.h"

namespace Skidpan {

// k = 1 - clamp01(|P - A| x advanceFactor), clamped to 0..1; aim = A + (B - A) k.
// With factor 0.05 the aim is A itself from 20 m out and B when standing on A.
engine::Vector3 SlidingAim(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b, float advanceFactor);

struct DriftTuning {
  float driftStartThreshold = 1;     // score above which the drift button goes down
  float driftEndThreshold = 0.2f;    // score below which it comes up
  float driftSpeedMultiplier = 0.02f;  // per m/s
  float driftSpeedMultiplierCap = 2;
};

// |S + L| x min(speed x multiplier, cap): S the aim's sideways component, L the
// coming segment's, both in the kart's axes.
float DriftScore(float side, float segmentSide, float speed, const DriftTuning& t);
// The hysteresis: starts above the start threshold, ends below the end one.
bool NextDrift(bool drifting, float score, const DriftTuning& t);

}  // namespace Skidpan
