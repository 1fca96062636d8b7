/*
 * Forwards each call to whatever manager the static pointer names at that moment, so nothing is
 * cached here and a manager may come or go between calls.
 */
#include "game/AdCalls.h"

#include "ads/AdsPluginScript.h"

namespace ad_calls {

void RequestMainMenuAds() {
  if (auto* a = AdsPluginScript::instance) a->RequestMainMenuAds();
}
void ShowInterstitial() {
  if (auto* a = AdsPluginScript::instance) a->ShowInterstitial();
}
void ShowRewardedAd() {
  if (auto* a = AdsPluginScript::instance) a->ShowRewardedAd();
}
void ShowPrivacyDialog() {
  if (auto* a = AdsPluginScript::instance) a->ShowPrivacyDialog();
}

uint32_t AddRewardListener(std::function<void()> listener) {
  auto* a = AdsPluginScript::instance;
  return a ? a->onRewardedAdComplete.AddListener(std::move(listener)) : 0;
}

// An id of 0 was never registered, so it returns before the manager is looked up.
void RemoveRewardListener(uint32_t id) {
  if (id == 0) return;
  if (auto* a = AdsPluginScript::instance) a->onRewardedAdComplete.RemoveListener(id);
}

}  // namespace ad_calls
