#pragma once
// The record one cast hands from the holder to an item kind and on to the
// projectile it spawns. A plain value: copied at every hand-over.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
}

namespace Skidpan {

class Kart;

struct ItemCastProperties {
  engine::Ref<Kart> castKart;                // the kart that casts
  std::vector<engine::Ref<Kart>> allKarts;   // every kart in the race; filled in by Item
  engine::Vector3 castKartVelocity{};        // the caster's body velocity (zero without a body)
  engine::Vector3 castPoint{};               // the caster's position
  engine::Quaternion castRotation{0, 0, 0, 0};  // the caster's rotator; all zero without one
  engine::Vector3 castDirection{};           // the caster's forwardDir
  float castSpeed = 0;                       // always 0 from ItemCaster
  engine::Vector3 castGravity{};             // the caster's currentGravityDir
  engine::Ref<engine::Collider> castCollider;  // the collider on the caster's rotator
};

}  // namespace Skidpan
