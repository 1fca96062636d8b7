#pragma once
// CarSelection: the garage panel. The player pages through the cars (arrows
// or thumbnails), sees each one's power, speed and handling as animated bars,
// its price and lock, buys it with coins, earns 100 coins for a rewarded
// advertisement, and confirms an owned car, which becomes the car raced.
// Ownership and coins live in the settings store only; the lock display is
// redrawn from it every frame.
//
// Car index i is entry i of Cars, Carimages, LockedImg and prices, and the
// ownership flag "BikeStatus" + i.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

class CarSelection : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::SceneObject>;

  ObjectRef Priviouspanel;  // Back leads here
  ObjectRef CurrentPenal;   // this panel; off when a loading animation ends
  ObjectRef NextPenal;      // confirming a car leads here (the level selection)
  ObjectRef loadingPanel;
  ObjectRef price;          // price display of the current car
  ObjectRef lockedImage;    // lock image of the current car
  ObjectRef InsufficientCashPanel;
  ObjectRef FreeCashPanel;
  ObjectRef PurchaseSuccesfulpanel;
  ObjectRef UnlockPanel;    // buy offer when a locked car is confirmed
  ObjectRef buyButton;
  ObjectRef leftArrow, rightArrow;
  ObjectRef pricetag;
  std::vector<ObjectRef> LockedImg;  // per car: on while locked
  std::vector<ObjectRef> Cars;       // per car: display object with a CarInfo
  std::vector<ObjectRef> Carimages;  // per car: on together with its display object
  engine::Ref<engine::ui::Slider> loadingBar;
  engine::Ref<engine::ui::Slider> power_bar, speed_bar, handling_bar;
  std::vector<int> prices;
  static int CarIndex;
  float LoadTime = 0.5f;  // s of the loading animation
  engine::Ref<engine::ui::Label> TotalEarning;
  engine::Ref<engine::ui::Label> Cashtext;
  ObjectRef nextButton;  // confirm; on only for an owned car

  void OnCreate() override;
  void OnFrame() override;
  void OnActivate() override;
  void OnDeactivate() override;

  void LeftButtonFun();
  void RightButtonFun();
  void CarImgButton(int i);
  void Next();
  void Back();
  void BuyButton();
  void UnlockPanelYesButton();
  void NO();
  void OK();
  void OpenFreeCashPanel();
  void RewardedAdVideo();
  void Showadd();
  void GiveReward();
  void UnlockcharacteronRewardedAdComplete() { CheckLock(); }
  void CheckLock();
  void checkSpecs();
  void DoLoadingAnimation(ObjectRef panel);
  void OpenURL(const std::string& url);
  engine::Routine WaitForLoading(ObjectRef objectToActivate);

  int CarCount() const { return int(Cars.size()); }

 private:
  bool Owned(int car);
  void Show(int car, bool on);
  void ShowPrice();
  uint32_t rewardListener_ = 0;
};
