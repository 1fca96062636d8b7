#pragma once
// An item box: a kart that drives into its trigger gets an item kind and a
// count, and the box stays away for its cooldown.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/Handle.h"

namespace engine {
class Collider;
class MeshRenderer;
class ParticleEmitter;
}  // namespace engine

namespace Skidpan {

class ItemManager;

class ItemGiver : public engine::Component {
 public:
  engine::Ref<ItemManager> manager;          // found at creation when not set
  engine::Ref<engine::Collider> trig;        // own trigger, at creation
  engine::Ref<engine::MeshRenderer> rend;    // own renderer (else the first below), at creation
  std::string itemName;                      // kind given; empty: a random kind
  int ammo = 1;                              // count given with the kind
  float cooldown = 1;                        // s the box stays away after being taken
  float offTime = 0;                         // s since last taken; set to cooldown at creation
  engine::Ref<engine::ParticleEmitter> particles;  // played when the player takes the box
  // Raised with the particles when the player's kart takes the box: the
  // content layer plays the pickup sound on it.
  engine::Event<> collectEvent;

  void OnCreate() override;
  // Counts offTime and shows or hides the box. In physics steps, so a box
  // returns at the same step at any frame rate.
  void OnPhysicsStep() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // Whether the box is there to be taken (shown and its trigger on).
  bool Present() const { return offTime >= cooldown; }
};

}  // namespace Skidpan
