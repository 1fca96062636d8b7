/*
 * Per-axis arithmetic without stored state: the caller keeps the smoothed value and passes it back
 * in each step.
 */
#include "engine/input/AxisDef.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

float StepDigitalAxis(float value, float target, float dt, const AxisDef& def) {
  if (target != 0.0f) {
    if (def.snap && value != 0.0f && math::StrictSign(value) != math::StrictSign(target)) value = 0.0f;
    return math::MoveTowards(value, target, std::fmax(0.0f, def.sensitivity) * dt);
  }
  return math::MoveTowards(value, 0.0f, std::fmax(0.0f, def.gravity) * dt);
}

float ShapeAnalog(float raw, const AxisDef& def) {
  if (!std::isfinite(raw)) return 0.0f;
  float size = std::fabs(raw);
  // The upper limit keeps the divisor below above zero. With a dead zone of 0.2, a raw 0.6 becomes
  // 0.4 / 0.8 = 0.5.
  float dz = math::Clamp(def.deadZone, 0.0f, 0.999f);
  if (size <= dz) return 0.0f;
  float shaped = (std::fmin(size, 1.0f) - dz) / (1.0f - dz);
  return math::StrictSign(raw) * shaped * def.analogScale;
}

}  // namespace engine
