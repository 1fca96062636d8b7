// One frame of 1,000 scene objects with 3 components each: the cost of the
// engine's own stepping (physics steps, frame steps, routines) without any
// system plugged in.
#include <benchmark/benchmark.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
struct Spin : Component {
  float angle = 0;
  void OnFrame() override {
    angle += GetTime().deltaTime * 90.0f;
    GetTransform().SetLocalRotation(Quaternion::AngleAxis(angle, Vector3::Up()));
  }
};
struct Drift : Component {
  Vector3 velocity{1, 0, 0.5f};
  void OnPhysicsStep() override { GetTransform().SetLocalPosition(GetTransform().LocalPosition() + velocity * 0.02f); }
};
struct Watch : Component {
  float sum = 0;
  void OnFrame() override { sum += GetTransform().Position().x; }
};

void BM_Frame1000Objects(benchmark::State& state) {
  World world;
  SceneObject* parent = nullptr;
  for (int i = 0; i < 1000; ++i) {
    // Small trees of 10 so world poses have parents to walk.
    auto& o = world.CreateObject("o" + std::to_string(i), (i % 10) ? &parent->GetTransform() : nullptr);
    if (i % 10 == 0) parent = &o;
    o.AddComponent<Spin>();
    o.AddComponent<Drift>();
    o.AddComponent<Watch>();
  }
  world.Flush();
  for (auto _ : state) world.Tick(1.0f / 50.0f);  // one physics step and one frame
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
