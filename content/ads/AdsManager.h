#pragma once
// The ad manager's object for the splash or menu scene: an object with an
// AdsPluginScript carrying the deployment settings (AdsConfig.h), marked to
// survive scene changes. Building it again in a later scene is harmless: the
// copy destroys itself and the first manager runs on.
#include <string>

#include "ads/AdsPluginScript.h"
#include "content/ads/AdsConfig.h"
#include "engine/core/Scene.h"

namespace content {

// Fills the manager's fields and the ad unit identifiers from `config`.
void ApplyAdsConfig(const AdsConfig& config, AdsPluginScript& manager);

// Reads assets/config/ads.json and builds the manager's object. When the file
// cannot be read the game runs without ads and the log says which file and
// field to fix; returns null then.
AdsPluginScript* AddAdsManager(engine::Scene& scene, const std::string& assetsDir);

}  // namespace content
