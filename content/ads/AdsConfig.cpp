/*
 * Turns the advertising settings file into an AdsConfig, refusing the whole file for a structural
 * mistake but only warning about odd values. LoadAdsConfig reads the text, passes it to
 * ParseAdsConfig and logs the warnings that come back. Parsing looks for unknown keys first, then
 * checks the strings, then the positions, and stops at the first error.
 */
#include "content/ads/AdsConfig.h"

#include <nlohmann/json.hpp>

#include "engine/app/Services.h"
#include "engine/assets/AssetFile.h"
#include "engine/core/Log.h"

namespace content {

namespace {
// Uppercase digits fail too, so "ABCDEF0123456789" is reported although it is valid hexadecimal.
bool IsUnitId(const std::string& id) {
  if (id.size() != 16) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}
}  // namespace

std::string AdsConfigPath(const std::string& assetsDir) { return engine::AssetPath(assetsDir, "config/ads.json"); }

bool ParseAdsConfig(const std::string& text, const std::string& file, AdsConfig& out, std::string& error,
                    std::string* warnings) {
  using Json = nlohmann::json;
  // With exceptions off, a syntax error comes back as a discarded value, which must be tested
  // before the document is used.
  Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    error = file + ": not valid JSON; restore the file from the game's sources";
    return false;
  }
  if (!doc.is_object()) {
    error = file + ": the settings must be one JSON object";
    return false;
  }
  // Filled in place of out, so a failed parse leaves the caller's settings untouched.
  AdsConfig c;
  struct StringField {
    const char* key;
    std::string* target;
    bool unitId;
  };
  // Each row ties a key to its destination in c; the loops below use the rows both to recognise
  // keys and to fill the fields, so a new string setting needs only a member and a row.
  const StringField strings[] = {{"sdkKey", &c.sdkKey, false},
                                 {"bannerAdId", &c.bannerAdId, true},
                                 {"interstitialAdId", &c.interstitialAdId, true},
                                 {"rewardedAdId", &c.rewardedAdId, true},
                                 {"mrecAdId", &c.mrecAdId, true},
                                 {"appOpenAdId", &c.appOpenAdId, true},
                                 {"privacyPolicyLink", &c.privacyPolicyLink, false}};
  struct PositionField {
    const char* key;
    engine::ads::AdPosition* target;
  };
  const PositionField positions[] = {{"mainMenuBannerAdPosition", &c.mainMenuBannerAdPosition},
                                     {"gamePlayBannerAdPosition", &c.gamePlayBannerAdPosition},
                                     {"mrecAdPosition", &c.mrecAdPosition}};
  // Runs before the checks for missing fields so that a misspelling is named as such: "bannerAdID"
  // is reported itself, rather than as a missing "bannerAdId".
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    bool known = false;
    for (auto& f : strings) known = known || it.key() == f.key;
    for (auto& f : positions) known = known || it.key() == f.key;
    if (!known) {
      error = file + ": field \"" + it.key() + "\" is not a setting (misspelt?)";
      return false;
    }
  }
  std::string notes;
  for (auto& f : strings) {
    auto it = doc.find(f.key);
    if (it == doc.end() || !it->is_string()) {
      error = file + ": field \"" + f.key + "\" is " + (it == doc.end() ? "missing" : "not a string");
      return false;
    }
    *f.target = it->get<std::string>();
    // The service takes the identifiers as they are; an odd one is worth a word.
    if (f.unitId && !IsUnitId(*f.target))
      notes += file + ": field \"" + f.key + "\" is not 16 lowercase hexadecimal digits; ";
  }
  for (auto& f : positions) {
    auto it = doc.find(f.key);
    // The end test must come first, as the iterator may not be dereferenced there. A missing
    // position is an error, so the defaults in AdsConfig never stand in for one.
    if (it == doc.end() || !it->is_string() || !engine::ads::ParseAdPosition(it->get<std::string>(), *f.target)) {
      error = file + ": field \"" + f.key + "\" must be one of top-left, top-center, top-right, centered, " +
              "center-left, center-right, bottom-left, bottom-center, bottom-right";
      return false;
    }
  }
  std::string why;
  if (!engine::SystemServices::IsOpenableUrl(c.privacyPolicyLink, why))
    notes += file + ": field \"privacyPolicyLink\" will not open (" + why + "); ";
  // Reached only on success; after an error the caller's warnings string keeps its old content.
  if (warnings) *warnings = notes;
  out = std::move(c);
  return true;
}

bool LoadAdsConfig(const std::string& assetsDir, AdsConfig& out, std::string& error) {
  std::string path = AdsConfigPath(assetsDir), text;
  // The last argument is a size limit of 65536 bytes.
  if (!engine::ReadAssetFile(path, text, error, 64 * 1024)) return false;
  std::string warnings;
  if (!ParseAdsConfig(text, path, out, error, &warnings)) return false;
  if (!warnings.empty()) engine::LogWarning("ads", warnings);
  return true;
}

}  // namespace content
