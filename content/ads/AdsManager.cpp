/*
 * Loads the advertising settings and sets up the one ad manager object from them, reusing an
 * existing manager if there is one.
 */
#include "content/ads/AdsManager.h"

#include "ads/MedaitionSetting.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace content {

// The unit identifiers go into static members shared by the whole process, while the key, link and
// positions belong to this one component.
void ApplyAdsConfig(const AdsConfig& c, AdsPluginScript& m) {
  MedaitionSetting::bannerAdId = c.bannerAdId;
  MedaitionSetting::IntertetitalAdId = c.interstitialAdId;
  MedaitionSetting::rewardedAdId = c.rewardedAdId;
  MedaitionSetting::mrecAdId = c.mrecAdId;
  MedaitionSetting::AppOpenAdUnitId = c.appOpenAdId;
  m.sdkKey = c.sdkKey;
  m.privacyPolicyLink = c.privacyPolicyLink;
  m.mainMenuBannerAdPosition = c.mainMenuBannerAdPosition;
  m.gamePlayBannerAdPosition = c.gamePlayBannerAdPosition;
  m.mrecAdPosition = c.mrecAdPosition;
}

AdsPluginScript* AddAdsManager(engine::Scene& scene, const std::string& assetsDir) {
  if (AdsPluginScript::instance) return AdsPluginScript::instance;  // one per process
  AdsConfig config;
  std::string error;
  // Loading comes before the object is created, so a bad file leaves the scene unchanged; callers
  // must expect null.
  if (!LoadAdsConfig(assetsDir, config, error)) {
    engine::LogError("ads", error + "; the game runs without ads until it is fixed");
    return nullptr;
  }
  engine::SceneObject& o = scene.CreateObject("AdsManager");
  auto& manager = o.AddComponent<AdsPluginScript>();
  ApplyAdsConfig(config, manager);
  return &manager;
}

}  // namespace content
