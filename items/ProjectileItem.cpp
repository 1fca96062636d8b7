#include "items/ProjectileItem.h"

#include "engine/core/SceneObject.h"
#include "items/SpawnedProjectileItem.h"

namespace Skidpan {

void ProjectileItem::Activate(const ItemCastProperties& props) {
  Item::Activate(props);
  if (!itemPrefab) return;
  // A caster without a rotator sends an all-zero rotation; it spawns unturned
  // rather than with a rotation that is no rotation.
  engine::Quaternion rot = castProps.castRotation;
  if (engine::Quaternion::Dot(rot, rot) < 1e-6f) rot = engine::Quaternion::Identity();
  engine::Vector3 pos = castProps.castPoint + rot * spawnOffset;
  engine::SceneObject& spawned = GetWorld().Spawn(itemPrefab, pos, rot);
  spawnedItem = &spawned;
  if (auto* projectile = spawned.GetComponent<SpawnedProjectileItem>()) {
    projectile->Initialize(castProps);
    spawnEvent.Invoke(*projectile);
  }
}

void ProjectileItem::Deactivate() {
  if (engine::SceneObject* o = spawnedItem.Get()) {
    if (auto* projectile = o->GetComponent<SpawnedProjectileItem>())
      projectile->DestroyProjectile();
    else
      GetWorld().Destroy(*o);
  }
  spawnedItem.Reset();
}

}  // namespace Skidpan
