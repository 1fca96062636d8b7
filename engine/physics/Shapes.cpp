// The primitive colliders' Bullet shapes.
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

constexpr float kDefaultMargin = 0.04f;

// The finite test also refuses infinity, which the comparison alone would let through.
bool Usable(float v) { return std::isfinite(v) && v > 0.0f; }

void RefuseShape(const Component& c, const char* kind, const std::string& what) {
  LogError("physics", std::string(kind) + " on '" + c.Object().name + "': " + what +
                          "; it stays out of the physics world until fixed (then call Refresh())");
}

}  // namespace

btCollisionShape* BoxCollider::CreateShape(Vector3 scale) {
  Vector3 half = Vector3::Scale(size, scale) * 0.5f;
  // A mirrored object has negative scale, but Bullet needs positive half extents, so only the sign
  // is dropped.
  half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
  if (!Usable(half.x) || !Usable(half.y) || !Usable(half.z)) {
    RefuseShape(*this, "BoxCollider", "size must be positive and finite on every axis");
    return nullptr;
  }
  auto* shape = new btBoxShape(bt::ToBt(half));
  float smallest = std::min({half.x, half.y, half.z});
  // The margin shrinks with thin boxes so that it never exceeds a fifth of the smallest half
  // extent: 0.05 gives 0.01, and from 0.2 up the default 0.04 applies.
  shape->setMargin(std::min(kDefaultMargin, smallest * 0.2f));
  return shape;
}

btCollisionShape* SphereCollider::CreateShape(Vector3 scale) {
  // A sphere can't be stretched, so the largest axis decides: radius 0.5 at scale (1, 2, -3) gives
  // 1.5.
  float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  float r = radius * s;
  if (!Usable(r)) {
    RefuseShape(*this, "SphereCollider", "radius must be positive and finite");
    return nullptr;
  }
  return new btSphereShape(r);
}

btCollisionShape* CapsuleCollider::CreateShape(Vector3 scale) {
  int axis = direction;
  if (axis < 0 || axis > 2) {
    RefuseShape(*this, "CapsuleCollider", "direction must be 0 (x), 1 (y) or 2 (z), not " + std::to_string(direction));
    return nullptr;
  }
  Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  // The two axes across the capsule share the larger scale. Along y with radius 0.5, height 2 and
  // scale (1, 3, 2), the radius is 1, the full height 6 and the straight part 4.
  float cross = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  float r = radius * cross;
  float h = height * s[axis];
  if (!Usable(r) || !std::isfinite(h)) {
    RefuseShape(*this, "CapsuleCollider", "radius must be positive and height finite");
    return nullptr;
  }
  // Height includes both caps; when it is less than two radii the straight part is 0 and the
  // capsule becomes a sphere.
  float straight = std::max(0.0f, h - 2.0f * r);  // the length between the two cap centres
  switch (axis) {
    case 0: return new btCapsuleShapeX(r, straight);
    case 2: return new btCapsuleShapeZ(r, straight);
    default: return new btCapsuleShape(r, straight);
  }
}

}  // namespace engine
