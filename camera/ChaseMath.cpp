/*
 * Stateless arithmetic for a following camera: the caller keeps the smoothed velocity and the
 * orbit direction and passes them back in on the next step. Velocity yields the distance and
 * height, input yields the direction, and OrbitLocalPosition joins them into a point.
 */
#include "camera/ChaseMath.h"

#include <algorithm>
#include <cmath>

namespace Skidpan {

using engine::Vector2;
using engine::Vector3;
using engine::math::Clamp;
using engine::math::Clamp01;

Vector3 SmoothVelocity(Vector3 smoothVel, Vector3 localVel, float smoothRate, float dt) {
  return smoothVel + (localVel - smoothVel) * Clamp01(smoothRate * dt);
}

ChaseOffsets ChaseOffsetsFor(Vector3 smoothVel, float initialDist, float initialHeight, float maxVelDist) {
  ChaseOffsets o;
  const float horizontal = std::sqrt(smoothVel.x * smoothVel.x + smoothVel.z * smoothVel.z);
  // With maxVelDist 1, a speed of 5 adds 0.5 and the cap is reached at 10.
  o.distance = initialDist + std::min(maxVelDist, 0.1f * horizontal);
  o.height = initialHeight - Clamp(0.1f * smoothVel.y, -maxVelDist, maxVelDist);
  o.sideShift = Clamp(0.1f * smoothVel.x, -maxVelDist, maxVelDist);
  return o;
}

float OrbitAngle(Vector2 rotateInput, float deadZone) {
  const float length = rotateInput.Length();
  // The second test matters when deadZone is zero or negative: a zero-length input would otherwise
  // be divided by its own length.
  if (length < deadZone || length <= 0.0f) return 0.0f;
  const Vector2 n = rotateInput / length;
  return std::atan2(n.x, n.y);
}

Vector3 NextOrbitDir(Vector3 localDir, float angle, bool lookBack) {
  if (lookBack) return Vector3::Back();
  return Vector3::Slerp(localDir, Vector3(-std::sin(angle), 0.0f, -std::cos(angle)), 0.1f);
}

Vector3 OrbitLocalPosition(Vector3 localDir, float distance, float height, bool lookBack) {
  const float s = lookBack ? -1.0f : 1.0f;
  return Vector3(localDir.x * distance, 0.0f, localDir.z * s * distance) + Vector3(0.0f, height, 0.0f);
}

float ObstructionFraction(float hitDistance, Vector3 highPoint, Vector3 orbitPos) {
  // The floor prevents division by zero when the points coincide. A hit 1 along a 4 long line
  // gives 0.75.
  return 1.0f - hitDistance / std::max(Vector3::Distance(highPoint, orbitPos), 0.001f);
}

}  // namespace Skidpan
