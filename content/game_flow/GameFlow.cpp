/*
 * Registers the "game" scene entry, whose setup turns the command line options into a running
 * game. Setup reads the script first, then adds the splash, menu and race scenes to the world in
 * build order and loads the first of them. With a script it also attaches the player that walks
 * those scenes, giving it one function that names the showing panel and another that lists the
 * progress keys for its report.
 */
#include "content/game_flow/GameFlow.h"

#include "content/cars/CarCatalog.h"
#include "content/game_flow/ScriptPlayer.h"
#include "content/levels/Levels.h"
#include "content/menu_scene/MenuParts.h"
#include "content/menu_scene/MenuScene.h"
#include "content/race_scene/RaceScene.h"
#include "engine/app/App.h"
#include "game/ProgressKeys.h"

namespace content {

namespace {

// The progress keys of every level and car the game has.
std::vector<std::string> ProgressKeyNames(int levels, int cars) {
  // Levels and cars are numbered from 0 here: 2 levels and 3 cars give the four fixed keys, two
  // star records and three car statuses, nine in all.
  std::vector<std::string> keys{std::string(progress::kTotalEarning), std::string(progress::kLevel),
                                std::string(progress::kUnlockedLevel), std::string(progress::kSelectedBike)};
  for (int i = 0; i < levels; ++i) keys.push_back(progress::StarRecordKey(i));
  for (int i = 0; i < cars; ++i) keys.push_back(progress::BikeStatusKey(i));
  return keys;
}

}  // namespace

void AddGameScene(engine::SceneCatalog& catalog) {
  engine::SceneEntry e;
  e.name = "game";
  e.help = "the game: splash, main menu, garage, level selection and races";
  e.options = {{"script", "FILE", "game: a scripted player presses buttons by name, waits and checks (JSON steps)"},
               {"autopilot", "", "the player's kart is driven by a computer driver"},
               {"touch", "", "show the on-screen touch controls from the start (else at the first touch)"}};
  e.setup = [](engine::App& app, std::string& error) {
    const engine::AppOptions& o = app.Options();
    std::vector<flow::ScriptStep> steps;
    // Read before the world is touched, so a bad script stops setup with its error and no scene
    // added.
    if (o.Has("script") && !flow::LoadScript(o.Get("script"), steps, error)) return false;

    engine::World& world = app.GetWorld();
    // Full screen as the player left it in the settings.
    if (auto* window = app.Platform())
      if (app.Settings().GetInt(menu::kFullScreenKey) == 1) window->SetFullscreen(true);
    // The scene builders below capture this by copy, since they may run after setup has returned;
    // fields must be set before those lambdas are made.
    menu::MenuSceneConfig config;
    config.assetsDir = o.assetsDir;
    config.visuals = !app.Headless();
    config.desktop = true;
    // The build list: the splash first, the menus next, then the race.
    world.AddScene("Splash", [config](engine::Scene& s) { menu::BuildSplashScene(s, config.assetsDir); });
    world.AddScene("MainMenu", engine::SceneBuilder([config](engine::Scene& s) { return menu::BuildMenuScene(s, config); }));
    GamePlayConfig race;
    race.assetsDir = o.assetsDir;
    race.visuals = !app.Headless();
    race.screens = true;  // a scripted headless run presses the result panel's buttons too
    race.autopilot = o.Has("autopilot");
    race.touchScreen = o.Has("touch");
    RegisterGamePlayScene(world, race);
    // Index 0 is the splash because it was added first; adding a scene ahead of it would change
    // where the game starts.
    world.LoadScene(0);

    if (o.Has("script")) {
      std::filesystem::path assets = o.assetsDir;
      // At least one, so the report lists the first level's star record even when no levels are
      // counted.
      int levels = std::max(1, levels::CountLevels(assets));
      int cars = int(cars::LoadCarCatalog(assets).cars.size());
      flow::AttachScriptPlayer(
          app, std::move(steps), o.Get("script"), o.report,
          [](engine::World& w) { return menu::PanelMarker::Showing(w); },
          [levels, cars] { return ProgressKeyNames(levels, cars); });
    }
    return true;
  };
  catalog.Add(std::move(e));
}

}  // namespace content
