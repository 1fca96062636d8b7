#pragma once
// The ground's drawing split into square tiles, each in two levels of detail:
// the full grid, and a coarse one on every second height sample (a quarter of
// the triangles) for tiles far from the camera. Tile borders carry short skirts
// hanging down, so where a full tile meets a coarse one no gap shows through.
#include <vector>

#include "content/track/MeshData.h"
#include "content/track/TrackData.h"

namespace content::track {

struct TerrainTile {
  MeshData full;
  MeshData coarse;
};

// Tiles of `cellsPerTile` x `cellsPerTile` grid cells (an even number), row by
// row along z; positions as in `terrain.mesh` (world space).
std::vector<TerrainTile> BuildTerrainTiles(const TerrainData& terrain, int cellsPerTile);

}  // namespace content::track
