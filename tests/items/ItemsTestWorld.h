#pragma once
// Item tests' world: the kart test world with an item registry, a counting
// item kind, and a projectile built as the templates build theirs.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "items/Item.h"
#include "items/ItemCaster.h"
#include "items/ItemManager.h"
#include "items/SpawnedProjectileItem.h"
#include "tests/kart/KartTestWorld.h"

namespace items_test {

using engine::Vector3;

// An item kind that counts its uses and when they happened.
class CountingItem : public Skidpan::Item {
 public:
  std::vector<double> useTimes;
  void Activate(const Skidpan::ItemCastProperties& props) override {
    Item::Activate(props);
    useTimes.push_back(GetTime().time);
  }
};

struct ItemsTestWorld : kart_test::KartTestWorld {
  Skidpan::ItemManager* manager = nullptr;

  // A registry object with one child per kind name.
  template <class T = CountingItem>
  Skidpan::ItemManager& AddRegistry(std::initializer_list<const char*> names) {
    engine::SceneObject& reg = world.CreateObject("Items");
    for (const char* n : names) {
      engine::SceneObject& o = world.CreateObject(std::string(n) + "Object", &reg.GetTransform());
      o.AddComponent<T>().itemName = n;
    }
    manager = &reg.AddComponent<Skidpan::ItemManager>();
    return *manager;
  }
  template <class T = CountingItem>
  T& Kind(const char* name) {
    return *static_cast<T*>(manager->GetItem(name));
  }

  // A kart with its holder.
  Skidpan::ItemCaster& AddCasterKart(Vector3 pos = {0, 0.8f, 0}, const char* name = "Kart") {
    kart_test::TestKartOptions o;
    o.position = pos;
    AddKart(o, name);
    return lastKartRoot->AddComponent<Skidpan::ItemCaster>();
  }

  // A projectile as the templates make one: a 0.5 m sphere (tall enough to
  // reach a kart's box) on a body without engine gravity, its rotation frozen,
  // and a model as its first child.
  Skidpan::SpawnedProjectileItem& AddProjectile(Vector3 pos, const char* name = "projectile") {
    engine::SceneObject& o = world.CreateObject(name);
    o.layer = 9;
    o.GetTransform().SetPosition(pos);
    world.CreateObject("model", &o.GetTransform());
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.mass = 5;
    body.useGravity = false;
    body.FreezeRotation(true, true, true);
    auto& sphere = o.AddComponent<engine::SphereCollider>();
    sphere.radius = 0.5f;
    sphere.material.dynamicFriction = 0;
    return o.AddComponent<Skidpan::SpawnedProjectileItem>();
  }
};

}  // namespace items_test
