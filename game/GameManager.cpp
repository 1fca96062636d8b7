#include "game/GameManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsPluginScript.h"
#include "camera/KartCamera.h"
#include "drivers/BasicWaypointFollowerDrift.h"
#include "drivers/BasicWaypointFollowerPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/SettingsStore.h"
#include "game/AudioManager.h"
#include "game/ProgressKeys.h"
#include "input/InputRecording.h"
#include "input/KartInput.h"
#include "input/RunTape.h"
#include "kart/Kart.h"
#include "race/RaceManager.h"
#include "race/UIControl.h"

GameManager* GameManager::instance = nullptr;
int GameManager::CarIndex = 0;

int EnvironmentVariantOf(int levelIndex) {
  switch (levelIndex) {
    case 0: return 0;
    case 1: case 11: return 1;
    case 2: case 6: case 8: return 2;
    default: return 3;
  }
}

int LoadingBarValue(float progress) {
  if (!std::isfinite(progress)) progress = 0;
  return int(std::trunc(std::clamp(progress, 0.0f, 1.0f) * 112.0f));
}

namespace {
void Click() {
  if (AudioManager::instance) AudioManager::instance->ButtonClick();
}
void Interstitial() {
  if (AdsPluginScript::instance) AdsPluginScript::instance->ShowInterstitial();
}
void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (auto* p = o.Get()) p->SetActive(on);
}
}  // namespace

void GameManager::OnCreate() {
  instance = this;
  RaceFlow::running = this;
}

void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
  // Left while paused (the restart key reloads the scene past the pause panel):
  // give back the sound the pause took, as Resume would, so the next race is not silent.
  if (paused_) engine::SetMasterVolume(GetWorld(), 1);
  RaceFlow::OnDestroy();
}

void GameManager::OnStart() {
  if (AdsPluginScript::instance) AdsPluginScript::instance->RequestBannerGamePlay();
  GetWorld().time.timeScale = 1;
  engine::SettingsStore& store = progress::Store(GetWorld());
  // An old or damaged store may hold a level past the list: brought into range, with a warning.
  currentLevel = progress::ClampedLevel(store, int(levels.size()));
  Level_Info* level = currentLevel < int(levels.size()) ? levels[size_t(currentLevel)].Get() : nullptr;
  if (!level) {
    engine::LogError("game", "the race scene has no level " + std::to_string(currentLevel) +
                                 "; check the scene's level list");
    return;
  }
  if (buildLevel) buildLevel(currentLevel, *level);
  waypoint = Skidpan::FirstRouteWaypoint(*level);
  for (auto& a : Ai)
    if (auto* o = a.Get())
      if (auto* f = o->GetComponent<Skidpan::BasicWaypointFollowerDrift>()) f->targetPoint = waypoint;
  if (auto* r = rm.Get()) {
    r->checkPointHolder = level->chkpointholder;
    r->SetCheckPoints();
  }
  StartRoutine(CarsWait());
  SetEnvir();
}

void GameManager::SetEnvir() {
  Level_Info* level = currentLevel < int(levels.size()) ? levels[size_t(currentLevel)].Get() : nullptr;
  if (!level) return;
  level->Object().SetActive(true);
  CarIndex = progress::ClampedCarIndex(progress::Store(GetWorld()), int(player.size()));
  engine::SceneObject* car = CarIndex < int(player.size()) ? player[size_t(CarIndex)].Get() : nullptr;
  auto place = [](engine::SceneObject& o, engine::Transform* at) {
    if (!at) return;
    // The grid slot is where a hit before the first checkpoint puts the kart back.
    if (auto* laps = o.GetComponent<CarCpmanager>()) laps->respawn = at;
    o.GetTransform().SetPosition(at->Position());
    o.GetTransform().SetRotation(at->Rotation());
    if (auto* rb = o.GetComponent<engine::Rigidbody>()) {
      rb->SetPosition(at->Position());
      rb->SetRotation(at->Rotation());
    }
  };
  if (car) {
    place(*car, level->playerSpawnpoint.Get());
    // On autopilot the player's kart follows the route from its first waypoint.
    if (auto* f = car->GetComponent<Skidpan::BasicWaypointFollowerDrift>()) f->targetPoint = waypoint;
    car->SetActive(true);
    HoldPlayer(holding_);
    if (minimaprenderer) minimaprenderer(*car);
    Skidpan::Kart* kart = car->GetComponent<Skidpan::Kart>();
    if (auto* k = kc.Get()) {
      k->targetKart = kart;
      // The camera was made before the kart had a place: it starts behind the kart.
      const engine::Transform& t = car->GetTransform();
      k->GetTransform().SetPose(t.Position() + t.Rotation() * engine::Vector3(0, k->initialHeight, -k->initialDist),
                                t.Rotation());
      k->Initialize(kart);
    }
    if (auto* ui = UI.Get()) {
      ui->targetKart = kart;
      ui->Initialize(kart);
    }
  }
  Skidpan::TransformRef* spawns[3] = {&level->AiSpwanPoint1, &level->AiSpwanPoint2, &level->AiSpwanPoint3};
  for (size_t i = 0; i < 3 && i < Ai.size(); ++i)
    if (auto* o = Ai[i].Get()) {
      place(*o, spawns[i]->Get());
      o->SetActive(true);  // built switched off, so nothing falls before it stands on its slot
    }
  engine::Ref<engine::SceneObject>* env[4] = {&level1, &level2, &level3, &level4};
  const int on = EnvironmentVariantOf(currentLevel);
  for (int i = 0; i < 4; ++i) SetActive(*env[i], i == on);
  // The last level offers no Next: "level" never goes past the list.
  SetActive(nextButton, currentLevel + 1 < int(levels.size()));
}

void GameManager::SetDriversEnabled(bool on) {
  holding_ = !on;
  for (auto& a : Ai)
    if (auto* o = a.Get())
      if (auto* f = o->GetComponent<Skidpan::BasicWaypointFollowerDrift>()) f->SetEnabled(on);
  HoldPlayer(!on);
}

void GameManager::HoldPlayer(bool hold) {
  if (!holdPlayerAtStart || CarIndex < 0 || CarIndex >= int(player.size())) return;
  engine::SceneObject* car = player[size_t(CarIndex)].Get();
  if (!car) return;
  std::vector<Skidpan::KartInput*> sources;
  car->GetComponents(sources);
  for (auto* s : sources) {
    // A replay plays back the held frames as they were recorded (neutral controls).
    if (dynamic_cast<Skidpan::KartInputReplay*>(s)) continue;
    // Held: neutral controls, then no source reaches the kart until the hold ends.
    if (hold)
      if (auto* k = s->GetKart()) {
        k->SetAccel(0);
        k->SetBrake(0);
        k->SetSteer(0);
        k->SetDrift(false);
        k->SetBoost(false);
      }
    s->SetEnabled(!hold);
  }
}

engine::Routine GameManager::CarsWait() {
  SetDriversEnabled(false);
  co_await engine::WaitSeconds(3.5f);
  SetActive(canvas, true);
  raceStartTime = GetTime().TimeSinceLevelLoad();
  SetDriversEnabled(true);
}

void GameManager::Starting() { StartRoutine(CarsWait()); }

void GameManager::Levelcompleted() { StartLevelCompletedWait(); }

void GameManager::StartLevelCompletedWait() {
  if (completeStarted_) return;
  completeStarted_ = true;
  StartRoutine(LevelCompletedWait());
}

void GameManager::StarAwarded() {
  if (AudioManager::instance) AudioManager::instance->Stars();
}

engine::Routine GameManager::LevelCompletedWait() {
  Interstitial();
  co_await engine::WaitSeconds(1.0f);
  GetWorld().time.timeScale = 0;
  SetActive(bg, false);
  if (AudioManager::instance) AudioManager::instance->LevelComplete();
  if (CarIndex >= 0 && CarIndex < int(PlayerAudio.size())) SetActive(PlayerAudio[size_t(CarIndex)], false);
  SetActive(lvlCompleted, true);
  engine::SettingsStore& store = progress::Store(GetWorld());
  if (currentLevel == store.GetInt(progress::kUnlockedLevel))
    store.SetInt(progress::kUnlockedLevel, progress::SaturatingAdd(store.GetInt(progress::kUnlockedLevel), 1));
  completeShown_ = true;
  if (onLevelCompleteShown) onLevelCompleteShown();
}

void GameManager::LevelFailed() {
  if (engine::SceneObject* all = GetWorld().Find("All Audio Sources"))
    if (all->ActiveInHierarchy()) all->SetActive(false);
  SetActive(lvlFailed, true);
  Interstitial();
}

void GameManager::OnFrame() {
  // A replay pauses and goes on where the recording did.
  if (Skidpan::ChangeRun(GetWorld(), Skidpan::RunEvent::Pause, false)) Pause();
  if (Skidpan::ChangeRun(GetWorld(), Skidpan::RunEvent::Resume, false)) GoOn();
}

// The pause and resume buttons and keys, and another app taking over: a
// recording keeps them; in a replay only the recording pauses (a viewer's
// press would change the race).
void GameManager::pauseBtn() {
  if (Skidpan::ChangeRun(GetWorld(), Skidpan::RunEvent::Pause, true)) Pause();
}

void GameManager::Resume() {
  if (Skidpan::ChangeRun(GetWorld(), Skidpan::RunEvent::Resume, true)) GoOn();
}

void GameManager::Pause() {
  Interstitial();
  Click();
  GetWorld().time.timeScale = 0;
  engine::SetMasterVolume(GetWorld(), 0);
  SetActive(pausePnl, true);
  paused_ = true;
}

void GameManager::GoOn() {
  Click();
  GetWorld().time.timeScale = 1;
  engine::SetMasterVolume(GetWorld(), 1);
  SetActive(pausePnl, false);
  paused_ = false;
}

void GameManager::OnAppPause(bool paused) {
  // Another app or the home button takes over: the race waits on the pause panel.
  if (paused && !paused_ && !completeShown_ && !load_) pauseBtn();
}

// Leaving the race runs the clock again (the loading bar moves), so it is no
// longer paused either: the flag and the time scale agree.
void GameManager::EndPause() {
  paused_ = false;
  SetActive(pausePnl, false);
}

void GameManager::Restart() {
  Click();
  EndPause();
  GetWorld().time.timeScale = 1;
  engine::SetMasterVolume(GetWorld(), 1);
  StartRoutine(Wait("GamePlay"));
}

void GameManager::NextButton() {
  Click();
  engine::SettingsStore& store = progress::Store(GetWorld());
  const int last = std::max(0, int(levels.size()) - 1);
  // Stops at the last level instead of indexing past the list.
  store.SetInt(progress::kLevel, std::min(last, progress::SaturatingAdd(store.GetInt(progress::kLevel), 1)));
  EndPause();
  GetWorld().time.timeScale = 1;
  StartRoutine(Wait("GamePlay"));
}

void GameManager::HomeButton() {
  Click();
  engine::SetMasterVolume(GetWorld(), 1);
  EndPause();
  GetWorld().time.timeScale = 1;
  std::string target = "MainMenu";
  if (GetWorld().SceneIndex(target) < 0) target = homeFallbackScene;
  StartRoutine(Wait(target));
}

engine::Routine GameManager::Wait(std::string scene) {
  if (load_) co_return;  // already leaving
  SetActive(LoadingPnl, true);
  load_ = GetWorld().LoadSceneAsync(scene);
  if (!load_) {
    engine::LogError("game", "there is no scene \"" + scene + "\" to load; staying in the race");
    SetActive(LoadingPnl, false);
    co_return;
  }
  while (!load_->done) {
    if (auto* bar = loadingBar.Get()) bar->SetValue(float(LoadingBarValue(load_->progress)), false);
    co_await engine::NextFrame();
  }
}
