#pragma once
// A node of a waypoint chain: the racing line that computer drivers follow and
// the race's checkpoints. Its position is its object's world position.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Skidpan {

class BasicWaypoint : public engine::Component {
 public:
  // The following waypoint; on a lap track the last one leads back to the first.
  // Empty ends the chain.
  engine::Ref<BasicWaypoint> nextPoint;
  float radius = 1;    // m, arrival radius
  float distance = 0;  // m along the checkpoint order from the first checkpoint; set when a race is set up

  engine::Vector3 Position() const { return GetTransform().Position(); }

  // Turns the waypoint's object to face its next point (upright), so a
  // checkpoint's pose points along the route; nothing happens at a chain's end
  // or when the next point sits on this one.
  void FaceNextPoint() {
    const BasicWaypoint* next = nextPoint.Get();
    if (!next) return;
    const engine::Vector3 d = next->Position() - Position();
    if (d.Normalized() == engine::Vector3::Zero()) return;
    GetTransform().SetRotation(engine::Quaternion::LookRotation(d, engine::Vector3::Up()));
  }
};

}  // namespace Skidpan
