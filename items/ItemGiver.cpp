#include "items/ItemGiver.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "items/ItemCaster.h"
#include "items/ItemManager.h"
#include "kart/F.h"

namespace Skidpan {

void ItemGiver::OnCreate() {
  if (!manager) manager = GetWorld().FindObjectOfType<ItemManager>();
  trig = GetComponent<engine::Collider>();
  rend = GetComponent<engine::MeshRenderer>();
  if (!rend) rend = GetComponentInChildren<engine::MeshRenderer>();
  offTime = cooldown;
}

void ItemGiver::OnPhysicsStep() {
  engine::Collider* t = trig.Get();
  if (!t) return;
  // A box drawn by nobody (a headless run) still comes and goes, or the race
  // would differ from the one a window shows.
  offTime += GetTime().fixedDeltaTime;
  bool present = Present();
  if (t->Enabled() != present) t->SetEnabled(present);
  if (engine::MeshRenderer* r = rend.Get(); r && r->Enabled() != present) r->SetEnabled(present);
}

void ItemGiver::OnTriggerEnter(engine::Collider& other) {
  ItemManager* m = manager.Get();
  if (!m) return;
  ItemCaster* caster = F::GetTopmostParentComponent<ItemCaster>(&other.GetTransform());
  if (!caster) return;
  if (other.Object().CompareTag("Player")) {
    if (engine::ParticleEmitter* p = particles.Get()) p->Play();
    collectEvent.Invoke();
  }
  offTime = 0;
  Item* kind = itemName.empty() ? m->GetRandomItem() : m->GetItem(itemName);
  if (!kind) return;
  // A kart that holds something keeps it; the box is used up all the same.
  if (caster->ammo != 0) return;
  caster->GiveItem(kind, ammo);
}

}  // namespace Skidpan
