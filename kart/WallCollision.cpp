/*
 * Decides whether a contact is a wall hit: CreateFromType gives the caller ownership of one
 * stateless test, and a contact with no other collider can pass only the normal-based one.
 */
#include "kart/WallCollision.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "kart/F.h"

namespace Skidpan {

std::unique_ptr<WallCollision> WallCollision::CreateFromType(CollisionType colType) {
  switch (colType) {
    case CollisionType::Layer:
      return std::make_unique<LayerWallCollision>();
    case CollisionType::Tag:
      return std::make_unique<TagWallCollision>();
    case CollisionType::Component:
      return std::make_unique<ComponentWallCollision>();
    default:
      return std::make_unique<NormalWallCollision>();
  }
}

bool NormalWallCollision::WallTest(const WallCollisionProps& props) const {
  // With unit vectors, a limit of 0.5 needs a normal more than 60 degrees off the up axis,
  // whichever way it points.
  return std::fabs(engine::Vector3::Dot(props.contact.normal, props.upDir)) < props.dotLimit;
}

bool LayerWallCollision::WallTest(const WallCollisionProps& props) const {
  const engine::Collider* other = props.contact.otherCollider;
  if (!other) return false;
  int layer = other->Object().layer;
  // Wraps the layer number into 0..31 so the shift stays defined: 33 gives 1, -1 gives 31.
  uint32_t bit = 1u << (((layer % 32) + 32) % 32);
  // The mask stays unchanged only if it already holds the bit: mask 1 accepts layer 0 but not
  // layer 3 (1|8 = 9).
  return (props.mask | bit) == props.mask;
}

bool TagWallCollision::WallTest(const WallCollisionProps& props) const {
  if (props.tag.empty()) {
    engine::LogWarning("kart", "Wall tag is null or empty.");
    return false;
  }
  const engine::Collider* other = props.contact.otherCollider;
  return other && other->Object().CompareTag(props.tag);
}

bool ComponentWallCollision::WallTest(const WallCollisionProps& props) const {
  const engine::Collider* other = props.contact.otherCollider;
  return other && F::IsWall(other->Object());
}

}  // namespace Skidpan
