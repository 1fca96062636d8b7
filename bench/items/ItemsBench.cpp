// The cost of one 50 Hz physics step of four karts and eight live projectiles
// on a 20,000-triangle walled track: the karts drive wide circles, and the
// shipped rockets and bounce shots (bounces made unlimited, so they stay in
// flight) home, probe the ground, sweep for walls and bounce. Whenever fewer
// than eight fly, a kart casts a new one.
//
// Counters: allocs_per_step counts heap allocations (operator new and
// Bullet's allocator) in steps of flight, without a spawn or a hit (goal 0);
// allocs_per_hit_step those of steps where a projectile hit a kart (the
// kart's spin-out routine, the body leaving the physics world);
// spawns_per_second says how often a cast replaced a projectile (each spawn
// builds an object tree, which may allocate); live_projectiles is the mean
// number in flight.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/common/AllocCounter.h"
#include "content/items/ItemKinds.h"
#include "content/items/ItemRig.h"
#include "content/kart_rig/DefaultKart.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "items/ItemCaster.h"
#include "items/ItemManager.h"
#include "items/ProjectileItem.h"
#include "items/SpawnedProjectileItem.h"
#include "kart/Markers.h"

namespace {

using AllocCount = bench::AllocCounter;
using engine::Vector3;

constexpr int kCells = 100;  // 100 x 100 quads of 2 m = 20,000 triangles
constexpr float kCellSize = 2.0f;
constexpr float kDt = 0.02f;
constexpr int kKarts = 4;
constexpr int kProjectiles = 8;
constexpr int kWarmupSteps = 3000;  // 60 s: the solver's buffers have grown to what the scene needs

float Height(float x, float z) { return 0.3f * std::sin(x * 0.07f) * std::cos(z * 0.05f); }

struct Track {
  engine::PhysicsWorld physics;
  engine::World world{11};
  std::vector<Skidpan::Kart*> karts;
  std::vector<Skidpan::ItemCaster*> casters;
  Skidpan::ItemManager* manager = nullptr;
  int live = 0;
  bool spawned = false;
  bool ended = false;  // a projectile hit a kart or was removed this step
  int step = 0;
  int nextCaster = 0;

  Track() {
    world.time.fixedDeltaTime = kDt;
    world.AddSystem(&physics);
    engine::Scene& scene = world.CurrentScene();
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
        idx.insert(idx.end(), {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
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
      o.AddComponent<Skidpan::Wall>();
    }
    for (int i = 0; i < kKarts; ++i) {
      Vector3 start{size / 2 + 12.0f * float(i - 1.5f), 1.0f, size / 2};
      Skidpan::Kart& k = content::BuildDefaultKart(scene, start, engine::Quaternion::Euler(0, 90.0f * float(i), 0));
      karts.push_back(&k);
      casters.push_back(&content::items::AttachItemCaster(k, false));
    }
    auto kinds = content::items::LoadItemKinds(content::items::ItemKindsPath(SKIDPAN_SOURCE_DIR "/assets"));
    content::items::ItemRigOptions options;
    options.visuals = false;
    content::items::ItemRig rig = content::items::BuildItemKinds(scene, kinds.kinds, options);
    manager = rig.manager;
    for (Skidpan::ProjectileItem* kind : rig.projectileKinds)
      kind->spawnEvent.AddListener([this](Skidpan::SpawnedProjectileItem& p) {
        spawned = true;
        ++live;
        p.maxBounces = 1 << 30;  // in flight for good, unless it hits a kart or (rockets) a wall
        p.destroyEvent.AddListener([this] {
          --live;
          ended = true;
        });
      });
    world.Flush();
  }
  ~Track() { world.RemoveSystem(&physics); }

  void Step() {
    spawned = false;
    ended = false;
    for (int i = 0; i < kKarts; ++i) {
      Skidpan::Kart& k = *karts[size_t(i)];
      k.SetAccel(1);
      k.SetBrake(0);
      k.SetSteer(i % 2 ? -0.5f : 0.5f);
      k.SetDrift(false);
      k.SetBoost(false);
    }
    if (live < kProjectiles) {
      // Rockets and bounce shots by turns.
      Skidpan::ItemCaster& c = *casters[size_t(nextCaster++ % kKarts)];
      c.GiveItem(manager->GetItem(nextCaster % 2 ? "Rocket" : "Bounce"), 1);
      c.Cast();
    }
    world.Tick(kDt);
    ++step;
  }
};

void BM_FourKartsEightProjectilesStep(benchmark::State& state) {
  Track track;
  for (int i = 0; i < kWarmupSteps; ++i) track.Step();
  uint64_t steps = 0, quietSteps = 0, spawns = 0, ends = 0, quietAllocs = 0, endAllocs = 0, liveSum = 0;
  for (auto _ : state) {
    AllocCount::count = 0;
    AllocCount::enabled = true;
    track.Step();
    AllocCount::enabled = false;
    ++steps;
    liveSum += uint64_t(track.live);
    if (track.spawned) {
      ++spawns;
    } else if (track.ended) {
      ++ends;
      endAllocs += AllocCount::count;
    } else {
      ++quietSteps;
      quietAllocs += AllocCount::count;
    }
  }
  state.counters["allocs_per_step"] = double(quietAllocs) / double(quietSteps ? quietSteps : 1);
  state.counters["spawns_per_second"] = double(spawns) / (double(steps ? steps : 1) * kDt);
  // A hit spins the kart out (a routine) and the projectile is taken out of the physics world.
  state.counters["allocs_per_hit_step"] = double(endAllocs) / double(ends ? ends : 1);
  state.counters["live_projectiles"] = double(liveSum) / double(steps ? steps : 1);
}

BENCHMARK(BM_FourKartsEightProjectilesStep)->Unit(benchmark::kMicrosecond);

}  // namespace
