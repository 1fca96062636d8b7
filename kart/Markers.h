#pragma once
// Marker and trigger components that the kart reacts to: walls, hazards, boost
// pads, and the marker that spawned projectiles carry so the kart can tell them
// apart from walls.
#include "engine/core/Component.h"

namespace Skidpan {

// Marks wall objects for the component wall test.
class Wall : public engine::Component {};

// Carried by every spawned projectile (its class derives from this marker), so
// kart contacts can ignore projectiles without depending on the items folder.
class SpawnedProjectileItemMarker : public engine::Component {};

enum class SpinAxis : int { Yaw = 0, Pitch = 1, Roll = 2 };

// A collider or trigger that spins out the kart touching it.
class Hazard : public engine::Component {
 public:
  SpinAxis spinAxis = SpinAxis::Yaw;
  int spinCount = 1;
};

// A trigger volume that boosts the grounded kart in it.
class BoostPad : public engine::Component {
 public:
  float boostAmount = 1;    // reserve added (one-shot) or per second (continuous)
  float boostForce = 1;     // forward velocity change of a one-shot pad, m/s
  float delayInterval = 1;  // seconds before a pad may fire again
  bool continuous = false;
};

}  // namespace Skidpan
