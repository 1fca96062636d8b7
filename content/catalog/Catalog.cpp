/*
 * Fills the scene catalog with a built-in empty scene and the entries of the other content
 * modules, and picks the scene for a plain run from what the catalog holds.
 */
#include "content/catalog/Catalog.h"

#include "content/ads_demo/AdsDemo.h"
#include "content/freedrive/FreeDrive.h"
#include "content/game_flow/GameFlow.h"
#include "content/kart_lab/KartLab.h"
#include "content/race_scene/RaceScene.h"
#include "content/render_demo/RenderDemo.h"
#include "content/ui_demo/UiDemo.h"

namespace content {

namespace {
// A scene with nothing in it: the app's loop, clock and settings on their own.
engine::SceneEntry EmptyScene() {
  engine::SceneEntry e;
  e.name = "empty";
  e.help = "an empty scene (checks the engine loop)";
  e.setup = [](engine::App& app, std::string&) {
    app.GetWorld().AddScene("empty", [](engine::Scene&) {});
    app.GetWorld().LoadScene("empty");
    return true;
  };
  return e;
}
}  // namespace

void RegisterScenes(engine::SceneCatalog& catalog) {
  catalog.Add(EmptyScene());
  AddRenderDemoScene(catalog);
  RegisterKartLab(catalog);
  AddFreeDriveScene(catalog);
  AddUiDemoScene(catalog);
  AddRaceScene(catalog);
  AddGameScene(catalog);
  AddAdsDemoScene(catalog);
}

const char* DefaultSceneName(const engine::SceneCatalog& catalog) {
  // The first name found in the catalog wins, in this order of preference. The fallback "empty"
  // matches the entry RegisterScenes adds first.
  for (const char* name : {"game", "freedrive", "render-demo"})
    if (catalog.Find(name)) return name;
  return "empty";
}

}  // namespace content
