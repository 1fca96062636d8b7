// Frame costs of the widgets, device input and sound synthesis:
//   the ui demo's canvas (about 150 widgets) through a whole ui frame,
//   the input system's frame with the game's axes, buttons and an action map,
//   and making the demo's clips.
#include <benchmark/benchmark.h>

#include "content/ui_demo/DemoSounds.h"
#include "content/ui_demo/UiDemo.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace {

using namespace engine;

void UiFrame(benchmark::State& state) {
  InputSystem input;
  AudioSystem audio;
  ui::UiSystem widgets(std::string(SKIDPAN_SOURCE_DIR) + "/assets/fonts");
  World world;
  world.AddSystem(&input);
  world.AddSystem(&audio);
  world.AddSystem(&widgets);
  widgets.SetScreenSize({float(state.range(0)), float(state.range(1))});
  world.AddScene("ui-demo", [](Scene& s) { content::BuildUiDemo(s, "tour"); });
  world.LoadScene("ui-demo");
  for (int i = 0; i < 30; ++i) world.Tick(1.0f / 60.0f);  // fonts baked, tour under way
  ui::DrawList list;
  size_t quads = 0;
  for (auto _ : state) {
    world.Tick(1.0f / 60.0f);  // input, ui input and updates, layout
    list.Clear();
    widgets.Render(world, list);  // layout again and drawing, as the renderer's overlay asks
    quads = list.quads.size();
    benchmark::DoNotOptimize(quads);
  }
  state.counters["quads"] = double(quads);
  world.RemoveSystem(&widgets);
  world.RemoveSystem(&audio);
  world.RemoveSystem(&input);
}
BENCHMARK(UiFrame)->Args({1280, 720})->Args({2400, 1080})->Unit(benchmark::kMicrosecond);

void InputFrame(benchmark::State& state) {
  InputSystem in;
  for (const char* name : {"Accel", "Brake", "Horizontal", "Vertical", "Camera X", "Camera Y"})
    in.DefineAxis({.name = name, .positiveKeys = {key::Up}, .negativeKeys = {key::Down},
                   .sticks = {{GamepadAxis::LeftX, 1.0f}}});
  for (const char* name : {"Drift", "Boost", "Item", "Look Back", "Restart"})
    in.DefineButton({.name = name, .keys = {key::Space}, .buttons = {GamepadButton::A}});
  ActionMap& map = in.AddActionMap("Kart");
  int calls = 0;
  for (const char* name : {"Accel", "Brake", "Steer", "Drift", "Boost", "Item"}) {
    InputAction& a = map.AddAction(name);
    a.Bind(Control::Key(key::Z)).Bind(Control::Stick(GamepadAxis::LeftX)).Bind(Control::Keys(key::A, key::D));
    a.onChange.AddListener([&](const ActionContext&) { ++calls; });
  }
  float t = 0;
  for (auto _ : state) {
    t += 0.05f;
    in.SetGamepadAxis(GamepadAxis::LeftX, std::sin(t));
    in.SetKey(key::Up, (int(t) & 1) != 0);
    in.Update(1.0f / 60.0f);
    benchmark::DoNotOptimize(in.GetAxis("Horizontal"));
  }
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(InputFrame)->Unit(benchmark::kMicrosecond);

void MakeClips(benchmark::State& state) {
  for (auto _ : state) {
    auto sounds = content::ui_demo::MakeDemoSounds();
    benchmark::DoNotOptimize(sounds.engine);
  }
}
BENCHMARK(MakeClips)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
