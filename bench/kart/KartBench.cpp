// The cost of one 50 Hz physics step of four karts on a 20,000-triangle track:
// the kart lab's default kart, driving full throttle in wide turns with the
// drift button pressed now and then, inside walls, so ground rays, contacts,
// drifts and boosts all run. Counters: heap allocations per step in steady
// state (operator new and Bullet's allocator both counted), which must be 0.
//
// BM_FourKartsStep runs whole World frames of one physics step (the karts'
// steps and the physics world step); its counter kart_logic_us_per_kart is
// the time of the karts' own steps alone (from a mark before the first kart's
// step to a system that runs just before the physics world step), per kart.
// BM_FourBodiesNoKartLogic runs the same scene with the kart components off.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/common/AllocCounter.h"
#include "content/kart_rig/DefaultKart.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace {

using AllocCount = bench::AllocCounter;
using engine::Vector3;

constexpr int kCells = 100;  // 100 x 100 quads of 2 m = 20,000 triangles
constexpr float kCellSize = 2.0f;
constexpr float kDt = 0.02f;
constexpr int kKarts = 4;
constexpr int kWarmupSteps = 1500;

float Height(float x, float z) { return 0.3f * std::sin(x * 0.07f) * std::cos(z * 0.05f); }

using Clock = std::chrono::steady_clock;

// Marks the start of the components' physics steps (it is created first).
struct StepStart : engine::Component {
  Clock::time_point* at = nullptr;
  void OnPhysicsStep() override { *at = Clock::now(); }
};
// Runs after every component's physics step, before the physics world's step.
struct StepEnd : engine::WorldSystem {
  Clock::time_point* start = nullptr;
  double seconds = 0;
  void PhysicsStep(engine::World&, float) override {
    seconds += std::chrono::duration<double>(Clock::now() - *start).count();
  }
};

struct Track {
  Clock::time_point stepStart;
  StepEnd stepEnd;
  engine::PhysicsWorld physics;
  engine::World world{11};
  std::vector<Skidpan::Kart*> karts;
  int step = 0;

  explicit Track(bool kartLogic) {
    world.time.fixedDeltaTime = kDt;
    stepEnd.start = &stepStart;
    world.AddSystem(&stepEnd);
    world.AddSystem(&physics);
    engine::Scene& scene = world.CurrentScene();
    scene.CreateObject("stepStart").AddComponent<StepStart>().at = &stepStart;
    std::vector<Vector3> v;
    std::vector<uint32_t> idx;
    for (int z = 0; z <= kCells; ++z)
      for (int x = 0; x <= kCells; ++x) {
        float wx = float(x) * kCellSize, wz = float(z) * kCellSize;
        v.push_back({wx, Height(wx, wz), wz});
      }
    auto at = [](int x, int z) { return uint32_t(z * (kCells + 1) + x); };
    for (int z = 0; z < kCells; ++z)
      for (int x = 0; x < kCells; ++x)
        idx.insert(idx.end(),
                   {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    scene.CreateObject("track").AddComponent<engine::MeshCollider>().SetMesh(std::move(v), std::move(idx));
    const float size = kCells * kCellSize;
    struct W {
      Vector3 pos, size;
    } walls[] = {{{size / 2, 1, -0.5f}, {size, 2, 1}},
                 {{size / 2, 1, size + 0.5f}, {size, 2, 1}},
                 {{-0.5f, 1, size / 2}, {1, 2, size}},
                 {{size + 0.5f, 1, size / 2}, {1, 2, size}}};
    for (const W& w : walls) {
      auto& o = scene.CreateObject("wall");
      o.GetTransform().SetPosition(w.pos);
      o.AddComponent<engine::BoxCollider>().size = w.size;
    }
    for (int i = 0; i < kKarts; ++i) {
      Vector3 start{size / 2 + 12.0f * float(i - 1.5f), 1.0f, size / 2};
      Skidpan::Kart& k =
          content::BuildDefaultKart(scene, start, engine::Quaternion::Euler(0, 90.0f * float(i), 0));
      karts.push_back(&k);
    }
    world.Flush();
    if (!kartLogic) {
      for (auto* k : karts) k->SetEnabled(false);
      for (auto* k : karts)
        for (auto& w : k->wheels) w->SetEnabled(false);
    }
  }
  ~Track() {
    world.RemoveSystem(&physics);
    world.RemoveSystem(&stepEnd);
  }

  // The controls an input source would set this frame, then one frame of one physics step.
  void Step() {
    for (int i = 0; i < kKarts; ++i) {
      Skidpan::Kart& k = *karts[size_t(i)];
      int phase = (step + i * 37) % 200;  // 4 s cycles: a 1.6 s drift every cycle
      k.SetAccel(1);
      k.SetBrake(0);
      k.SetSteer(i % 2 ? -0.6f : 0.6f);
      k.SetDrift(phase > 100 && phase < 180);
      k.SetBoost(false);
    }
    world.Tick(kDt);
    ++step;
  }
};

void Run(benchmark::State& state, bool kartLogic) {
  Track track(kartLogic);
  for (int i = 0; i < kWarmupSteps; ++i) track.Step();
  AllocCount::count = 0;
  track.stepEnd.seconds = 0;
  uint64_t steps = 0;
  AllocCount::enabled = true;
  for (auto _ : state) {
    track.Step();
    ++steps;
  }
  AllocCount::enabled = false;
  state.counters["allocs_per_step"] = double(AllocCount::count) / double(steps ? steps : 1);
  state.counters["us_per_kart_step"] =
      benchmark::Counter(double(steps) * kKarts, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["kart_logic_us_per_kart"] = track.stepEnd.seconds * 1e6 / double(steps ? steps : 1) / kKarts;
  float grounded = 0;
  for (auto* k : track.karts) grounded += k->grounded ? 1.0f : 0.0f;
  state.counters["karts_grounded"] = grounded;
}

void BM_FourKartsStep(benchmark::State& state) { Run(state, true); }
void BM_FourBodiesNoKartLogic(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_FourKartsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourBodiesNoKartLogic)->Unit(benchmark::kMicrosecond);

}  // namespace
