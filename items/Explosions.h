#pragma once
// Explosion effects for projectile hooks (a projectile's destroyEvent or
// collideEvent): each spawns a copy of its particle template where it stands.
// Outside the game's namespace, as the scenes name them.
#include "engine/core/Component.h"
#include "engine/core/World.h"

class BombExplosion : public engine::Component {
 public:
  engine::Template particle;  // the effect to spawn
  void Particles();
};

class RocketExplosion : public engine::Component {
 public:
  engine::Template particle;  // the effect to spawn
  void Particles();
};
