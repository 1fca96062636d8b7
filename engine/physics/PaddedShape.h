#pragma once
// Bullet drops a compound body's part whose bounds only touch the other shape's
// bounds, which is how a flat floor's bounds meet a resting part. Static mesh
// and terrain shapes therefore report bounds padded by 5 cm; the contacts
// themselves are unchanged.
#include <LinearMath/btTransform.h>

namespace engine {

template <class Shape>
class Padded : public Shape {
 public:
  using Shape::Shape;
  static constexpr float kBoundsPad = 0.05f;
  void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
    Shape::getAabb(t, aabbMin, aabbMax);
    aabbMin -= btVector3(kBoundsPad, kBoundsPad, kBoundsPad);
    aabbMax += btVector3(kBoundsPad, kBoundsPad, kBoundsPad);
  }
};

}  // namespace engine
