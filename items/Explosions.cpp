/*
 * Both hooks share one helper that spawns their template at the component's own position and
 * rotation; an unset template spawns nothing.
 */
#include "items/Explosions.h"

#include "engine/core/Transform.h"

namespace {
void SpawnAt(engine::Component& c, const engine::Template& particle) {
  if (!particle) return;
  engine::Transform& t = c.GetTransform();
  c.GetWorld().Spawn(particle, t.Position(), t.Rotation());
}
}  // namespace

void BombExplosion::Particles() { SpawnAt(*this, particle); }
void RocketExplosion::Particles() { SpawnAt(*this, particle); }
