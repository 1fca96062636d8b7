#pragma once
// The chase camera's arithmetic as functions of plain values: velocity
// smoothing, the speed-dependent offsets, the orbit direction and the
// obstruction fraction. KartCamera applies them to its frames every step.
#include "engine/core/Math.h"

namespace Skidpan {

// Smoothed local velocity: moves towards localVel by clamp(smoothRate * dt, 0, 1).
engine::Vector3 SmoothVelocity(engine::Vector3 smoothVel, engine::Vector3 localVel, float smoothRate, float dt);

// Orbit distance, orbit height and the smoothing frame's shift to the kart's
// left, all from the smoothed local velocity and bounded by maxVelDist.
struct ChaseOffsets {
  float distance = 0;   // m from the smoothing frame: grows with horizontal speed
  float height = 0;     // m above it: a falling kart raises it, a climbing kart lowers it
  float sideShift = 0;  // m along the kart's right axis to subtract: sliding right shifts left
};
ChaseOffsets ChaseOffsetsFor(engine::Vector3 smoothVel, float initialDist, float initialHeight, float maxVelDist);

// Orbit angle in radians from a two-axis input: 0 below the dead zone, else
// atan2(x, y) of the input's direction (up 0, right +pi/2, down pi).
float OrbitAngle(engine::Vector2 rotateInput, float deadZone);

// The next unit direction from the smoothing frame to the orbit point, in that
// frame: straight back while looking back, else a tenth of the way (per step)
// from localDir towards (-sin a, 0, -cos a).
engine::Vector3 NextOrbitDir(engine::Vector3 localDir, float angle, bool lookBack);

// The orbit point's local position: distance along localDir (its z mirrored to
// the front while looking back), height above; localDir's y is not used.
engine::Vector3 OrbitLocalPosition(engine::Vector3 localDir, float distance, float height, bool lookBack);

// The fraction of the way from the orbit point to the high point at which a
// line from the high point hit something hitDistance along it.
float ObstructionFraction(float hitDistance, engine::Vector3 highPoint, engine::Vector3 orbitPos);

}  // namespace Skidpan
