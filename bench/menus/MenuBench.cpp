// Costs of the menus: building the menu scene from the game's data (cars,
// twelve levels and their pictures, every panel), which the splash's bar
// waits for, and one frame of the level selection (input, layout, drawing
// list) with its scrolling row of levels.
#include <benchmark/benchmark.h>

#include "content/kart_model/KartPicture.h"
#include "content/menu_scene/MenuScene.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Ui.h"
#include "game/LevelSelection.h"

namespace {

using namespace engine;

struct Menus {
  InputSystem input;
  AudioSystem audio;
  ui::UiSystem widgets{std::string(SKIDPAN_SOURCE_DIR) + "/assets/fonts"};
  SettingsStore store;
  World world;
  explicit Menus(bool pictures) {
    for (WorldSystem* s : {(WorldSystem*)&input, (WorldSystem*)&audio, (WorldSystem*)&widgets}) world.AddSystem(s);
    world.Provide<SettingsStore>(&store);
    widgets.SetScreenSize({1920, 1080});
    content::menu::MenuSceneConfig config;
    config.assetsDir = std::string(SKIDPAN_SOURCE_DIR) + "/assets";
    config.visuals = pictures;
    world.AddScene("MainMenu", SceneBuilder([config](Scene& s) { return content::menu::BuildMenuScene(s, config); }));
  }
  ~Menus() {
    for (WorldSystem* s : {(WorldSystem*)&widgets, (WorldSystem*)&audio, (WorldSystem*)&input}) world.RemoveSystem(s);
  }
};

void BuildMenuScene(benchmark::State& state) {
  Menus m(state.range(0) != 0);
  for (auto _ : state) {
    m.world.LoadScene("MainMenu");
    m.world.Tick(1.0f / 60.0f);
  }
  state.counters["objects"] = double(m.world.CurrentScene().ObjectCount());
}
BENCHMARK(BuildMenuScene)->Arg(0)->Arg(1)->ArgNames({"pictures"})->Unit(benchmark::kMillisecond);

void LevelSelectionFrame(benchmark::State& state) {
  Menus m(false);
  m.store.SetInt("UnlockedLevel", 99);
  m.world.LoadScene("MainMenu");
  m.world.Tick(1.0f / 60.0f);
  SceneObject* levels = m.world.CurrentScene().Find("LevelSelectionPanel");
  if (!levels) {
    // Switched off: look among every object.
    for (SceneObject* r : m.world.CurrentScene().Roots())
      if (auto* t = r->GetTransform().Find("LevelSelectionPanel")) levels = &t->Object();
  }
  if (!levels) {
    state.SkipWithError("no level selection panel");
    return;
  }
  if (SceneObject* main = m.world.CurrentScene().Find("MainMenuPanel")) main->SetActive(false);
  levels->SetActive(true);
  for (int i = 0; i < 10; ++i) m.world.Tick(1.0f / 60.0f);
  ui::DrawList list;
  for (auto _ : state) {
    m.world.Tick(1.0f / 60.0f);
    list.Clear();
    m.widgets.Render(m.world, list);
    benchmark::DoNotOptimize(list.quads.size());
  }
  state.counters["quads"] = double(list.quads.size());
}
BENCHMARK(LevelSelectionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// One garage thumbnail: the kart model drawn on the CPU at the garage's size.
void DrawKartPicture(benchmark::State& state) {
  const content::KartModel model = content::BuildKartModel();
  for (auto _ : state) benchmark::DoNotOptimize(content::DrawKartPicture(model, int(state.range(0))));
}
BENCHMARK(DrawKartPicture)->Arg(144)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
