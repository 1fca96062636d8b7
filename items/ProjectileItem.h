#pragma once
// A thrown kind: each cast spawns a copy of the projectile template at the
// casting kart and starts it with the cast's record.
#include "engine/core/Events.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "items/Item.h"

namespace Skidpan {

class SpawnedProjectileItem;

class ProjectileItem : public Item {
 public:
  engine::Template itemPrefab;              // the projectile; carries a SpawnedProjectileItem
  engine::Ref<engine::SceneObject> spawnedItem;  // the latest projectile
  engine::Vector3 spawnOffset{};            // in the kart's rotated frame, m
  // Raised after each spawned projectile is started (content hooks effects and
  // the kart lab its report on it).
  engine::Event<SpawnedProjectileItem&> spawnEvent;

  void Activate(const ItemCastProperties& props) override;
  // Destroys the latest projectile and clears the field.
  void Deactivate() override;
};

}  // namespace Skidpan
