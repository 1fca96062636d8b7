/*
 * Opens the level buttons the saved progress allows and starts the race scene for a chosen one.
 * OnActivate copies the unlocked level from the store into unlockLevelNum, which LoadLevel later
 * tests, so activation has to come first. The chosen level reaches the race through the store and
 * is not passed to the load.
 */
#include "game/LevelSelection.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/AdCalls.h"
#include "game/LoadingAnimation.h"
#include "game/MenuSound.h"
#include "game/ProgressKeys.h"

namespace {
void SetOn(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (auto* p = o.Get()) p->SetActive(on);
}

// Null when the object has fewer children, so callers can skip a button that lacks the part.
engine::SceneObject* Child(engine::SceneObject& o, size_t i) {
  auto& children = o.GetTransform().Children();
  return i < children.size() ? &children[i]->Object() : nullptr;
}
}  // namespace

void LevelSelection::OnActivate() {
  int unlocked = progress::Store(GetWorld()).GetInt(progress::kUnlockedLevel);
  engine::LogInfo("levels", std::to_string(unlocked));
  if (auto* s = scroll.Get()) s->SetHorizontalPosition(0.0f);
  unlockLevelNum = unlocked;
  levelNumber = 0;
  engine::LogInfo("levels", "unlock level num" + std::to_string(unlockLevelNum));
  unlockLevels(unlockLevelNum);
}

void LevelSelection::unlockLevels(int num) {
  // The unlocked number is itself an open level: 3 opens buttons 0 to 3. With 12 buttons, 20 is
  // cut to 11, and an empty list gives -1 and returns.
  int m = std::min(num, int(levelButtons.size()) - 1);
  if (m < 0) return;
  for (int i = 0; i <= m; ++i) {
    if (auto* o = levelButtons[size_t(i)].Get()) {
      if (auto* b = o->GetComponent<engine::ui::Button>()) b->interactable = true;
      // Parts of a button are found by child position: child 0 marks the furthest open level and
      // child 2 is the lock, so their order in the scene matters.
      if (auto* lock = Child(*o, 2)) lock->SetActive(false);
    }
    if (auto* furthest = levelButtons[size_t(m)].Get())
      if (auto* marker = Child(*furthest, 0)) marker->SetActive(true);
    stars(i);
  }
}

void LevelSelection::stars(int no) {
  if (no < 0 || no >= int(levelStars.size())) return;
  int k = progress::Store(GetWorld()).GetInt(progress::StarRecordKey(no));
  auto& images = levelStars[size_t(no)].stars;
  // A record above the images there are (a damaged store) shows them all.
  int shown = std::clamp(k, 0, int(images.size()));
  for (int i = 0; i < shown; ++i) SetOn(images[size_t(i)], true);
}

void LevelSelection::LoadLevel(int levelNum) {
  menu_sound::Click();
  levelNumber = levelNum;
  // Stored before the lock test, so a locked choice is stored too.
  progress::Store(GetWorld()).SetInt(progress::kLevel, levelNum);
  // With level 3 unlocked, choosing 3 goes on and choosing 4 shows the lock panel.
  if (unlockLevelNum < levelNumber) {
    SetOn(lockLevelPanel, true);
    return;
  }
  SetOn(lockLevelPanel, false);
  Next();
}

void LevelSelection::Next() {
  menu_sound::Click();
  StartRoutine(Wait());
}

engine::Routine LevelSelection::Wait() {
  SetOn(loadingpanel, true);
  // The loading panel is already on here, so it covers the menu while the bar follows the load.
  auto load = loading::StartLoad(GetWorld(), "GamePlay");
  co_await loading::FollowLoad(load, loadingbar, loading::BarScale::Truncated);
}

void LevelSelection::BackButton() {
  menu_sound::Click();
  ad_calls::ShowInterstitial();
  SetOn(loadingpanel, true);
  StartRoutine(WaitForLoading(PreviousPanel));
}

void LevelSelection::DoLoadingAnimation(ObjectRef Activate) { StartRoutine(WaitForLoading(Activate)); }

engine::Routine LevelSelection::WaitForLoading(ObjectRef Activate) {
  return loading::WaitForLoading(loadingbar, LoadTime, Activate, CurrentPenal, loadingpanel);
}
