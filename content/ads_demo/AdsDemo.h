#pragma once
// content/ads_demo: the ad manager on its own ("skidpan --scene ads-demo"): a
// button per format and placement, the state of each format (loading, ready,
// retry delay, failure counters), the coins granted by rewarded ads, and a
// running list of the ad events and the manager's log lines.
// Depends on ads/, content/ads and engine/ui.
#include <string>

#include "engine/app/App.h"

namespace content {

void AddAdsDemoScene(engine::SceneCatalog& catalog);
// show: "", or a format to open once it is ready: "banner:ANCHOR", "mrec",
// "interstitial", "rewarded" or "app-open" (screenshots, tests).
void BuildAdsDemo(engine::Scene& scene, const std::string& assetsDir, const std::string& show);

}  // namespace content
