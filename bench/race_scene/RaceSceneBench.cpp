// In-process costs of a race: building the race scene (level 0 switched on and generated,
// four karts), one headless race second of four karts on level 0 (50 physics
// steps, 60 frames), and a whole three-lap headless race of four karts on
// autopilot, reported as race seconds per wall second ("x real time").
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "content/race_scene/RaceResultLog.h"
#include "content/race_scene/RaceScene.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Ui.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

// The systems a headless run has (no drawing), and the race scene registered.
struct Race {
  InputSystem input;
  AudioSystem audio;
  ui::UiSystem widgets{std::string(SKIDPAN_SOURCE_DIR) + "/assets/fonts"};
  PhysicsWorld physics;
  SettingsStore store;
  World world{1};
  std::shared_ptr<content::RaceResultLog> log = std::make_shared<content::RaceResultLog>();

  Race() {
    for (WorldSystem* s : {(WorldSystem*)&input, (WorldSystem*)&audio, (WorldSystem*)&widgets, (WorldSystem*)&physics})
      world.AddSystem(s);
    world.Provide<SettingsStore>(&store);
    store.SetInt("level", 0);
    store.SetInt("SelectedBike", 1);
    content::GamePlayConfig config;
    config.assetsDir = std::string(SKIDPAN_SOURCE_DIR) + "/assets";
    config.visuals = false;
    config.autopilot = true;
    config.log = log;
    content::RegisterGamePlayScene(world, config);
  }
  ~Race() {
    for (WorldSystem* s : {(WorldSystem*)&physics, (WorldSystem*)&widgets, (WorldSystem*)&audio, (WorldSystem*)&input})
      world.RemoveSystem(s);
  }
  void Start() {
    world.LoadScene("GamePlay");
    world.Tick(kFrame);
    world.Tick(kFrame);
  }
};

void BuildRaceScene(benchmark::State& state) {
  Race r;
  for (auto _ : state) r.Start();
  state.counters["objects"] = double(r.world.CurrentScene().ObjectCount());
}
BENCHMARK(BuildRaceScene)->Unit(benchmark::kMillisecond);

void RaceSecond(benchmark::State& state) {
  // Race seconds while the karts race: once the field is home (or the result is
  // up) a fresh race is set up and run past its start hold, out of the timing,
  // so the figure is never the cost of karts standing after the finish.
  auto r = std::make_unique<Race>();
  auto fresh = [&] {
    r.reset();
    r = std::make_unique<Race>();
    r->Start();
    for (int i = 0; i < 60 * 10; ++i) r->world.Tick(kFrame);  // past the start hold, racing
  };
  fresh();
  for (auto _ : state) {
    if (r->log->complete || r->log->resultShown) {
      state.PauseTiming();
      fresh();
      state.ResumeTiming();
    }
    for (int i = 0; i < 60; ++i) r->world.Tick(kFrame);
  }
  state.counters["x_real_time"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(RaceSecond)->Unit(benchmark::kMillisecond);

void WholeRace(benchmark::State& state) {
  double raceSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Race r;
    state.ResumeTiming();
    r.Start();
    int frames = 0;
    while (!r.log->complete && frames < 60 * 600) {
      r.world.Tick(kFrame);
      ++frames;
    }
    raceSeconds += frames * double(kFrame);
  }
  state.counters["race_s"] = raceSeconds / double(state.iterations());
  state.counters["x_real_time"] = benchmark::Counter(raceSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(WholeRace)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
