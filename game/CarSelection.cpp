/*
 * Keeps one shared index, CarIndex, and draws the garage from it and the settings store. The
 * arrows and thumbnails change the index, then switch the car display, lock marks, price and
 * arrows and restart the stat bars. Buying writes the coin total and an ownership flag to the
 * store; confirming writes the selected car there before a loading animation swaps the panels.
 * OnFrame rereads the total and calls CheckLock, so a change made elsewhere, such as a reward,
 * shows without a notification. OnActivate resets the selection and subscribes to rewards, and
 * OnDeactivate unsubscribes.
 */
#include "game/CarSelection.h"

#include "engine/app/Services.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Tweens.h"
#include "game/AdCalls.h"
#include "game/CarInfo.h"
#include "game/LoadingAnimation.h"
#include "game/MenuSound.h"
#include "game/ProgressKeys.h"

int CarSelection::CarIndex = 0;

namespace {

void SetOn(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (auto* p = o.Get()) p->SetActive(on);
}

// Null for an index outside the list, so the per-car lists may be shorter than Cars without an
// out-of-range read.
template <class T>
const T* At(const std::vector<T>& v, int i) {
  return i >= 0 && i < int(v.size()) ? &v[size_t(i)] : nullptr;
}

}  // namespace

bool CarSelection::Owned(int car) {
  return progress::Store(GetWorld()).GetInt(progress::BikeStatusKey(car)) != 0;
}

void CarSelection::Show(int car, bool on) {
  if (auto* o = At(Cars, car)) SetOn(*o, on);
  if (auto* o = At(Carimages, car)) SetOn(*o, on);
}

void CarSelection::ShowPrice() {
  if (auto* l = Cashtext.Get())
    if (auto* p = At(prices, CarIndex)) l->SetText(std::to_string(*p));
}

void CarSelection::OnCreate() { CheckLock(); }

void CarSelection::OnFrame() {
  if (auto* l = TotalEarning.Get())
    l->SetText(std::to_string(progress::Store(GetWorld()).GetInt(progress::kTotalEarning)));
  CheckLock();
}

void CarSelection::OnActivate() {
  engine::SettingsStore& store = progress::Store(GetWorld());
  // Car 0 is selected until the player confirms another car.
  store.SetInt(progress::kSelectedBike, 1);
  SetOn(leftArrow, false);
  SetOn(rightArrow, CarCount() > 1);
  CarIndex = 0;
  for (int i = 0; i < CarCount(); ++i) Show(i, i == 0);
  // The first car is always owned.
  store.SetInt(progress::BikeStatusKey(0), 1);
  ShowPrice();
  CheckLock();
  checkSpecs();
  // Coins for a rewarded advertisement only while the garage shows.
  ad_calls::RemoveRewardListener(rewardListener_);
  // The listener holds a reference that it resolves when called, not a bare this, and pays nothing
  // if the garage no longer resolves.
  engine::Ref<CarSelection> self(this);
  rewardListener_ = ad_calls::AddRewardListener([self] {
    if (auto* garage = self.Get()) garage->GiveReward();
  });
}

void CarSelection::OnDeactivate() {
  ad_calls::RemoveRewardListener(rewardListener_);
  rewardListener_ = 0;
}

// Ownership of the current car decides between two displays: owned shows the confirm button and
// hides price and buy button, locked does the reverse. It runs every frame, so a switch set
// elsewhere on these objects lasts only until the next call.
void CarSelection::CheckLock() {
  SetOn(pricetag, true);
  SetOn(lockedImage, false);
  for (int i = 0; i < int(LockedImg.size()); ++i) SetOn(LockedImg[size_t(i)], !Owned(i));
  if (Owned(CarIndex)) {
    SetOn(pricetag, false);
    SetOn(price, false);
    SetOn(lockedImage, false);
    if (auto* o = At(LockedImg, CarIndex)) SetOn(*o, false);
    SetOn(buyButton, false);
    SetOn(nextButton, true);
    return;
  }
  SetOn(pricetag, true);
  SetOn(buyButton, true);
  SetOn(lockedImage, true);
  SetOn(price, true);
  SetOn(nextButton, false);
}

// Each bar restarts at 0 and runs to its target in 1 s. A car without a CarInfo gets targets of 0,
// so its bars stay empty instead of keeping the previous car's values.
void CarSelection::checkSpecs() {
  const CarInfo* info = nullptr;
  if (auto* car = At(Cars, CarIndex))
    if (auto* o = car->Get()) info = o->GetComponent<CarInfo>();
  struct {
    engine::ui::Slider* bar;
    float target;
  } bars[] = {{power_bar.Get(), info ? info->power : 0.0f},
              {speed_bar.Get(), info ? info->speed : 0.0f},
              {handling_bar.Get(), info ? info->handling : 0.0f}};
  for (auto& b : bars) {
    if (!b.bar) continue;
    b.bar->SetValue(0.0f);
    engine::ui::TweenValue(*b.bar, b.target, 1.0f);
  }
}

void CarSelection::LeftButtonFun() {
  menu_sound::Click();
  // The old car is hidden before the index moves, because Show needs the old index. At car 0 the
  // index stays and the same car is shown again.
  Show(CarIndex, false);
  if (CarIndex > 0) CarIndex -= 1;
  Show(CarIndex, true);
  CheckLock();
  ShowPrice();
  SetOn(rightArrow, true);
  SetOn(leftArrow, CarIndex != 0);
  checkSpecs();
}

void CarSelection::RightButtonFun() {
  menu_sound::Click();
  Show(CarIndex, false);
  if (CarIndex < CarCount() - 1) CarIndex += 1;
  Show(CarIndex, true);
  CheckLock();
  ShowPrice();
  // With 3 cars, stepping from 1 to 2 reaches the last index and hides the right arrow.
  SetOn(rightArrow, CarIndex < CarCount() - 1);
  SetOn(leftArrow, true);
  checkSpecs();
}

void CarSelection::CarImgButton(int i) {
  if (i < 0 || i >= CarCount()) {
    engine::LogWarning("garage", "there is no car " + std::to_string(i) + " (the garage has " +
                                     std::to_string(CarCount()) + "); the thumbnail does nothing");
    return;
  }
  CarIndex = i;
  // A thumbnail can jump over several cars, so the whole list is switched rather than just the old
  // and the new car.
  for (int j = 0; j < CarCount(); ++j) Show(j, j == i);
  CheckLock();
  ShowPrice();
  if (i == CarCount() - 1) {
    SetOn(rightArrow, false);
    SetOn(leftArrow, i != 0);
  } else {
    SetOn(rightArrow, true);
    SetOn(leftArrow, i != 0);
  }
  checkSpecs();
}

void CarSelection::Next() {
  menu_sound::Click();
  if (progress::Store(GetWorld()).GetInt(progress::BikeStatusKey(CarIndex)) != 1) {
    SetOn(UnlockPanel, true);
    return;
  }
  // Back to the stored numbering from 1: CarIndex 2 is saved as 3.
  progress::Store(GetWorld()).SetInt(progress::kSelectedBike, CarIndex + 1);
  SetOn(loadingPanel, true);
  StartRoutine(WaitForLoading(NextPenal));
}

void CarSelection::UnlockPanelYesButton() {
  menu_sound::Click();
  // BuyButton makes its own checks and opens its own notices; the offer closes whether or not the
  // purchase went through.
  BuyButton();
  SetOn(UnlockPanel, false);
  CheckLock();
}

void CarSelection::NO() {
  menu_sound::Click();
  SetOn(UnlockPanel, false);
  CheckLock();
}

void CarSelection::BuyButton() {
  menu_sound::Click();
  engine::SettingsStore& store = progress::Store(GetWorld());
  std::string flag = progress::BikeStatusKey(CarIndex);
  const int* cost = At(prices, CarIndex);
  if (!cost) return;
  // An owned car has nothing to buy: no notice, nothing written.
  if (store.GetInt(flag) != 0) return;
  int total = store.GetInt(progress::kTotalEarning);
  // A total equal to the price is enough: 500 coins buy a car at 500 and leave 0, while 499 open
  // the notice and write nothing.
  if (total < *cost) {
    SetOn(InsufficientCashPanel, true);
    return;
  }
  int left = total - *cost;
  store.SetInt(progress::kTotalEarning, left);
  store.SetInt(flag, 1);
  if (auto* l = TotalEarning.Get()) {
    l->SetText(std::to_string(left));
    engine::ui::TweenText(*l, " " + std::to_string(left) + " $ ", 2.0f, engine::Scramble::Custom, "00");
  }
  SetOn(PurchaseSuccesfulpanel, true);
  SetOn(buyButton, false);
  SetOn(pricetag, false);
}

void CarSelection::OK() {
  menu_sound::Click();
  SetOn(InsufficientCashPanel, false);
}

void CarSelection::OpenFreeCashPanel() {
  menu_sound::Click();
  SetOn(FreeCashPanel, true);
}

void CarSelection::RewardedAdVideo() { ad_calls::ShowRewardedAd(); }

void CarSelection::Showadd() {
  menu_sound::Click();
  SetOn(FreeCashPanel, false);
}

void CarSelection::GiveReward() { progress::AddCoins(progress::Store(GetWorld()), 100); }

void CarSelection::Back() {
  ad_calls::ShowInterstitial();
  SetOn(loadingPanel, true);
  StartRoutine(WaitForLoading(Priviouspanel));
}

void CarSelection::DoLoadingAnimation(ObjectRef panel) { StartRoutine(WaitForLoading(panel)); }

void CarSelection::OpenURL(const std::string& url) {
  if (auto* services = engine::FindServices(GetWorld())) services->OpenUrl(url);
}

// Shared by Next, Back and DoLoadingAnimation, which differ only in the panel they pass as the one
// to open.
engine::Routine CarSelection::WaitForLoading(ObjectRef objectToActivate) {
  return loading::WaitForLoading(loadingBar, LoadTime, objectToActivate, CurrentPenal, loadingPanel);
}
