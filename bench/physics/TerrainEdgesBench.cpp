// Working out the internal-edge information of a level-sized terrain
// (200 x 200 samples, 79,202 triangles): Bullet's own search, which offers each
// triangle every triangle of the cells around it, against the terrain shape's
// narrowed search, which offers only the triangles sharing an edge.
#include <benchmark/benchmark.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <cmath>
#include <vector>

#include "engine/physics/HeightfieldEdges.h"

namespace {

constexpr int kSamples = 200;

std::vector<float> Hills() {
  std::vector<float> h(size_t(kSamples) * kSamples);
  for (int z = 0; z < kSamples; ++z)
    for (int x = 0; x < kSamples; ++x)
      h[size_t(z) * kSamples + size_t(x)] = 10 + 6 * std::sin(float(x) * 0.05f) * std::cos(float(z) * 0.07f);
  return h;
}

void BM_TerrainEdgesBulletSearch(benchmark::State& state) {
  const std::vector<float> h = Hills();
  for (auto _ : state) {
    btHeightfieldTerrainShape shape(kSamples, kSamples, h.data(), 0.0f, 20.0f, 1, true);
    shape.setLocalScaling(btVector3(3, 1, 3));
    btTriangleInfoMap map;
    btGenerateInternalEdgeInfo(&shape, &map);
    benchmark::DoNotOptimize(map.size());
  }
}
BENCHMARK(BM_TerrainEdgesBulletSearch)->Unit(benchmark::kMillisecond);

void BM_TerrainEdgesNarrowedSearch(benchmark::State& state) {
  const std::vector<float> h = Hills();
  for (auto _ : state) {
    engine::EdgeSearchHeightfield shape(kSamples, kSamples, h.data(), 0.0f, 20.0f, 1, true);
    shape.setLocalScaling(btVector3(3, 1, 3));
    btTriangleInfoMap map;
    shape.GenerateInternalEdges(&map, kSamples, kSamples);
    benchmark::DoNotOptimize(map.size());
  }
}
BENCHMARK(BM_TerrainEdgesNarrowedSearch)->Unit(benchmark::kMillisecond);

}  // namespace
