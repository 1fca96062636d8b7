/*
 * Turns the ad options of the command line into settings and, from those, into a running test
 * network. One table of option definitions serves both listing and name lookup, while
 * ReadAdOptions checks the values with two helpers that leave a setting alone when its option is
 * absent. It stops at the first bad value and describes it in the error text. AddAdNetwork reads
 * the options again itself and turns a failure into a run without ads instead of passing it on.
 */
#include "engine/ads/AdOptions.h"

#include <cmath>
#include <cstdlib>

#include "engine/ads/TestAdDrawing.h"
#include "engine/core/Log.h"

namespace engine::ads {

namespace {

// An absent option counts as success and leaves out as it was, so the caller's default survives.
// Both bounds are accepted values, and out is written only once the check has passed.
bool ReadNumber(const AppOptions& o, std::string_view name, double lo, double hi, float& out, std::string& error) {
  if (!o.Has(name)) return true;
  std::string text = o.Get(name);
  char* end = nullptr;
  double v = text.empty() ? NAN : std::strtod(text.c_str(), &end);
  // The empty test comes first because end is still null in that case. Comparing end with the end
  // of the text rejects trailing characters, as in "0.5x", and isfinite is needed because a NaN
  // would pass both range comparisons.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < lo || v > hi) {
    char range[96];
    std::snprintf(range, sizeof range, "a number from %g to %g", lo, hi);
    error = "option --" + std::string(name) + ": \"" + text + "\" is not " + range;
    return false;
  }
  out = float(v);
  return true;
}

// Flags are only ever set, never cleared, so out must start in the wanted state. Items before a
// bad one stay set when this returns false.
bool ReadFormats(const AppOptions& o, std::string_view name, bool (&out)[kAdFormatCount], bool fullScreenOnly,
                 std::string& error) {
  if (!o.Has(name)) return true;
  std::string text = o.Get(name);
  size_t start = 0;
  // The test is <= so that an empty last item is still looked at: "banner," comes round again with
  // start = 7 = size and fails on the empty name, as does an empty list.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    bool found = false;
    for (int i = 0; i < kAdFormatCount; ++i) {
      // With fullScreenOnly, "all" marks just the three full-screen formats, and "banner" is
      // reported as unknown.
      bool allowed = !fullScreenOnly || IsFullScreen(AdFormat(i));
      if (item == "all" && allowed) out[i] = found = true;
      if (item == AdFormatName(AdFormat(i)) && allowed) out[i] = found = true;
    }
    if (!found) {
      error = "option --" + std::string(name) + ": \"" + item + "\" is not a format (" +
              (fullScreenOnly ? "interstitial, rewarded, app-open or all" : "banner, mrec, interstitial, rewarded, app-open or all") +
              "; separate several with commas)";
      return false;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

}  // namespace

// Built on the first call and then shared. A new option needs an entry here for IsAdOption to know
// it, and its own reading step in ReadAdOptions.
const std::vector<OptionDef>& AdOptionDefs() {
  static const std::vector<OptionDef> defs = {
      {"ads", "test|none", "ad network: the local test network (default) or no ads"},
      {"ad-fill", "F", "test ads: share of loads that fill, 0..1 (default 1)"},
      {"ad-latency", "S", "test ads: seconds from a load request to its result, 0..60 (default 1)"},
      {"ad-error", "NAME", "test ads: error of an unfilled load: no-fill, network-error, timeout, no-network, load-failed"},
      {"ad-no-fill", "LIST", "test ads: formats that never fill (banner,mrec,interstitial,rewarded,app-open,all)"},
      {"ad-display-fail", "LIST", "test ads: full-screen formats whose display fails (interstitial,rewarded,app-open,all)"},
      {"ad-reward-seconds", "S", "test ads: the rewarded ad's countdown, 0..300 (default 8)"},
      {"ad-autoclose", "S", "test ads: full-screen ads close themselves after S s (headless default 3)"},
  };
  return defs;
}

bool IsAdOption(std::string_view name) {
  for (auto& d : AdOptionDefs())
    if (d.name == name) return true;
  return false;
}

bool ReadAdOptions(const AppOptions& o, AdChoice& out, std::string& error) {
  out = AdChoice{};
  out.settings.seed = o.seed;
  // Set before the options are read, so that an explicit --ad-autoclose replaces the headless
  // default.
  if (o.headless) out.settings.autoCloseSeconds = 3.0f;
  if (o.Has("ads")) {
    std::string v = o.Get("ads");
    if (v == "none")
      out.enabled = false;
    else if (v != "test") {
      error = "option --ads: \"" + v + "\" is not an ad network (test or none)";
      return false;
    }
  }
  // The remaining options are checked even after --ads none, so a bad value there still fails.
  TestAdSettings& s = out.settings;
  if (!ReadNumber(o, "ad-fill", 0, 1, s.fillRate, error)) return false;
  if (!ReadNumber(o, "ad-latency", 0, 60, s.loadLatency, error)) return false;
  if (!ReadNumber(o, "ad-reward-seconds", 0, 300, s.rewardedSeconds, error)) return false;
  if (!ReadNumber(o, "ad-autoclose", 0, 3600, s.autoCloseSeconds, error)) return false;
  if (o.Has("ad-error")) {
    static const std::pair<const char*, AdErrorCode> kCodes[] = {
        {"no-fill", AdErrorCode::NoFill},           {"network-error", AdErrorCode::NetworkError},
        {"timeout", AdErrorCode::NetworkTimeout},   {"no-network", AdErrorCode::NoNetwork},
        {"load-failed", AdErrorCode::AdLoadFailed}};
    std::string v = o.Get("ad-error");
    bool found = false;
    for (auto& [name, code] : kCodes)
      if (v == name) {
        s.loadErrorCode = code;
        found = true;
      }
    if (!found) {
      error = "option --ad-error: \"" + v + "\" is not one of no-fill, network-error, timeout, no-network, load-failed";
      return false;
    }
  }
  if (!ReadFormats(o, "ad-no-fill", s.neverFills, false, error)) return false;
  if (!ReadFormats(o, "ad-display-fail", s.displayFails, true, error)) return false;
  return true;
}

void AddAdNetwork(App& app, const std::string& fontsDir) {
  AdChoice choice;
  std::string error;
  // On failure choice may be half filled, so it is dropped whole and no AdService is provided
  // here.
  if (!ReadAdOptions(app.Options(), choice, error)) {
    LogError("ads", error + "; ads are off for this run");
    return;
  }
  if (!choice.enabled) {
    LogInfo("ads", "ads are off (--ads none)");
    return;
  }
  // The network has to exist first: both the world's service entry and the drawing refer to this
  // one object.
  auto& network = app.AddSystem<TestAdNetwork>(choice.settings);
  app.GetWorld().Provide<AdService>(&network);
  app.AddSystem<TestAdDrawing>(network, fontsDir);
}

}  // namespace engine::ads
