/*
 * Answers contact questions by searching an object's parent chain for a component, and does the
 * number and layer-mask arithmetic, with no state kept.
 */
#include "kart/F.h"

#include <cmath>

#include "kart/Kart.h"
#include "kart/Markers.h"

namespace Skidpan {

bool F::IsWall(const engine::SceneObject& obj) { return Is<Wall>(obj); }
bool F::IsKart(const engine::SceneObject& obj) { return Is<Kart>(obj); }
bool F::IsSpawnedProjectileItem(const engine::SceneObject& obj) {
  return Is<SpawnedProjectileItemMarker>(obj);
}

float F::MaxAbs(std::span<const float> nums) {
  float best = 0.0f;
  for (float n : nums)
    if (std::fabs(n) > std::fabs(best)) best = n;
  return best;
}

bool F::Contains(uint32_t mask, int layer) {
  // The second remainder keeps negative layers in range: -1 gives bit 31, and 33 gives bit 1.
  int bit = ((layer % 32) + 32) % 32;
  return (mask & (1u << bit)) != 0;
}

}  // namespace Skidpan
