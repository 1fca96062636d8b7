#pragma once
// content/ads: the advertising account's deployment settings and the ad
// manager's object. The settings live in one data file, assets/config/ads.json,
// read through the assets layer:
//   sdkKey                      the SDK key (handed to the ad service, never logged)
//   bannerAdId, interstitialAdId, rewardedAdId, mrecAdId, appOpenAdId
//                               the ad unit identifiers, 16 lowercase hexadecimal digits
//   privacyPolicyLink           an http or https address
//   mainMenuBannerAdPosition, gamePlayBannerAdPosition, mrecAdPosition
//                               one of the nine anchors: top-left, top-center, top-right,
//                               centered, center-left, center-right, bottom-left,
//                               bottom-center, bottom-right
// Depends on engine/assets, engine/ads and ads/.
#include <string>

#include "engine/ads/AdService.h"

namespace content {

struct AdsConfig {
  std::string sdkKey;
  std::string bannerAdId, interstitialAdId, rewardedAdId, mrecAdId, appOpenAdId;
  std::string privacyPolicyLink;
  engine::ads::AdPosition mainMenuBannerAdPosition = engine::ads::AdPosition::BottomCenter;
  engine::ads::AdPosition gamePlayBannerAdPosition = engine::ads::AdPosition::TopCenter;
  engine::ads::AdPosition mrecAdPosition = engine::ads::AdPosition::Centered;
};

// "config/ads.json" under the assets folder.
std::string AdsConfigPath(const std::string& assetsDir);

// Parses the settings file's text. False with `error` naming the file, the
// field and what is wrong (missing, not a string, unknown anchor, unknown
// field). `warnings` gets what is odd but usable (an identifier that is not
// 16 lowercase hexadecimal digits, a privacy address the browser opener would refuse).
bool ParseAdsConfig(const std::string& text, const std::string& file, AdsConfig& out, std::string& error,
                    std::string* warnings = nullptr);
// Reads and parses the file.
bool LoadAdsConfig(const std::string& assetsDir, AdsConfig& out, std::string& error);

}  // namespace content
