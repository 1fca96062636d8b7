#pragma once
// The command-line options of the ad network, read in every scene:
//   --ads test|none        the local test network (default) or no ads at all
//   --ad-fill F            share of loads that fill, 0..1 (default 1)
//   --ad-latency S         seconds from a load request to its result, 0..60 (default 1)
//   --ad-error NAME        error of a load that does not fill (no-fill, network-error, timeout, no-network, load-failed)
//   --ad-no-fill LIST      formats that never fill (banner,mrec,interstitial,rewarded,app-open or all)
//   --ad-display-fail LIST full-screen formats whose display fails
//   --ad-reward-seconds S  the rewarded ad's countdown, 0..300 (default 8)
//   --ad-autoclose S       full-screen ads close themselves after S seconds, 0..3600
//                          (headless runs: 3 by default, since nobody can press close)
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/TestAdNetwork.h"
#include "engine/app/App.h"
#include "engine/app/CommandLine.h"

namespace engine::ads {

const std::vector<OptionDef>& AdOptionDefs();
bool IsAdOption(std::string_view name);

// The network the options ask for. False with `error` saying which option and
// why when a value is unknown, out of range or not a finite number.
struct AdChoice {
  bool enabled = true;  // --ads test
  TestAdSettings settings;
};
bool ReadAdOptions(const AppOptions& options, AdChoice& out, std::string& error);

// Adds the test network (the world's AdService) and its drawing to the app, as
// the options ask; nothing for --ads none. Call after the widgets' systems, so
// ads draw on top. Options must have passed ReadAdOptions.
void AddAdNetwork(App& app, const std::string& fontsDir);

}  // namespace engine::ads
