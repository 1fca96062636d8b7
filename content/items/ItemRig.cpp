/*
 * Turns item descriptions into scene objects. BuildItemKinds makes one object per kind; a
 * projectile kind carries a template, a function that builds a new projectile in whatever scene it
 * is given, with its explosion template nested inside. AttachItemBoxes ties the level's boxes to
 * the resulting registry, so it needs the manager from BuildItemKinds first, while
 * AttachItemCaster equips a kart. Sounds and effects are wired through event listeners that hold
 * engine::Ref handles and check them before use. With visuals off, the physics and item data are
 * still set up and the rest is left out.
 */
#include "content/items/ItemRig.h"

#include <algorithm>
#include <memory>

#include "content/items/ItemEffects.h"
#include "content/items/ItemModels.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "feedback/KartAudio.h"
#include "game/AudioManager.h"
#include "items/BoostItem.h"
#include "items/Explosions.h"
#include "items/ItemCaster.h"
#include "items/ItemGiver.h"
#include "items/ItemManager.h"
#include "items/ProjectileItem.h"
#include "items/SpawnedProjectileItem.h"
#include "kart/Kart.h"

namespace content::items {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Returns a recipe, not an object: each run builds a fresh fire emitter with a smoke child and a
// sound. All three have playOnStart set, so the caller has nothing to trigger. Only the bomb flag
// is captured, so the recipe can be kept and run at any later time.
engine::Template ExplosionTemplate(bool bomb) {
  return [bomb](engine::Scene& scene) -> SceneObject& {
    SceneObject& root = scene.CreateObject(bomb ? "BombExplosion" : "RocketExplosion");
    auto fire = ExplosionFireSettings(bomb);
    fire.playOnStart = true;
    root.AddComponent<engine::ParticleEmitter>(std::move(fire));
    SceneObject& smoke = scene.CreateObject("Smoke", &root.GetTransform());
    auto smokeSettings = ExplosionSmokeSettings(bomb);
    smokeSettings.playOnStart = true;
    smoke.AddComponent<engine::ParticleEmitter>(std::move(smokeSettings));
    auto& sound = root.AddComponent<engine::SoundPlayer>();
    sound.clip = bomb ? GetItemClips().bombBoom : GetItemClips().rocketBoom;
    sound.spatial = true;
    sound.minDistance = 6;
    sound.maxDistance = 250;
    sound.playOnStart = true;
    // The root carries the timer and smoke is its child, so this one delay bounds the whole
    // effect: 2.6 s for a bomb, 2 s for a rocket. Fire, smoke or sound running longer than that
    // would be cut short.
    root.AddComponent<DestroyAfter>().seconds = bomb ? 2.6f : 2.0f;
    return root;
  };
}

// Puts the explosion component on the projectile itself and fires it from the projectile's
// destroyEvent. The listener keeps a Ref instead of a plain reference because the component may
// already be gone when the event arrives.
template <class Explosion>
void HookExplosion(SceneObject& root, Skidpan::SpawnedProjectileItem& p, bool bomb) {
  auto& explosion = root.AddComponent<Explosion>();
  explosion.particle = ExplosionTemplate(bomb);
  engine::Ref<Explosion> ref(&explosion);
  p.destroyEvent.AddListener([ref] {
    if (Explosion* e = ref.Get()) e->Particles();
  });
}

engine::Template ProjectileTemplate(const ItemKindDef& def, const ItemRigOptions& options) {
  // Both arguments are captured by value: the template is stored on the kind and runs long after
  // the caller's references may have ended.
  return [def, options](engine::Scene& scene) -> SceneObject& {
    SceneObject& root = scene.CreateObject(def.name);
    root.layer = kProjectileLayer;
    // The model comes first: the projectile turns its first child to face where it goes.
    SceneObject& model = scene.CreateObject("Model", &root.GetTransform());
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.mass = 5;
    body.useGravity = false;  // the projectile applies its own
    body.FreezeRotation(true, true, true);
    auto& sphere = root.AddComponent<engine::SphereCollider>();
    sphere.radius = def.radius;
    sphere.material.dynamicFriction = 0;
    sphere.material.staticFriction = 0;
    sphere.material.bounciness = 0;
    auto& p = root.AddComponent<Skidpan::SpawnedProjectileItem>();
    def.projectile.ApplyTo(p);
    p.worldFloor = options.worldFloor;
    // Everything needed for flight and collision must be set above this line. Below it come only
    // the mesh, trail, sounds and explosion.
    if (!options.visuals) return root;

    ProjectileMesh mesh = ProjectileModel(def.model);
    SceneObject& shape = scene.CreateObject("Mesh", &model.GetTransform());
    shape.GetTransform().SetLocalRotation(mesh.pose);
    auto& rend = shape.AddComponent<engine::MeshRenderer>(mesh.mesh, nullptr);
    rend.castShadows = engine::ShadowCasting::On;
    // These two shapes spin in place: the bob is set to zero so the mesh stays centred on its
    // collider's path.
    if (def.model == "bomb" || def.model == "bounce") shape.AddComponent<SpinAndBob>().bobHeight = 0;
    SceneObject& trail = scene.CreateObject("Trail", &root.GetTransform());
    trail.GetTransform().SetLocalPosition(def.model == "bomb" ? Vector3{0, 0.62f, 0} : Vector3{});
    trail.AddComponent<engine::ParticleEmitter>(TrailSettings(def.model.c_str(), def.colour));
    auto& sound = root.AddComponent<engine::SoundPlayer>();
    sound.spatial = true;
    sound.minDistance = 4;
    engine::Ref<engine::SoundPlayer> soundRef(&sound);
    p.bounceEvent.AddListener([soundRef](Vector3) {
      if (engine::SoundPlayer* s = soundRef.Get()) s->PlayOneShot(GetItemClips().bounce);
    });
    // The kart it hits plays its own hit sound, where it has its sound rig.
    p.hitKartEvent.AddListener([](Skidpan::Kart& k) {
      if (auto* audio = k.Object().GetComponentInChildren<Skidpan::KartAudio>(true)) audio->PlayItemHitSnd();
    });
    // Any value other than "bomb", an empty one included, gets the rocket explosion.
    if (def.explosion == "bomb")
      HookExplosion<BombExplosion>(root, p, true);
    else
      HookExplosion<RocketExplosion>(root, p, false);
    return root;
  };
}

engine::MaterialRef BoxMaterial() {
  // Built on the first call and then shared, so a change to this material shows on every box that
  // uses it.
  static const engine::MaterialRef m = [] {
    auto mat = engine::MakeMaterial(engine::Color::White(), false);
    return mat;
  }();
  return m;
}

}  // namespace

ItemRig BuildItemKinds(engine::Scene& scene, const std::vector<ItemKindDef>& kinds, const ItemRigOptions& options) {
  ItemRig rig;
  SceneObject& root = scene.CreateObject("Items");
  for (const ItemKindDef& def : kinds) {
    SceneObject& o = scene.CreateObject(def.name, &root.GetTransform());
    Skidpan::Item* item = nullptr;
    // Only "boost" is tested for; every other type string becomes a projectile kind.
    if (def.type == "boost") {
      auto& boost = o.AddComponent<Skidpan::BoostItem>();
      boost.boostAmount = def.boostAmount;
      boost.boostForce = def.boostForce;
      item = &boost;
    } else {
      auto& projectile = o.AddComponent<Skidpan::ProjectileItem>();
      projectile.itemPrefab = ProjectileTemplate(def, options);
      projectile.spawnOffset = def.spawnOffset;
      // A projectile is listed twice, here and in kinds, as the same plain pointer. The components
      // belong to their scene objects, so the rig's pointers are good only while those objects
      // exist.
      rig.projectileKinds.push_back(&projectile);
      item = &projectile;
    }
    item->itemName = def.name;
    item->iconColour = def.colour;
    rig.kinds.push_back(item);
  }
  rig.manager = &root.AddComponent<Skidpan::ItemManager>();
  return rig;
}

void AttachItemBoxes(const track::TrackObjects& level, const track::TrackData& data, Skidpan::ItemManager& manager,
                     const ItemRigOptions& options) {
  // Boxes and data rows are paired by index, so both lists must keep the same order. The shorter
  // one sets the limit: 12 boxes with 10 rows give 10 givers, and the last two boxes are left
  // untouched.
  const size_t n = std::min(level.itemBoxes.size(), data.itemBoxes.size());
  for (size_t i = 0; i < n; ++i) {
    SceneObject& box = *level.itemBoxes[i];
    const track::Placement& p = data.itemBoxes[i];
    auto& giver = box.AddComponent<Skidpan::ItemGiver>();
    giver.manager = &manager;
    giver.itemName = p.item;
    giver.ammo = p.ammo;
    giver.cooldown = p.cooldown;
    if (!options.visuals) continue;
    if (engine::Transform* model = box.GetTransform().Find("Model")) {
      // The box the items bring: bright sides with a question mark, lit by nothing but itself.
      if (auto* r = model->Object().GetComponent<engine::MeshRenderer>()) {
        r->mesh = ItemBoxModel();
        r->material = BoxMaterial();
      }
      auto& spin = model->Object().AddComponent<SpinAndBob>();
      // Speeds run 70, 79, 88, 97 and 106 degrees per second, then box 5 starts again at 70.
      spin.degreesPerSecond = 70 + 9 * float(i % 5);  // neighbours do not turn in step
    }
    SceneObject& confetti = box.GetScene().CreateObject("Pickup", &box.GetTransform());
    giver.particles = &confetti.AddComponent<engine::ParticleEmitter>(PickupSettings());
    auto& sound = box.AddComponent<engine::SoundPlayer>();
    sound.spatial = true;
    sound.minDistance = 5;
    engine::Ref<engine::SoundPlayer> soundRef(&sound);
    // The game's sound manager plays the pickup where there is one; this box's own chime otherwise.
    giver.collectEvent.AddListener([soundRef] {
      // The choice is made at each pickup, not at setup, so the sound manager may be created after
      // the boxes.
      if (AudioManager::instance) {
        AudioManager::instance->ItemCollect();
      } else if (engine::SoundPlayer* s = soundRef.Get()) {
        s->PlayOneShot(GetItemClips().pickup);
      }
    });
  }
}

Skidpan::ItemCaster& AttachItemCaster(Skidpan::Kart& kart, bool computer) {
  auto& caster = kart.Object().AddComponent<Skidpan::ItemCaster>();
  caster.casterEnem = computer;
  // Looked up once, here: a kart whose sound rig is added after this call gets no item-use sound.
  if (auto* audio = kart.Object().GetComponentInChildren<Skidpan::KartAudio>(true)) {
    engine::Ref<Skidpan::KartAudio> ref(audio);
    caster.castEvent.AddListener([ref] {
      if (Skidpan::KartAudio* a = ref.Get()) a->PlayItemUseSnd();
    });
  }
  return caster;
}

float WorldFloorBelow(const track::TrackData& data) {
  // Without terrain heights the search starts at 0, so waypoints count only when they lie below
  // that. With a lowest height of -4 and a waypoint at -6, low becomes -6 and the floor -36.
  float low = data.terrain.heights.empty() ? 0.0f : data.terrain.MinHeight();
  for (const track::Waypoint& w : data.waypoints) low = std::min(low, w.position.y);
  return low - 30.0f;
}

}  // namespace content::items
