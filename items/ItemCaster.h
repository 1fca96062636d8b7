#pragma once
// items/: item boxes, the item each kart holds, casting it, and the projectiles.
//   ItemManager       the scene's registry of item kinds (Item components under it)
//   ItemGiver         an item box: gives a kind and a count, vanishes for a cooldown
//   ItemCaster        the per-kart holder (this file): holds one kind with a count, casts it
//   Item, BoostItem, ProjectileItem   what a cast does
//   SpawnedProjectileItem             a thrown projectile's flight and hits
//   BombExplosion, RocketExplosion    explosion effects for projectile hooks
// Depends on: kart (state, AddBoost, SpinOut, wall test), input (the item press
// event of KartInput), engine core and physics.
// Does not: play sounds or draw the display; content wires sounds to the events
// here and the race display reads the holder's queries.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/Handle.h"
#include "engine/render/Color.h"
#include "kart/TransformRef.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace Skidpan {

class Kart;
class Item;
class KartInput;

class ItemCaster : public engine::Component {
 public:
  engine::Ref<Kart> kart;                // own, at creation
  TransformRef kartTr;                   // the kart's transform
  engine::Ref<engine::Rigidbody> kartRb; // the kart's body
  engine::Ref<engine::Collider> kartCol; // the collider on the kart's rotator, else on the kart
  engine::Ref<Item> item;                // the held kind
  int ammo = 0;                          // remaining uses; 0 means nothing is held
  float minCastInterval = 0.1f;          // s, least time between two casts
  float timeSinceCast = 0;               // s
  engine::Event<> castEvent;             // after every cast
  bool casterEnem = false;               // computer karts: use items 1 s after taking them

  // Creation step: finds the kart, its body and rotator collider, and listens
  // to the item press of every input source on this object.
  void OnCreate() override;
  // Physics step: counts time since the last cast; a computer kart queues and
  // runs its timed uses. Kept in physics steps so the race is the same at any
  // frame rate.
  void OnPhysicsStep() override;
  void OnDestroy() override;
  // Casts on the item press of this source too (one added after creation).
  void ListenTo(KartInput& source);

  // Uses the held item once (see ItemCaster.cpp for the conditions).
  void Cast();
  void GiveItem(Item* givenItem);                 // ammo 1, replaces what is held
  void GiveItem(Item* givenItem, int ammoCount);  // replaces what is held
  // Only with bypass or when nothing is held.
  void GiveItem(Item* givenItem, int ammoCount, bool bypass);

  // ---- what a display reads ----
  bool HasItem() const;                 // a kind is held with ammo >= 1
  Item* HeldItem() const;               // null when nothing is held
  const std::string& HeldItemName() const;  // "" when nothing is held
  engine::Color HeldItemColour() const;     // the held kind's icon colour (white when none)
  int Ammo() const { return ammo; }
  // Raised when a box or GiveItem hands this holder a kind (for a display flash).
  engine::Event<> itemGivenEvent;

  // Timed uses of a computer kart still waiting (tests and the kart lab).
  int PendingTimedUses() const;

 private:
  // A computer kart's pending uses: runs of `count` uses due at consecutive
  // physics steps from `firstDue`. Each step of holding adds one use due 1 s
  // later, so a fixed ring of runs holds them all without allocating.
  struct TimedRun {
    uint64_t firstDue = 0;
    int count = 0;
  };
  static constexpr int kRuns = 8;
  void QueueTimedUse(uint64_t due);
  void RunDueTimedUses(uint64_t now);
  TimedRun runs_[kRuns]{};
  int runHead_ = 0;
  int runCount_ = 0;
  struct PressSource {
    engine::Ref<KartInput> source;
    uint32_t listener = 0;
  };
  std::vector<PressSource> pressSources_;
};

}  // namespace Skidpan
