// The advertising account's settings file: the shipped one loads, broken ones
// name the file and field, and the race's banner place leaves the race's touch
// controls free on common screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ads/AdsConfig.h"
#include "engine/assets/AssetFile.h"
#include "content/freedrive/TouchLayout.h"
#include "engine/ads/TestAdLayout.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TouchControls.h"
#include "input/InputManager.h"

using content::AdsConfig;
using engine::ads::AdPosition;

namespace {
const std::string kAssets = std::string(SKIDPAN_SOURCE_DIR) + "/assets";

std::string Good() {
  return R"({"sdkKey": "k", "bannerAdId": "3f9a1c07b2d4e865", "interstitialAdId": "a81d5e0c94f2b736",
    "rewardedAdId": "5c0e7b2a19d84f63", "mrecAdId": "e2b64d9f07a3c158", "appOpenAdId": "7d13f8a6c05e29b4",
    "privacyPolicyLink": "https://skidpan.example/privacy", "mainMenuBannerAdPosition": "bottom-center",
    "gamePlayBannerAdPosition": "top-center", "mrecAdPosition": "centered"})";
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  s.replace(s.find(from), from.size(), to);
  return s;
}
}  // namespace

TEST(AdsConfig, TheShippedSettingsLoadWithoutWarnings) {
  AdsConfig c;
  std::string error, text, warnings;
  ASSERT_TRUE(content::LoadAdsConfig(kAssets, c, error)) << error;
  ASSERT_TRUE(engine::ReadAssetFile(content::AdsConfigPath(kAssets), text, error));
  ASSERT_TRUE(content::ParseAdsConfig(text, "ads.json", c, error, &warnings));
  EXPECT_EQ(warnings, "");
  EXPECT_FALSE(c.sdkKey.empty());
  EXPECT_EQ(c.gamePlayBannerAdPosition, AdPosition::TopCenter);
}

TEST(AdsConfig, BrokenSettingsNameTheFileAndTheField) {
  struct Case {
    std::string text, mentions;
  } cases[] = {
      {"{not json", "not valid JSON"},
      {"[1, 2]", "one JSON object"},
      {Replace(Good(), R"("sdkKey": "k", )", ""), "\"sdkKey\" is missing"},
      {Replace(Good(), R"("k")", "12"), "\"sdkKey\" is not a string"},
      {Replace(Good(), "top-center", "top-middle"), "\"gamePlayBannerAdPosition\" must be one of"},
      {Replace(Good(), "\"sdkKey\"", "\"sdkkey\""), "\"sdkkey\" is not a setting"},
  };
  for (auto& c : cases) {
    AdsConfig out;
    std::string error;
    EXPECT_FALSE(content::ParseAdsConfig(c.text, "config/ads.json", out, error)) << c.text;
    EXPECT_NE(error.find("config/ads.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(AdsConfig, OddIdentifiersAndAddressesTheOpenerRefusesAreWarnedAbout) {
  struct Case {
    std::string text, mentions;
  } cases[] = {
      {Replace(Good(), "3f9a1c07b2d4e865", "3F9A1C07B2D4E865"), "\"bannerAdId\" is not 16 lowercase"},
      {Replace(Good(), "a81d5e0c94f2b736", "a81d5e0c"), "\"interstitialAdId\" is not 16 lowercase"},
      {Replace(Good(), "https://skidpan.example/privacy", "javascript:alert(1)"), "\"privacyPolicyLink\" will not open"},
      {Replace(Good(), "https://skidpan.example/privacy", "file:///etc/passwd"), "\"privacyPolicyLink\" will not open"},
  };
  for (auto& c : cases) {
    AdsConfig out;
    std::string error, warnings;
    EXPECT_TRUE(content::ParseAdsConfig(c.text, "ads.json", out, error, &warnings)) << error;
    EXPECT_NE(warnings.find(c.mentions), std::string::npos) << warnings;
  }
}

TEST(AdsConfig, TheRaceBannerPlaceLeavesTheTouchControlsFree) {
  AdsConfig config;
  std::string error;
  ASSERT_TRUE(content::LoadAdsConfig(kAssets, config, error)) << error;
  engine::World world;
  auto& im = world.CreateObject("Input").AddComponent<Skidpan::InputManager>();
  content::BuildTouchLayout(world.CurrentScene(), im, /*showAtOnce=*/true);
  world.Flush();
  for (engine::Vector2 screen : {engine::Vector2{1280, 720}, engine::Vector2{1920, 1080}, engine::Vector2{2400, 1080},
                                 engine::Vector2{1600, 1200}}) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    std::vector<engine::ui::Canvas*> canvases;
    world.FindObjectsOfType(canvases);
    for (auto* c : canvases) c->Layout(screen);
    engine::Rect banner = engine::ads::TestAdLayout::Banner(screen, config.gamePlayBannerAdPosition);
    std::vector<engine::ui::Widget*> controls;
    std::vector<engine::ui::TouchButton*> buttons;
    std::vector<engine::ui::TouchSteering*> steering;
    world.FindObjectsOfType(buttons);
    world.FindObjectsOfType(steering);
    controls.insert(controls.end(), buttons.begin(), buttons.end());
    controls.insert(controls.end(), steering.begin(), steering.end());
    ASSERT_GE(controls.size(), 5u);
    for (auto* w : controls) {
      engine::ui::Rect r = w->ScreenRect();
      engine::Rect overlap = engine::Rect::Intersect(banner, {r.x, r.y, r.w, r.h});
      EXPECT_TRUE(overlap.Empty()) << w->Object().name;
    }
  }
}
