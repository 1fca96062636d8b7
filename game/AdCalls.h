#pragma once
// The menus' calls to the advertisement manager, each a no-op while there is
// no running manager (tests, a scene started on its own).
#include <cstdint>
#include <functional>

namespace ad_calls {

void RequestMainMenuAds();
void ShowInterstitial();
void ShowRewardedAd();
void ShowPrivacyDialog();

// Listens to the rewarded advertisement's completion; 0 when there is no
// manager. RemoveRewardListener(0) does nothing.
uint32_t AddRewardListener(std::function<void()> listener);
void RemoveRewardListener(uint32_t id);

}  // namespace ad_calls
