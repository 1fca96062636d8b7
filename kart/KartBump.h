#pragma once
// KartBump: pushes its own kart away from another kart it runs into, by 2 to 5
// m/s in the kart's ground plane, whatever the masses.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Physics.h"

namespace Skidpan {

class Kart;

class KartBump : public engine::Component {
 public:
  float bumpFactor = 1;
  float minBumpMagnitude = 2;  // m/s
  float maxBumpMagnitude = 5;  // m/s

  void OnCreate() override;
  void OnContactBegin(const engine::Collision& col) override;
  // An instant velocity change: clamp(|force| x bumpFactor, min, max) along the
  // force, in the plane of the kart's up direction.
  void Bump(engine::Vector3 force);

 private:
  engine::Transform* tr = nullptr;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<Kart> kart;
  std::vector<engine::ContactPoint> collisionContacts;
};

}  // namespace Skidpan
