#include "content/track_scene/TerrainTiles.h"

#include <algorithm>
#include <cmath>

namespace content::track {

using engine::Vector3;

namespace {

Color Average(const Color* c, int n) {
  Color sum{0, 0, 0, 0};
  for (int i = 0; i < n; ++i) {
    sum.r += c[i].r;
    sum.g += c[i].g;
    sum.b += c[i].b;
    sum.a += c[i].a;
  }
  float k = n > 0 ? 1.0f / static_cast<float>(n) : 0.0f;
  return {sum.r * k, sum.g * k, sum.b * k, sum.a * k};
}

// A quad from the edge p-q down by `depth`, facing `outward`.
void AddSkirt(MeshData& m, Vector3 p, Vector3 q, float depth, Vector3 outward, Color col) {
  Vector3 pd{p.x, p.y - depth, p.z}, qd{q.x, q.y - depth, q.z};
  if (Vector3::Dot(Vector3::Cross(q - p, qd - p), outward) >= 0) {
    m.AddTriangle(p, q, qd, col);
    m.AddTriangle(p, qd, pd, col);
  } else {
    m.AddTriangle(p, qd, q, col);
    m.AddTriangle(p, pd, qd, col);
  }
}

}  // namespace

std::vector<TerrainTile> BuildTerrainTiles(const TerrainData& t, int cellsPerTile) {
  std::vector<TerrainTile> tiles;
  const int cellsX = t.resX - 1, cellsZ = t.resZ - 1;
  if (cellsX <= 0 || cellsZ <= 0 || t.mesh.TriangleCount() != static_cast<size_t>(cellsX) * cellsZ * 2) return tiles;
  const int n = std::max(2, cellsPerTile + (cellsPerTile & 1));
  auto at = [&](int ix, int iz, float y) {
    return Vector3{t.origin.x + static_cast<float>(ix) * t.cellSize, y, t.origin.z + static_cast<float>(iz) * t.cellSize};
  };
  // The coarse grid's heights: the lowest of the samples around each, so the
  // coarse ground stays under the road and the verges it runs beside.
  auto coarseHeight = [&](int ix, int iz) {
    float lo = t.Height(ix, iz);
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        int x = ix + dx, z = iz + dz;
        if (x >= 0 && z >= 0 && x < t.resX && z < t.resZ) lo = std::min(lo, t.Height(x, z));
      }
    return lo;
  };
  // Along a tile border from grid (x0, z0) to (x1, z1) (x0 <= x1, z0 <= z1, one of
  // them equal), how far the full heights and the coarse line part at most.
  auto edgeGap = [&](int x0, int z0, int x1, int z1) {
    float gap = 0;
    int sx = x1 > x0 ? 1 : 0, sz = z1 > z0 ? 1 : 0;
    int steps = std::max(x1 - x0, z1 - z0);
    for (int i = 0; i < steps; i += 2) {
      int ax = x0 + sx * i, az = z0 + sz * i;
      int bx = std::min(ax + sx * 2, x1), bz = std::min(az + sz * 2, z1);
      float ha = coarseHeight(ax, az), hb = coarseHeight(bx, bz);
      int span = std::max(bx - ax, bz - az);
      for (int k = 0; k <= span; ++k) {
        float f = span > 0 ? static_cast<float>(k) / static_cast<float>(span) : 0.0f;
        gap = std::max(gap, std::fabs(t.Height(ax + sx * k, az + sz * k) - (ha + (hb - ha) * f)));
      }
    }
    return gap + 0.3f;
  };

  for (int tz = 0; tz < cellsZ; tz += n) {
    for (int tx = 0; tx < cellsX; tx += n) {
      TerrainTile tile;
      const int x1 = std::min(tx + n, cellsX), z1 = std::min(tz + n, cellsZ);
      // Full detail: the ground mesh's own triangles of these cells.
      for (int iz = tz; iz < z1; ++iz)
        for (int ix = tx; ix < x1; ++ix)
          for (int k = 0; k < 2; ++k) {
            size_t tri = (static_cast<size_t>(iz) * cellsX + ix) * 2 + k;
            const uint32_t* idx = &t.mesh.indices[tri * 3];
            tile.full.AddTriangle(t.mesh.positions[idx[0]], t.mesh.positions[idx[1]], t.mesh.positions[idx[2]],
                                  t.mesh.colors[idx[0]]);
          }
      // Coarse: blocks of 2 x 2 cells, coloured by the average of their faces.
      for (int iz = tz; iz < z1; iz += 2)
        for (int ix = tx; ix < x1; ix += 2) {
          int bx = std::min(ix + 2, x1), bz = std::min(iz + 2, z1);
          Color faces[8];
          int count = 0;
          for (int cz = iz; cz < bz; ++cz)
            for (int cx = ix; cx < bx; ++cx)
              for (int k = 0; k < 2; ++k)
                faces[count++] = t.mesh.colors[t.mesh.indices[((static_cast<size_t>(cz) * cellsX + cx) * 2 + k) * 3]];
          Color col = Average(faces, count);
          Vector3 a = at(ix, iz, coarseHeight(ix, iz)), b = at(ix, bz, coarseHeight(ix, bz)),
                  c = at(bx, bz, coarseHeight(bx, bz)), d = at(bx, iz, coarseHeight(bx, iz));
          tile.coarse.AddTriangle(a, b, c, col);
          tile.coarse.AddTriangle(a, c, d, col);
        }
      // Skirts on the borders shared with other tiles (not the ground's outer rim).
      struct Edge {
        int x0, z0, x1, z1;
        Vector3 outward;
        bool inner;
      } edges[4] = {{tx, tz, x1, tz, {0, 0, -1}, tz > 0},
                    {tx, z1, x1, z1, {0, 0, 1}, z1 < cellsZ},
                    {tx, tz, tx, z1, {-1, 0, 0}, tx > 0},
                    {x1, tz, x1, z1, {1, 0, 0}, x1 < cellsX}};
      for (const Edge& e : edges) {
        if (!e.inner) continue;
        float depth = edgeGap(e.x0, e.z0, e.x1, e.z1);
        int sx = e.x1 > e.x0 ? 1 : 0, sz = e.z1 > e.z0 ? 1 : 0;
        int steps = std::max(e.x1 - e.x0, e.z1 - e.z0);
        Color col = t.mesh.colors[t.mesh.indices[((static_cast<size_t>(std::min(e.z0, cellsZ - 1)) * cellsX +
                                                   std::min(e.x0, cellsX - 1)) * 2) * 3]];
        for (int i = 0; i < steps; ++i) {
          int ax = e.x0 + sx * i, az = e.z0 + sz * i;
          AddSkirt(tile.full, at(ax, az, t.Height(ax, az)), at(ax + sx, az + sz, t.Height(ax + sx, az + sz)), depth,
                   e.outward, col);
        }
        for (int i = 0; i < steps; i += 2) {
          int ax = e.x0 + sx * i, az = e.z0 + sz * i;
          int bx = std::min(ax + sx * 2, e.x1), bz = std::min(az + sz * 2, e.z1);
          AddSkirt(tile.coarse, at(ax, az, coarseHeight(ax, az)), at(bx, bz, coarseHeight(bx, bz)), depth, e.outward,
                   col);
        }
      }
      tiles.push_back(std::move(tile));
    }
  }
  return tiles;
}

}  // namespace content::track
