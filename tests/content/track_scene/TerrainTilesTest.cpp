// The ground's tiles: every cell drawn once at full detail, a coarse twin of
// about a quarter of the triangles that stays under the full ground, and skirts
// deep enough to close the seam where a full tile meets a coarse one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/track_scene/TerrainTiles.h"

namespace content::track {
namespace {

// A hilly grid of 41 x 41 samples, meshed as the generator does (two flat
// triangles a cell, row by row along z).
TerrainData Hills() {
  TerrainData t;
  t.resX = t.resZ = 41;
  t.cellSize = 3;
  t.origin = {-60, 0, -60};
  t.heights.resize(41 * 41);
  for (int iz = 0; iz < 41; ++iz)
    for (int ix = 0; ix < 41; ++ix)
      t.heights[size_t(iz) * 41 + size_t(ix)] = 4.0f * std::sin(float(ix) * 0.7f) * std::cos(float(iz) * 0.45f);
  auto v = [&](int ix, int iz) {
    return engine::Vector3{t.origin.x + float(ix) * 3, t.Height(ix, iz), t.origin.z + float(iz) * 3};
  };
  for (int iz = 0; iz < 40; ++iz)
    for (int ix = 0; ix < 40; ++ix) {
      Color c{0.3f, 0.6f, 0.2f, 1};
      t.mesh.AddTriangle(v(ix, iz), v(ix, iz + 1), v(ix + 1, iz + 1), c);
      t.mesh.AddTriangle(v(ix, iz), v(ix + 1, iz + 1), v(ix + 1, iz), c);
    }
  return t;
}

// Lowest point of `m` on the vertical line through (x, z) along a tile border,
// over the triangles that touch it.
float LowestOnLine(const MeshData& m, float x, float z) {
  float lo = 1e9f;
  for (size_t i = 0; i < m.positions.size(); ++i)
    if (std::fabs(m.positions[i].x - x) < 1e-3f && std::fabs(m.positions[i].z - z) < 1e-3f)
      lo = std::min(lo, m.positions[i].y);
  return lo;
}

TEST(TerrainTiles, FullAndCoarseTilesCoverTheGroundWithoutGaps) {
  TerrainData t = Hills();
  std::vector<TerrainTile> tiles = BuildTerrainTiles(t, 20);
  ASSERT_EQ(tiles.size(), 4u);
  for (size_t i = 0; i < tiles.size(); ++i) {
    SCOPED_TRACE("tile " + std::to_string(i));
    const TerrainTile& tile = tiles[i];
    // Every cell's two faces, plus two skirts (of 20 quads) on the borders shared with other tiles.
    EXPECT_EQ(tile.full.TriangleCount(), 800u + 2u * 20u * 2u);
    EXPECT_EQ(tile.coarse.TriangleCount(), 200u + 2u * 10u * 2u);
    // The coarse ground's faces stay at or under the full ground at the grid samples.
    for (size_t k = 0; k < tile.coarse.positions.size(); ++k) {
      if (tile.coarse.normals[k].y < 0.3f) continue;  // a skirt
      const engine::Vector3& p = tile.coarse.positions[k];
      int ix = int(std::lround((p.x - t.origin.x) / 3)), iz = int(std::lround((p.z - t.origin.z) / 3));
      EXPECT_LE(p.y, t.Height(ix, iz) + 1e-4f);
    }
  }
  // Along the border between tiles 0 and 1 (x = 20 cells), each level's skirt
  // reaches below the other level's surface, so the seam is closed whichever side is coarse.
  const float x = t.origin.x + 20 * 3;
  for (int iz = 0; iz <= 20; ++iz) {
    float z = t.origin.z + float(iz) * 3;
    float full = t.Height(20, iz);
    float coarseBelow = std::min(LowestOnLine(tiles[0].coarse, x, z), LowestOnLine(tiles[1].coarse, x, z));
    float fullBelow = std::min(LowestOnLine(tiles[0].full, x, z), LowestOnLine(tiles[1].full, x, z));
    if (iz % 2 == 0) EXPECT_LT(coarseBelow, full - 0.2f) << "at z sample " << iz;
    EXPECT_LT(fullBelow, full - 0.2f) << "at z sample " << iz;
  }
}

}  // namespace
}  // namespace content::track
