#include "race/CarCpmanager.h"

#include <climits>
#include <cstdio>

#include "drivers/BasicWaypoint.h"
#include "drivers/BasicWaypointFollowerDrift.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/SettingsStore.h"

RaceFlow* RaceFlow::running = nullptr;

namespace {
// The saved progress keys the result writes (by their literal names).
constexpr const char* kTotalEarning = "TotalEarning";
constexpr const char* kLevel = "level";

void AddCoin(engine::SettingsStore& store, int amount) {
  long long sum = (long long)store.GetInt(kTotalEarning) + amount;
  if (sum > INT_MAX) {
    engine::LogWarning("race", "\"TotalEarning\" is at the largest number it can hold; extra coins are not counted");
    sum = INT_MAX;
  }
  store.SetInt(kTotalEarning, int(sum));
}
}  // namespace

engine::Rigidbody* CarCpmanager::Body() const { return GetComponent<engine::Rigidbody>(); }

void CarCpmanager::OnStart() {
  if (!gm) gm = RaceFlow::running;
  driver_ = GetComponent<Skidpan::BasicWaypointFollowerDrift>();
}

void CarCpmanager::OnFrame() {
  // Once across the line for the last time the display keeps the place the result was
  // judged on; the standings still move as the others come in behind.
  if (_type == type::player)
    if (auto* t = posText.Get()) t->SetText(std::to_string(Finished() && finishStanding_ > 0 ? finishStanding_ : carPosition));
}

void CarCpmanager::OnPhysicsStep() {
  const engine::Vector3 p = GetTransform().Position();
  // Distance counts from the kart's own grid position, not from the world origin.
  if (!hasPrevious_) {
    previosPos = p;
    stuckAnchor_ = p;
    hasPrevious_ = true;
  }
  distance += (p - previosPos).Magnitude();
  previosPos = p;

  // Karts a computer drives (the computer karts and the autopilot) are rescued
  // when wedged or lost; a player steers out on their own.
  // Only while the driver drives: not during the start hold, nor once finished.
  Skidpan::BasicWaypointFollowerDrift* driver = driver_.Get();
  const bool rescued = driver && driver->Enabled();
  if (!rescued) {
    stuckAnchor_ = p;
    stuckTime_ = 0;
    sinceCheckpoint_ = 0;
  }
  // Lost: no checkpoint passed for a long while.
  if (rescued && lostSeconds > 0 && !spawning_ && !Finished() && respawn &&
      (sinceCheckpoint_ += GetTime().fixedDeltaTime) > lostSeconds) {
    engine::LogInfo("race", Object().name + " passed no checkpoint for " + std::to_string(int(lostSeconds)) +
                                " s; back to its last checkpoint");
    sinceCheckpoint_ = 0;
    StartSpawnWait();
  }
  // Wedged: not got away from one spot for a while.
  if (rescued && stuckSeconds > 0 && !spawning_ && !Finished()) {
    if ((p - stuckAnchor_).SqrMagnitude() > stuckRadius * stuckRadius) {
      stuckAnchor_ = p;
      stuckTime_ = 0;
    } else if ((stuckTime_ += GetTime().fixedDeltaTime) > stuckSeconds && respawn) {
      char where[64];
      std::snprintf(where, sizeof where, " at (%.0f, %.0f, %.0f)", double(p.x), double(p.y), double(p.z));
      engine::LogInfo("race", Object().name + " was stuck for " + std::to_string(int(stuckSeconds)) + " s" + where +
                                  "; back to its last checkpoint");
      stuckTime_ = 0;
      StartSpawnWait();
    }
  }
  // Fallen below the level (through a gap, off an edge): back to the last checkpoint.
  if (!spawning_)
    if (engine::Transform* r = respawn.Get())
      if (p.y < r->Position().y - fallDepth) {
        engine::LogInfo("race", Object().name + " fell below the level; back to its last checkpoint");
        StartSpawnWait();
      }
}

void CarCpmanager::OnTriggerEnter(engine::Collider& other) {
  engine::SceneObject& o = other.Object();
  if (o.CompareTag("checkpoint")) {
    if (auto* w = o.GetComponent<Skidpan::BasicWaypoint>()) distance = w->distance;
    respawn = &o.GetTransform();
    sinceCheckpoint_ = 0;
  }
  if (!o.CompareTag("Finish") || oncelap) return;

  bool counted = true;
  if (player) {
    auto* b = basic.Get();
    counted = !(b && b->wrong);  // a wrong-way crossing is not counted
  }
  CountLap(counted);
}

void CarCpmanager::CountLap(bool counted) {
  if (counted && laps < kLapsToFinish) {
    const float now = GetTime().TimeSinceLevelLoad();
    RaceFlow* flow = gm.Get();
    float last = flow ? flow->raceStartTime : 0.0f;
    for (int i = 0; i < laps; ++i) last += lapTimes_[i];
    lapTimes_[laps] = now - last;
    laps += 1;
    if (player) {
      if (auto* t = LapText.Get()) t->SetText(std::to_string(laps < kLapsToFinish ? laps + 1 : kLapsToFinish) + "/" +
                                              std::to_string(kLapsToFinish));
      if (laps <= 2 && flow) {
        if (auto* t = flow->LapCompletedText.Get()) t->SetText("LAP " + std::to_string(laps));
        if (auto* b = flow->Lapcompleted.Get()) b->SetActive(true);
      }
    }
  } else if (!counted) {
    // Uncounted: no text changes, but the line is still blocked for 2 s.
  }
  oncelap = true;
  StartRoutine(laponce());
  if (!counted || laps != kLapsToFinish || finishTime_ > 0) return;

  finishTime_ = GetTime().TimeSinceLevelLoad();
  finishStanding_ = carPosition;
  if (RaceFlow* flow = gm.Get()) finishPlace_ = ++flow->finishedKarts;
  if (!player) {
    StartRoutine(FinishStopWait());
    return;
  }
  PlayerFinished();
}

void CarCpmanager::PlayerFinished() {
  RaceFlow* flow = gm.Get();
  star = 0;
  score = 100;
  if (carPosition >= 4 || carPosition < 1) {
    if (flow) {
      flow->StartLevelCompletedWait();
      if (auto* t = flow->LevelCompletedscore.Get()) t->SetText("0");
    }
    return;
  }
  const int earned = 4 - carPosition;
  if (flow) flow->StartLevelCompletedWait();
  auto* store = GetWorld().Service<engine::SettingsStore>();
  for (int i = 0; i < earned; ++i) {
    if (flow) {
      flow->StarAwarded();
      if (star < int(flow->stars.size()))
        if (auto* s = flow->stars[size_t(star)].Get()) s->SetActive(true);
    }
    if (store) AddCoin(*store, 100);
    coinsEarned_ += 100;
    if (flow)
      if (auto* t = flow->LevelCompletedscore.Get()) t->SetText(std::to_string(score));
    star += 1;
    score += 100;
  }
  // The latest top-three result replaces the record, also a better one.
  if (store) store->SetInt(std::string(kLevel) + std::to_string(store->GetInt(kLevel)), star);
}

void CarCpmanager::OnContactBegin(const engine::Collision& c) {
  if (!c.collider) return;
  engine::SceneObject& o = c.collider->Object();
  if (!o.CompareTag("Obstacle")) return;
  engine::LogInfo("race", o.name + " this");
  StartSpawnWait();
}

void CarCpmanager::StartSpawnWait() { StartRoutine(SpawnWait()); }

void CarCpmanager::Respawn() {
  engine::Transform* r = respawn.Get();
  engine::Rigidbody* body = Body();
  if (body) {
    body->SetVelocity(engine::Vector3::Zero());
    body->SetAngularVelocity(engine::Vector3::Zero());
  }
  if (!r) return;
  engine::Transform& t = GetTransform();
  if (body) {
    body->SetPosition(r->Position());
    body->SetRotation(r->Rotation());
  }
  t.SetPosition(r->Position());
  t.SetRotation(r->Rotation());
  if (!t.Children().empty()) t.Children().front()->SetLocalRotation(engine::Quaternion::Identity());
  // The jump back is not driving: progress goes on from the respawn point.
  previosPos = t.Position();
  // A computer driver picks up the route from where the kart now stands.
  if (auto* f = GetComponent<Skidpan::BasicWaypointFollowerDrift>()) f->RetargetNearest();
  stuckAnchor_ = previosPos;
  stuckTime_ = 0;
  sinceCheckpoint_ = 0;
  respawns_ += 1;
}

engine::Routine CarCpmanager::laponce() {
  co_await engine::WaitSeconds(2.0f);
  oncelap = false;
}

engine::Routine CarCpmanager::FinishStopWait() {
  co_await engine::WaitSeconds(0.7f);
  if (auto* b = Body()) b->isKinematic = true;
}

engine::Routine CarCpmanager::SpawnWait() {
  spawning_ = true;
  co_await engine::WaitSeconds(0.7f);
  Respawn();
  if (auto* b = Body()) b->isKinematic = true;
  auto show = [this](bool on) {
    if (auto* b = bike.Get()) b->SetActive(on);
  };
  show(false);
  co_await engine::WaitSeconds(0.1f);
  for (int i = 0; i < 3; ++i) {
    show(true);
    co_await engine::WaitSeconds(0.1f);
    show(false);
    co_await engine::WaitSeconds(0.1f);
  }
  show(true);
  co_await engine::WaitSeconds(0.4f);
  if (auto* b = Body()) b->isKinematic = false;
  spawning_ = false;
}
