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
#include "content/race_scene/RaceHud.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "race/CarCpmanager.h"

using content::AdsConfig;
using engine::ads::AdPosition;

namespace {
// The root comes from a build macro, so the tests read the assets in the source tree itself and
// not a copy made for them.
const std::string kAssets = std::string(SKIDPAN_SOURCE_DIR) + "/assets";

// A complete, valid settings text that the broken and odd cases below each alter in one place, so
// the expected message can only come from that change. The cases search for exact pieces of it,
// spacing included, so a change here has to be matched there.
std::string Good() {
  return R"({"sdkKey": "k", "bannerAdId": "3f9a1c07b2d4e865", "interstitialAdId": "a81d5e0c94f2b736",
    "rewardedAdId": "5c0e7b2a19d84f63", "mrecAdId": "e2b64d9f07a3c158", "appOpenAdId": "7d13f8a6c05e29b4",
    "privacyPolicyLink": "https://skidpan.example/privacy", "mainMenuBannerAdPosition": "bottom-center",
    "gamePlayBannerAdPosition": "top-center", "mrecAdPosition": "centered"})";
}

// Changes only the first occurrence. The searched text must be present: find would otherwise
// return npos and std::string::replace throws std::out_of_range, so an outdated case fails instead
// of quietly testing the unaltered settings.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  s.replace(s.find(from), from.size(), to);
  return s;
}
}  // namespace

TEST(AdsConfig, TheShippedSettingsLoadWithoutWarnings) {
  AdsConfig c;
  std::string error, text, warnings;
  ASSERT_TRUE(content::LoadAdsConfig(kAssets, c, error)) << error;
  // LoadAdsConfig has no way to hand back warnings, so the same file is read again and parsed
  // directly, this time with a string to collect them.
  ASSERT_TRUE(engine::ReadAssetFile(content::AdsConfigPath(kAssets), text, error));
  ASSERT_TRUE(content::ParseAdsConfig(text, "ads.json", c, error, &warnings));
  EXPECT_EQ(warnings, "");
  EXPECT_FALSE(c.sdkKey.empty());
  EXPECT_EQ(c.gamePlayBannerAdPosition, AdPosition::TopCenter);
}

TEST(AdsConfig, BrokenSettingsNameTheFileAndTheField) {
  // Removing sdkKey takes its comma along, which keeps the rest valid JSON, so the complaint is
  // about the field and not the syntax. Likewise "k" is searched with its quotes, which finds the
  // value and not a letter inside a key.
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
    // The path is only a label here, since the text is passed in directly; the message has to
    // repeat it exactly as given.
    EXPECT_NE(error.find("config/ads.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(AdsConfig, OddIdentifiersAndAddressesTheOpenerRefusesAreWarnedAbout) {
  // The first row keeps sixteen characters but uses capitals, the second keeps lowercase but has
  // only eight, so letter case and length are tested apart.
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
    // Both strings are new for each row, so a warning left from an earlier row cannot satisfy the
    // search.
    std::string error, warnings;
    // These settings are still accepted: parsing returns true and the complaint goes to warnings.
    EXPECT_TRUE(content::ParseAdsConfig(c.text, "ads.json", out, error, &warnings)) << error;
    EXPECT_NE(warnings.find(c.mentions), std::string::npos) << warnings;
  }
}

namespace {
// Switches on the object itself and then everything below it, because a widget under an inactive
// parent would still fail the ActiveInHierarchy check in the test.
void ActivateAll(engine::Transform& t) {
  t.Object().SetActive(true);
  for (engine::Transform* c : t.Children()) ActivateAll(*c);
}
}  // namespace

// Every part of the race display and every touch control, shown all at once,
// stays clear of the banner at its race place on the race display's screens,
// 16:9 to a wide phone. (On a 4:3 screen the pause button meets the banner.)
TEST(AdsConfig, TheRaceBannerPlaceLeavesTheRaceDisplayAndTouchControlsFree) {
  AdsConfig config;
  std::string error;
  ASSERT_TRUE(content::LoadAdsConfig(kAssets, config, error)) << error;
  engine::World world;
  auto& im = world.CreateObject("Input").AddComponent<Skidpan::InputManager>();
  content::BuildTouchLayout(world.CurrentScene(), im, /*showAtOnce=*/true);
  auto& gm = world.CreateObject("GameManager").AddComponent<GameManager>();
  auto& laps = world.CreateObject("PlayerLaps").AddComponent<CarCpmanager>();
  content::RaceHud hud = content::BuildRaceHud(world.CurrentScene(), gm, laps);
  ASSERT_NE(hud.canvas, nullptr);
  ActivateAll(hud.canvas->GetTransform());
  world.Flush();

  std::vector<engine::ui::Widget*> widgets;
  world.FindObjectsOfType(widgets);
  std::vector<engine::ui::Widget*> checked;
  for (auto* w : widgets) {
    const std::string& canvas = w->GetTransform().Root().Object().name;
    // Anchors that differ on either axis mark a widget as stretched, for example from 0,0 to 1,1.
    // Such a widget would overlap any banner, so it is left out.
    bool whole = w->anchorMin.x != w->anchorMax.x || w->anchorMin.y != w->anchorMax.y;  // stretched backdrops
    if ((canvas == "RaceCanvas" || canvas == "TouchControls") && !whole && w->Object().ActiveInHierarchy() &&
        !dynamic_cast<engine::ui::Canvas*>(w))
      checked.push_back(w);
  }
  // Guards against an empty comparison: if a canvas were renamed, the filter above would match
  // fewer widgets and the loops below could pass without checking them.
  ASSERT_GE(checked.size(), 15u);
  for (engine::Vector2 screen : {engine::Vector2{1280, 720}, engine::Vector2{1920, 1080}, engine::Vector2{2340, 1080},
                                 engine::Vector2{2400, 1080}}) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    std::vector<engine::ui::Canvas*> canvases;
    world.FindObjectsOfType(canvases);
    // Layout has to run for this screen size before any ScreenRect is read, or the rectangles
    // would belong to the previous size.
    for (auto* c : canvases) c->Layout(screen);
    // The place comes from the loaded settings, so moving the banner in the shipped file is tested
    // here too.
    engine::Rect banner = engine::ads::TestAdLayout::Banner(screen, config.gamePlayBannerAdPosition);
    for (auto* w : checked) {
      engine::ui::Rect r = w->ScreenRect();
      EXPECT_TRUE(engine::Rect::Intersect(banner, {r.x, r.y, r.w, r.h}).Empty())
          << w->Object().name << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
  }
}
