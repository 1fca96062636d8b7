#pragma once
// Puts items into a scene: the registry with one kind per entry of
// kinds.json (ItemKinds.h), the projectile templates (model, trail,
// explosion), the givers on a track's item boxes, and the holders on karts.
// Depends on items, kart, feedback (the kart's item-use sound), game (the
// pickup sound of AudioManager), content/track_scene and the engine.
#include <vector>

#include "content/items/ItemKinds.h"
#include "content/track_scene/TrackScene.h"
#include "engine/core/Scene.h"

namespace Skidpan {
class Item;
class ItemCaster;
class ItemManager;
class Kart;
class ProjectileItem;
}  // namespace Skidpan

namespace content::items {

// The physics layer projectiles live on (ground rays and sight lines on layer 0 do not see them).
constexpr int kProjectileLayer = 9;

struct ItemRigOptions {
  bool visuals = true;       // models, trails, explosions, box particles and sounds; off headless
  float worldFloor = -1000;  // m: projectiles below it have fallen off the world
};

struct ItemRig {
  Skidpan::ItemManager* manager = nullptr;
  std::vector<Skidpan::Item*> kinds;  // in file order (the registry lists them once created)
  std::vector<Skidpan::ProjectileItem*> projectileKinds;
};

// An object "Items" with one kind object per entry, and the registry on it.
// Build it after the karts: each kind knows the karts present at its creation.
ItemRig BuildItemKinds(engine::Scene& scene, const std::vector<ItemKindDef>& kinds, const ItemRigOptions& options);

// A giver on each item box of the level, with the box row's kind, ammo and
// cooldown; with visuals its model turns and bobs, and taking it shows
// confetti and plays the pickup sound.
void AttachItemBoxes(const track::TrackObjects& level, const track::TrackData& data, Skidpan::ItemManager& manager,
                     const ItemRigOptions& options);

// The item holder on a kart (computer: uses what it takes on its own). Plays
// the kart's item-use sound on every cast when the kart has its sound rig.
Skidpan::ItemCaster& AttachItemCaster(Skidpan::Kart& kart, bool computer);

// A floor 30 m under the lowest ground or road of the track.
float WorldFloorBelow(const track::TrackData& data);

}  // namespace content::items
