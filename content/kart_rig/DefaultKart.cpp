/*
 * Builds a kart as a tree of scene objects, puts a drawn model on it and poses its wheels for the
 * first picture. BuildDefaultKart lays out the physics root, the rotator, the visual holder and
 * the wheel pivots; DressKart later finds those parts by name, so the names must match in both
 * places. Dressing ends with PoseWheelsAtRest, which moves only the models below the pivots and
 * leaves the pivots alone.
 */
#include "content/kart_rig/DefaultKart.h"

#include <algorithm>
#include <array>

#include "content/kart_model/KartModel.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "kart/KartBump.h"
#include "kart/KartWheel.h"
#include "kart/KartPresetControl.h"

namespace content {

using engine::Vector3;

Skidpan::Kart& BuildDefaultKart(engine::Scene& scene, Vector3 pos, engine::Quaternion rot,
                            const Skidpan::KartPresetSet* presets, const char* name) {
  engine::SceneObject& root = scene.CreateObject(name);
  root.layer = kKartLayer;
  root.GetTransform().SetPose(pos, rot);

  // Presets load before the kart's own creation step, so its buffers and
  // wall test follow them.
  if (presets && presets->Count() > 0) presets->AssignTo(root.AddComponent<Skidpan::KartPresetControl>());

  auto& body = root.AddComponent<engine::Rigidbody>();
  body.mass = 150;
  body.useGravity = false;  // the kart applies its own gravity
  body.drag = 0;
  auto& box = root.AddComponent<engine::BoxCollider>();
  box.center = {0, 0.3f, 0};
  box.size = {1.3f, 0.6f, 2.0f};
  box.material.dynamicFriction = 0.1f;
  box.material.staticFriction = 0.1f;
  box.material.bounciness = 0;

  engine::SceneObject& rotator = scene.CreateObject("rotator", &root.GetTransform());
  engine::SceneObject& visual = scene.CreateObject("visualHolder", &rotator.GetTransform());
  scene.CreateObject("bodyModel", &visual.GetTransform());

  // Kart goes on once its body, collider and child objects exist. The fields and wheels set below
  // still reach its creation step, because that waits for the scene's next flush.
  auto& kart = root.AddComponent<Skidpan::Kart>();
  kart.rotator = rotator.GetTransform();
  kart.visualHolder = visual.GetTransform();

  struct WheelSpot {
    const char* name;
    Vector3 pos;
    bool front;
  };
  const WheelSpot spots[] = {{"wheelFL", {-0.65f, 0, 0.9f}, true},
                             {"wheelFR", {0.65f, 0, 0.9f}, true},
                             {"wheelBL", {-0.65f, 0, -0.9f}, false},
                             {"wheelBR", {0.65f, 0, -0.9f}, false}};
  for (const WheelSpot& s : spots) {
    engine::SceneObject& w = scene.CreateObject(s.name, &rotator.GetTransform());
    w.layer = kKartLayer;
    w.GetTransform().SetLocalPosition(s.pos);
    engine::SceneObject& model = scene.CreateObject("model", &w.GetTransform());
    auto& wheel = w.AddComponent<Skidpan::KartWheel>();
    wheel.radius = 0.3f;
    wheel.width = 0.25f;
    wheel.suspensionDistance = 1;
    // The rear pair drives and the front pair steers at half strength.
    wheel.driven = !s.front;
    wheel.steerAmount = s.front ? 0.5f : 0.0f;
    wheel.visualWheel = &model.GetTransform();
    kart.wheels.push_back(&wheel);
  }
  root.AddComponent<Skidpan::KartBump>();
  return kart;
}

void DressKart(Skidpan::Kart& kart) {
  // Built on the first call, then shared by every kart dressed without a model of its own.
  static const KartModel model = BuildKartModel();
  DressKart(kart, model);
}

void DressKart(Skidpan::Kart& kart, const KartModel& model) {
  engine::Transform* visual = kart.visualHolder.Get();
  engine::Transform* rotator = kart.rotator.Get();
  if (!visual || !rotator) return;
  engine::Transform* body = visual->Find("bodyModel");
  // Starts as all null, so a wheel that isn't found stays null in its slot and the others keep
  // their order.
  std::array<engine::Transform*, 4> wheels{};
  const char* names[4] = {"wheelFL", "wheelFR", "wheelBL", "wheelBR"};
  for (int i = 0; i < 4; ++i)
    if (engine::Transform* w = rotator->Find(names[i])) wheels[i] = w->Find("model");
  AttachKartModel(kart.GetScene(), body ? *body : *visual, wheels, model);
  PoseWheelsAtRest(kart);
}

void PoseWheelsAtRest(Skidpan::Kart& kart, float originAboveGround) {
  for (auto& ref : kart.wheels) {
    Skidpan::KartWheel* wheel = ref.Get();
    engine::Transform* model = wheel ? wheel->visualWheel.Get() : nullptr;
    if (!model) continue;
    engine::Transform& pivot = wheel->GetTransform();
    // The wheel's own frame step poses it the same way once the kart stands on
    // the road: dropped to the ground, axle outwards, not rolled or steered.
    const float side = pivot.LocalPosition().x <= -0.01f ? -1.0f : 1.0f;
    const float travel = std::max(wheel->suspensionDistance, 0.0f);
    // Distance from the pivot down to the road, capped by the suspension. With the origin 0.72 up,
    // the pivot at height 0 and 1 m of travel, reach is 0.72; less the 0.3 radius that gives a
    // drop of 0.42 at full extension. A pivot nearer the road than its radius gets 0, never a
    // raised wheel.
    const float reach = std::min(originAboveGround - pivot.LocalPosition().y, travel);
    const float drop = std::clamp(reach - wheel->radius, 0.0f, travel) * std::clamp(wheel->maxExtension, 0.0f, 1.0f);
    model->SetLocalPosition({0, -drop, 0});
    // The model's z axis follows the axle and its y axis points to the kart's front. Side is -1
    // for the left wheels at x = -0.65, which turns their outer face outwards.
    model->SetRotation(engine::Quaternion::LookRotation(pivot.Right() * side, pivot.Forward()));
  }
}

}  // namespace content
