// Frame time of drawing at 1280x720 under the (virtual) display: the render
// demo, and a field of 500 props. Each iteration is one whole frame: the
// world's tick (which draws), the copy to the window and the swap, finished
// on the GPU. Reports the median frame in milliseconds.
//
//   bench_render [--benchmark_filter=...]   (starts its own Xvfb when there is no DISPLAY)
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "content/render_demo/RenderDemo.h"
#include "engine/app/SdlPlatform.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/VirtualDisplay.h"

using namespace engine;

namespace {

// The window and both renderers, shared by the benchmarks in this program. A null renderer means
// that setup failed and error holds the reason.
struct Gpu {
  std::unique_ptr<SdlPlatform> window;
  // Not owned: it points at a function-local static inside TheGpu.
  GlRenderer* renderer = nullptr;
  std::unique_ptr<GlRenderer> plain;  // the same without multisampling
  std::string error;
};

// Setup runs on the first call and its outcome is kept, failure included, so later benchmarks
// reuse the same window or report the same error without trying again.
Gpu& TheGpu() {
  static Gpu gpu = [] {
    Gpu g;
    if (!testing_display::EnsureDisplay(g.error)) return g;
    SdlPlatformOptions o;
    o.width = 1280;
    o.height = 720;
    // With vsync on, the swap could wait for the display's refresh and that wait would be counted
    // as frame time.
    o.vsync = false;
    g.window = std::make_unique<SdlPlatform>(o);
    if (!g.window->Ok()) {
      g.error = g.window->Error();
      return g;
    }
    // Made only once the window is up, because GL calls need a current context.
    static GlRenderer renderer;
    if (!renderer.Ok()) {
      g.error = renderer.InitError();
      return g;
    }
    g.renderer = &renderer;
    g.window->AttachRenderer(&renderer);
    renderer.SetScreenSize(1280, 720);
    GlRendererOptions noMsaa;
    noMsaa.msaaSamples = 0;
    g.plain = std::make_unique<GlRenderer>(noMsaa);
    g.plain->SetScreenSize(1280, 720);
    return g;
  }();
  return gpu;
}

void BuildProps(Scene& scene) {
  MeshBuilder ground;
  // The parity of i + j gives a checkerboard: cell (0, 0) is even and takes the second colour,
  // cell (0, 1) is odd and takes the first.
  ground.Grid({300, 300}, 60,
              [](int i, int j) { return ((i + j) & 1) ? Color::Hex(0x74c25a) : Color::Hex(0x68b551); });
  auto mat = MakeMaterial();
  auto& g = scene.CreateObject("Ground").AddComponent<MeshRenderer>(ground.Build(), mat);
  g.castShadows = ShadowCasting::Off;
  MeshBuilder tree;
  tree.Cylinder({}, 0.25f, 1.4f, 6, Color::Hex(0x8a5a3c), Color::Hex(0x8a5a3c));
  tree.Cone({0, 1.1f, 0}, 1.5f, 2.2f, 7, Color::Hex(0x2f9e55));
  tree.Cone({0, 2.3f, 0}, 1.1f, 1.9f, 7, Color::Hex(0x3cb371));
  MeshBuilder rock;
  rock.Rock({}, {0.9f, 0.6f, 0.8f}, 1, Color::Hex(0x9b9bb0), 0.12f, 3);
  MeshRef kinds[] = {tree.Build(), rock.Build(), shapes::Box({1, 1, 1}, Color::Hex(0xe84a5f)),
                     shapes::Cylinder(0.5f, 1.2f, 10, Color::Hex(0x3a86ff)),
                     shapes::Cone(0.6f, 1.4f, 8, Color::Hex(0xffd23f))};
  // The fixed seed repeats the same layout on every build of the scene, so runs with and without
  // multisampling draw the same field.
  Random rnd(5);
  for (int i = 0; i < 500; ++i) {
    SceneObject& o = scene.CreateObject("Prop");
    o.GetTransform().SetPose({rnd.Range(-60.0f, 60.0f), 0, rnd.Range(-10.0f, 110.0f)},
                             Quaternion::Euler(0, rnd.Range(0.0f, 360.0f), 0));
    // The index cycles through the five meshes, giving 100 props of each kind; prop 7, for
    // example, is a box (7 % 5 = 2). Props share the meshes and the one material.
    o.AddComponent<MeshRenderer>(kinds[i % 5], mat);
  }
  SceneObject& c = scene.CreateObject("Camera");
  // The view direction drops 6 for every 30 forward, so from height 9 the centre ray meets the
  // ground 45 ahead, at z = 23, inside the field of props.
  c.GetTransform().SetPose({0, 9, -22}, Quaternion::LookRotation({0, -6, 30}, Vector3::Up()));
  auto& cam = c.AddComponent<Camera>();
  cam.fieldOfView = 55;
  cam.farClip = 400;
}

void FrameLoop(benchmark::State& state, const std::function<void(Scene&)>& build, bool multisample = true) {
  Gpu& gpu = TheGpu();
  if (!gpu.renderer) {
    state.SkipWithError(gpu.error.c_str());
    return;
  }
  GlRenderer* renderer = multisample ? gpu.renderer : gpu.plain.get();
  // The two renderers take turns on one window, so each run attaches its own before the first
  // frame is presented.
  gpu.window->AttachRenderer(renderer);
  World world;
  world.AddSystem(renderer);
  world.AddScene("bench", build);
  world.LoadScene("bench");
  for (int i = 0; i < 10; ++i) {  // warm up: build, upload, fill the smoke
    world.Tick(1.0f / 60);
    gpu.window->Present();
  }
  // Waits for the warm-up's GPU work, which would otherwise be charged to the first timed frame.
  glFinish();
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    // A constant step advances the world equally in each iteration, however long the frame really
    // took.
    world.Tick(1.0f / 60);
    gpu.window->Present();
    // GL may queue commands and return early; without this wait inside the timed span the clock
    // would mostly measure submission.
    glFinish();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    ms.push_back(s * 1000.0);
  }
  // Sorting turns percentiles into plain indexes: with 300 samples the median is ms[150], the
  // upper of the two middle values, and p90 is ms[270].
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
  }
  // Read once after the loop, so these counters are not averaged over the iterations.
  state.counters["draw_calls"] = renderer->Stats().drawCalls;
  state.counters["meshes_drawn"] = renderer->Stats().meshesDrawn;
  // The renderer outlives this local world and serves later runs, so it is taken out before the
  // world is destroyed.
  world.RemoveSystem(renderer);
}

void BM_RenderDemoFrame(benchmark::State& state) {
  FrameLoop(state, [](Scene& s) { content::render_demo::Build(s, EnvironmentLook::Noon); });
}
void BM_FiveHundredPropsFrame(benchmark::State& state) { FrameLoop(state, BuildProps); }
void BM_RenderDemoFrameNoMsaa(benchmark::State& state) {
  FrameLoop(
      state, [](Scene& s) { content::render_demo::Build(s, EnvironmentLook::Noon); }, false);
}
void BM_FiveHundredPropsFrameNoMsaa(benchmark::State& state) { FrameLoop(state, BuildProps, false); }

// UseManualTime makes the library report the times given to SetIterationTime, and the fixed count
// gives each variant the same number of samples.
BENCHMARK(BM_RenderDemoFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiveHundredPropsFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderDemoFrameNoMsaa)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiveHundredPropsFrameNoMsaa)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
