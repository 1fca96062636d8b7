#include "drivers/BasicWaypointFollowerPlayer.h"

#include "drivers/DriftRule.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/SettingsStore.h"
#include "input/InputManager.h"
#include "kart/Kart.h"

namespace Skidpan {

BasicWaypoint* FirstRouteWaypoint(const Level_Info& level) {
  const auto& top = level.GetTransform().Children();
  if (top.empty()) return nullptr;
  const auto& route = top.front()->Children();
  if (route.empty()) return nullptr;
  return route.front()->Object().GetComponent<BasicWaypoint>();
}

bool WrongWay(bool wrong, float facing, float distanceToAim, float wrongDistance, bool& show, bool& logged) {
  logged = false;
  if (facing < -0.5f) {  // the aim point more than 120 degrees off the heading
    wrong = true;
    logged = true;
  }
  show = distanceToAim > wrongDistance && wrong;
  if (!show) wrong = false;
  return wrong;
}

void BasicWaypointFollowerPlayer::OnCreate() {
  KartInput::OnCreate();
  tr = &GetTransform();
  rb = GetComponent<engine::Rigidbody>();
  kart = GetComponent<Kart>();
  // The level being raced, as the race set-up stored it ("level" of the saved progress).
  auto* store = GetWorld().Service<engine::SettingsStore>();
  currentLevel = store ? store->GetInt("level") : 0;
  if (currentLevel >= 0 && currentLevel < int(levels.size()))
    if (Level_Info* info = levels[size_t(currentLevel)].Get()) targetPoint = FirstRouteWaypoint(*info);
  if (BasicWaypoint* t = targetPoint.Get()) nextPoint = t->nextPoint;
}

void BasicWaypointFollowerPlayer::OnStart() {
  if (BasicWaypoint* t = targetPoint.Get()) nextPoint = t->nextPoint;
}

void BasicWaypointFollowerPlayer::OnFrame() {
  BasicWaypoint* a = targetPoint.Get();
  BasicWaypoint* b = nextPoint.Get();
  Kart* k = theKart.Get();
  engine::Transform* heading = k ? k->rotator.Get() : nullptr;
  if (!a || !b || !heading || !tr) return;

  const engine::Vector3 p = tr->Position();
  const engine::Vector3 aim = SlidingAim(p, a->Position(), b->Position(), distanceAdvanceFactor);
  const engine::Vector3 v = aim - p;
  // A wider arrival circle than the computer karts': sqrt(5) x the radius.
  if ((a->Position() - p).SqrMagnitude() <= 5.0f * a->radius * a->radius) {
    targetPoint = a->nextPoint;
    if (BasicWaypoint* t = targetPoint.Get()) nextPoint = t->nextPoint;
  }
  const float facing = engine::Vector3::Dot(v.Normalized(), heading->Forward());
  bool show = false, logged = false;
  wrong = WrongWay(wrong, facing, v.Magnitude(), wrongDistance, show, logged);
  // Every frame of facing away writes it; at debug level, so a normal log stays readable.
  if (logged) engine::LogDebug("drivers", "wrong");
  if (engine::SceneObject* w = WrongText.Get())
    if (w->ActiveSelf() != show) w->SetActive(show);

  if (!applyControls) return;
  // The on-screen controls drive the kart while any of them is held, else keys and gamepad.
  const MobileInputStruct& m = InputManager::MobileInput;
  const bool touch = m.accelInput != 0 || m.brakeInput != 0 || m.steerInput != 0 || m.driftButton || m.boostButton ||
                     m.itemButtonDown;
  if (!touch) {
    KartInputPlayer::OnFrame();
    return;
  }
  TakeMobileInput();
  KartInput::OnFrame();
}

}  // namespace Skidpan
