/*
 * Keeps the race standings. OnStart puts the chosen car into slot 0 of carfordistance, and
 * SetCheckPoints loads the route; distancetotal, called by both, does nothing until that route is
 * set. The repeating Checker first replaces the karts' distances with their offsets from the first
 * checkpoint, once the route allows it. It then ranks the karts by laps and distance and writes
 * each place to carPosition.
 */
#include "race/RaceManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"
#include "race/RankingRule.h"

RaceManager* RaceManager::instance = nullptr;
int RaceManager::CarIndex = 0;

void RaceManager::OnCreate() {
  instance = this;
  gm = RaceFlow::running;
}

void RaceManager::OnDestroy() {
  // Cleared only if it still points here, so a manager created later keeps its registration.
  if (instance == this) instance = nullptr;
}

void RaceManager::OnStart() {
  auto* store = GetWorld().Service<engine::SettingsStore>();
  // "SelectedBike" counts from 1, so 1 gives index 0; without a settings store index 0 is used
  // too.
  CarIndex = (store ? store->GetInt("SelectedBike") : 1) - 1;
  RaceFlow* flow = gm ? gm.Get() : RaceFlow::running;
  if (flow && !carfordistance.empty()) {
    // The race set-up has brought "SelectedBike" into range; a bad index here is refused, not followed.
    if (CarIndex >= 0 && CarIndex < int(flow->player.size())) {
      // Has to precede the first ranking, which reorders the array and so changes which kart slot
      // 0 holds.
      if (engine::SceneObject* car = flow->player[size_t(CarIndex)].Get())
        carfordistance[0] = car->GetComponent<CarCpmanager>();
    } else {
      engine::LogWarning("race", "\"SelectedBike\" " + std::to_string(CarIndex + 1) +
                                     " names no car of this race; the standings keep their first kart");
    }
  }
  CallRepeating(0.1f, 0.1f, [this] { Checker(); });
  distancetotal();
}

void RaceManager::SetCheckPoints() {
  engine::Transform* holder = checkPointHolder.Get();
  if (!holder) return;
  const auto& children = holder->Children();
  totalCheckpoints = int(children.size());
  checkPointPositions.assign(children.begin(), children.end());
  waypoints.clear();
  for (engine::Transform* c : children) waypoints.push_back(c->Object().GetComponent<Skidpan::BasicWaypoint>());
  pointsSet_ = true;
  distancetotal();
  CallRepeating(0.1f, 0.1f, [this] { Checker(); });
}

void RaceManager::distancetotal() {
  if (!pointsSet_) return;
  // Running length of the straight lines between checkpoints: gaps of 10 and 15 m give 0, 10 and
  // 25.
  float d = 0;
  for (int i = 0; i < totalCheckpoints; ++i) {
    engine::Transform* t = checkPointPositions[size_t(i)].Get();
    if (i > 0)
      if (engine::Transform* prev = checkPointPositions[size_t(i - 1)].Get(); prev && t)
        d += engine::Vector3::Distance(prev->Position(), t->Position());
    if (auto* w = waypoints[size_t(i)].Get()) w->distance = d;
  }
}

// Measures along the first checkpoint's forward direction: a kart 6 m behind it gets -6 and one 2
// m behind gets -2, so the front of the grid leads. With no route or first point the flag stays
// unset and the next ranking tries again.
void RaceManager::ProgressFromGrid() {
  if (!pointsSet_ || totalCheckpoints == 0) return;
  engine::Transform* first = checkPointPositions[0].Get();
  if (!first) return;
  const engine::Vector3 along = first->Forward();
  aicarsdistance.assign(carfordistance.size(), 0.0f);
  for (size_t i = 0; i < carfordistance.size(); ++i)
    if (const CarCpmanager* c = carfordistance[i].Get())
      aicarsdistance[i] = engine::Vector3::Dot(c->GetTransform().Position() - first->Position(), along);
  // Copied before the ranking reorders carfordistance, because the two arrays match by index.
  Cardiszero();
  progressFromGrid_ = true;
}

void RaceManager::Checker() {
  // The karts stand on their grid slots by the first ranking (the start hold keeps them there).
  if (!progressFromGrid_) ProgressFromGrid();
  const int n = int(carfordistance.size());
  race::RankInPlace(carfordistance.data(), n, [](const engine::Ref<CarCpmanager>& r) {
    const CarCpmanager* c = r.Get();
    // A kart that is gone ranks last.
    return c ? race::Standing{c->laps, c->distance} : race::Standing{-1, -1e30f};
  });
  for (int i = 0; i < n; ++i)
    if (auto* c = carfordistance[size_t(i)].Get()) c->carPosition = i + 1;
}

void RaceManager::Cardiszero() {
  for (size_t i = 0; i < carfordistance.size() && i < aicarsdistance.size(); ++i)
    if (auto* c = carfordistance[i].Get()) c->distance = aicarsdistance[i];
}
