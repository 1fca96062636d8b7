/*
 * Assembles the splash scene and the menu scene in code. A MenuBuild local to each build carries
 * canvases, data and finished panels from one builder to the next, so the call order matters: a
 * builder may read only what earlier ones stored. The menu build is a coroutine that yields its
 * progress between steps, while the splash is built in one go and passes its loading panel to
 * SplashLoader.
 */
#include "content/menu_scene/MenuScene.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "content/ads/AdsManager.h"
#include "content/game_audio/GameAudio.h"
#include "content/menu_scene/MenuBuild.h"
#include "content/menu_scene/MenuParts.h"
#include "content/menu_scene/MenuStyle.h"
#include "engine/app/Services.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"
#include "game/BackNavigation.h"
#include "game/MainMenu.h"
#include "game/SplashLoader.h"

namespace content::menu {

using namespace engine::ui;
using engine::Transform;

// Each link stands alone: one that is missing or refused stays empty and leaves the other usable.
// No failure stops the menu from being built.
MenuLinks LoadMenuLinks(const std::filesystem::path& assetsDir) {
  MenuLinks links;
  std::filesystem::path path = assetsDir / "config" / "links.json";
  std::ifstream in(path);
  if (!in) {
    engine::LogWarning("menu", "cannot read " + path.string() + "; Rate and More games open nothing");
    return links;
  }
  // With exceptions off, malformed text gives a discarded value, which is not an object, so the
  // one test below covers both broken JSON and a wrong root.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) {
    engine::LogWarning("menu", path.string() + " is not a JSON object; Rate and More games open nothing");
    return links;
  }
  auto read = [&](const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) {
      engine::LogWarning("menu", path.string() + ": \"" + key + "\" is missing or not a text; its button opens nothing");
      return;
    }
    std::string why;
    std::string url = it->get<std::string>();
    // Checked at load, so the log names the key at fault; out is written only once every check has
    // passed.
    if (!engine::SystemServices::IsOpenableUrl(url, why)) {
      engine::LogWarning("menu", path.string() + ": \"" + key + "\": " + why + "; its button opens nothing");
      return;
    }
    out = url;
  };
  read("rate", links.rate);
  read("moreGames", links.moreGames);
  return links;
}

namespace {

Canvas& FittedCanvas(engine::Scene& scene, const char* name, int sortOrder) {
  Canvas& c = MakeCanvas(scene, name, sortOrder);
  c.Object().AddComponent<CanvasFit>();
  return c;
}

}  // namespace

// Fills b.loadingPanel and b.loadingBar, which later steps hand on, so it must run before anything
// that reads them. On the splash y is 300, putting the text at 230 and the bar at 320.
void BuildLoadingPanel(MenuBuild& b, engine::Transform& root, bool splash) {
  // Over the splash's logo: lower down and without the dim.
  float y = splash ? 300 : 0;
  Image& panel = MakeImage(root, "LoadingPanel", {Anchor::Stretch, {}, {}}, splash ? engine::Color::Clear() : colors::kDim);
  panel.Object().AddComponent<PanelMarker>().layer = kLoadingLayer;
  panel.Object().AddComponent<HoldNavigation>();
  Label& text = MakeLabel(panel.GetTransform(), "Loading Text", {Anchor::Center, {0, y - 70}, {900, 80}}, "Loading...",
                          54, colors::kText);
  text.style = FontStyle::Bold;
  Slider& bar = MakeSlider(panel.GetTransform(), "LoadingBar", {Anchor::Center, {0, y + 20}, {900, 40}}, 0, 112, 0,
                           colors::kSlate, colors::kPlay, false);
  b.loadingPanel = &panel.Object();
  b.loadingBar = &bar;
  panel.Object().SetActive(false);
}

void BuildSplashScene(engine::Scene& scene, const std::filesystem::path& assetsDir) {
  AddAdsManager(scene, assetsDir.string());
  // Only the scene, the icons and the loading fields of b are used here; the rest stay null, so
  // the other panel builders cannot be called with it.
  MenuBuild b;
  b.scene = &scene;
  b.icons = MakeIcons(scene.GetWorld().GetSystem<UiSystem>());
  Canvas& canvas = FittedCanvas(scene, "SplashCanvas", 0);
  Transform& root = canvas.GetTransform();
  Image& back = MakeImage(root, "SplashBackground", {Anchor::Stretch, {}, {}}, colors::kInk);
  back.raycastTarget = false;
  MenuLogo(root, {Anchor::Center, {0, -90}, {1100, 220}}, 170, b.icons);
  MakeLabel(root, "SplashTagline", {Anchor::Center, {0, 70}, {1200, 70}}, "Drift. Boost. Win.", 48, colors::kMuted);
  BuildLoadingPanel(b, root, /*splash=*/true);
  auto& loader = scene.CreateObject("SplashLoader").AddComponent<SplashLoader>();
  loader.LoadingPanel = b.loadingPanel;
  loader.loadingbar = b.loadingBar;
}

// The config is taken by value because a coroutine keeps its parameters across suspensions, where
// a reference to a caller's temporary would dangle. The scene is a reference and must outlive the
// whole build.
engine::SceneBuild BuildMenuScene(engine::Scene& scene, MenuSceneConfig config) {
  MenuBuild b;
  b.scene = &scene;
  b.config = config;
  b.links = LoadMenuLinks(config.assetsDir);
  b.icons = MakeIcons(scene.GetWorld().GetSystem<UiSystem>());
  co_yield 0.1f;
  // Without visuals the track pictures shrink to 16 x 10, so the same code runs at little cost.
  b.data = LoadMenuData(config.assetsDir, config.visuals ? 360 : 16, config.visuals ? 220 : 10);
  co_yield 0.4f;

  // The manager's components come before the panels, whose buttons capture their pointers.
  engine::SceneObject& manager = scene.CreateObject("MenuManager");
  AddGameAudio(manager);
  b.back = &manager.AddComponent<BackNavigation>();
  b.menu = &manager.AddComponent<MainMenu>();

  b.panels = &FittedCanvas(scene, "MenuCanvas", 0).GetTransform();
  // Sort orders 0, 10 and 20 stack dialogs over panels and the loading canvas over both.
  b.dialogs = &FittedCanvas(scene, "DialogCanvas", 10).GetTransform();
  Transform& loadingRoot = FittedCanvas(scene, "LoadingCanvas", 20).GetTransform();
  BuildLoadingPanel(b, loadingRoot, /*splash=*/false);
  b.back->busy.push_back(b.loadingPanel);

  // Must precede the main panel, which ties b.menuStand to its own showing.
  BuildShowroom(b);
  co_yield 0.55f;
  BuildMainPanel(b);
  BuildSettingsPanel(b);
  co_yield 0.65f;
  BuildGaragePanel(b);
  co_yield 0.8f;
  // Must follow the garage: it stores b.garagePanel as the way back and points the garage's
  // CarSelection at the new level panel.
  BuildLevelPanel(b);

  // The panels exist only now, so MainMenu gets its references here rather than where it was
  // created.
  MainMenu& menu = *b.menu;
  menu.mainMenuPenal = b.mainPanel;
  menu.loadingPenal = b.loadingPanel;
  menu.nextPenal = b.garagePanel;
  menu.SettingPenal = b.settingsPanel;
  menu.loadingbar = b.loadingBar;
  // The menu scene always opens on the main menu with every other panel off.
  b.settingsPanel->SetActive(false);
  b.garagePanel->SetActive(false);
  b.levelPanel->SetActive(false);
  co_yield 1.0f;
}

}  // namespace content::menu
