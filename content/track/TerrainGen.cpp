/*
 * Builds the square height grid around the track, paints its layer weights and, when asked, makes
 * a flat-shaded mesh from both; the lookups at the end read the finished grid. Heights come first,
 * in parallel rows, along with marks for vertices near the road. A single-threaded pass then
 * lowers the marked ones, painting turns the road-side values into weights, and the mesh comes
 * last because it reads the final heights and weights. Noise depends only on seed and coordinates,
 * so sharing rows between threads does not change the result.
 */
#include "content/track/TerrainGen.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "engine/core/Cores.h"

namespace content::track {

using engine::Vector3;

namespace {
// Eases from 0 to 1 with no slope at either end, so blends join without a crease; input outside
// 0..1 is clamped. 0.25 gives about 0.16, and 0.5 gives 0.5.
float Smooth(float t) {
  t = engine::math::Clamp01(t);
  return t * t * (3 - 2 * t);
}

// Unsigned arithmetic wraps by definition, so negative coordinates are fine and the result is the
// same on every platform. The shifts bring high bits down, which matters because the callers keep
// only the low ones.
uint32_t Hash(uint32_t seed, int x, int z) {
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(z) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// The low 16 bits, 0 to 65535, mapped onto -1..1.
float Lattice(uint32_t seed, int x, int z) { return static_cast<float>(Hash(seed, x, z) & 0xffff) / 32767.5f - 1.0f; }

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

constexpr float kVergeFootprintExtra = 0.8f + 0.6f + 0.6f;  // wall gap + thickness + a little more
}  // namespace

float ValueNoise(uint32_t seed, float x, float z) {
  // Floor rather than a plain cast, which would round towards zero: -0.3 belongs to cell -1 with
  // fraction 0.7. Blending between four corners keeps the result within their range, and the eased
  // fractions keep it smooth across cell borders.
  int x0 = static_cast<int>(std::floor(x)), z0 = static_cast<int>(std::floor(z));
  float fx = Smooth(x - static_cast<float>(x0)), fz = Smooth(z - static_cast<float>(z0));
  float a = Lattice(seed, x0, z0), b = Lattice(seed, x0 + 1, z0);
  float c = Lattice(seed, x0, z0 + 1), d = Lattice(seed, x0 + 1, z0 + 1);
  float ab = a + (b - a) * fx, cd = c + (d - c) * fx;
  return ab + (cd - ab) * fz;
}

namespace {

// Runs fn(rowBegin, rowEnd) over all rows, a few rows at a time, on up to
// eight threads at once (one per usable core), the calling thread among them;
// each takes the next rows as it finishes, so rows far from the road (their
// nearest cross section is slower to find) do not hold one band up. Each grid
// vertex is worked out from the inputs alone, so the threads write what one
// pass would.
template <class Fn>
void ForRowBands(int rows, const Fn& fn) {
  // With one usable core or fewer than 64 rows, everything runs on the calling thread.
  const int threads = std::clamp(engine::UsableCores(), 1, 8);
  if (threads == 1 || rows < 64) {
    fn(0, rows);
    return;
  }
  constexpr int kRowsAtATime = 8;
  const int chunks = (rows + kRowsAtATime - 1) / kRowsAtATime;
  // Each fetch_add hands a chunk to exactly one thread. Relaxed order is enough, since the counter
  // guards no other data and the joins below make the written rows visible to the caller. `fn`
  // must therefore write only to its own rows. With 100 rows there are 13 chunks, the last
  // covering rows 96 to 99.
  std::atomic<int> next{0};
  auto work = [&] {
    for (int c; (c = next.fetch_add(1, std::memory_order_relaxed)) < chunks;)
      fn(c * kRowsAtATime, std::min(rows, (c + 1) * kRowsAtATime));
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& th : helpers) th.join();
}

}  // namespace

TerrainData BuildTerrain(const TrackFile& track, const CentreLine& line, const SideFlags& flags, bool mesh) {
  const TerrainDef& ts = track.terrain;
  const auto& samples = line.Samples();
  const size_t n = samples.size();

  float minX = std::numeric_limits<float>::max(), minZ = minX, maxX = -minX, maxZ = -minX;
  for (const RoadSample& s : samples) {
    minX = std::min(minX, s.centre.x);
    maxX = std::max(maxX, s.centre.x);
    minZ = std::min(minZ, s.centre.z);
    maxZ = std::max(maxZ, s.centre.z);
  }
  // A square grid (the physics terrain is square), centred on the track.
  float half = std::max(maxX - minX, maxZ - minZ) * 0.5f + ts.margin;
  float cx = (minX + maxX) * 0.5f, cz = (minZ + maxZ) * 0.5f;
  // Rounds up to whole cells, then widens `half` to match. A half of 211 m with 3 m cells gives
  // 142 vertices a side and a new half of 211.5 m, so the margin grows a little rather than
  // shrinking.
  int res = static_cast<int>(std::ceil(2 * half / ts.cellSize)) + 1;
  half = static_cast<float>(res - 1) * ts.cellSize * 0.5f;
  minX = cx - half;
  maxX = cx + half;
  minZ = cz - half;
  maxZ = cz + half;

  TerrainData t;
  t.cellSize = ts.cellSize;
  t.origin = {minX, 0, minZ};
  t.resX = res;
  t.resZ = res;
  t.layers = ts.layers;
  const size_t layerCount = t.layers.size();
  const size_t count = static_cast<size_t>(t.resX) * static_cast<size_t>(t.resZ);
  t.heights.assign(count, 0);
  t.weights.assign(count * layerCount, 0);

  // Per-sample constants.
  std::vector<Vector3> flatRight(n);
  std::vector<float> slope(n), footprintL(n), footprintR(n);
  for (size_t i = 0; i < n; ++i) {
    const RoadSample& s = samples[i];
    flatRight[i] = Vector3::Cross(Vector3::Up(), s.FlatForward()).Normalized();
    // Banking as rise per horizontal metre to the right; a cross section whose right vector is
    // almost vertical counts as level, to avoid dividing by nearly zero.
    float horiz = std::sqrt(s.right.x * s.right.x + s.right.z * s.right.z);
    slope[i] = horiz > 1e-4f ? s.right.y / horiz : 0;
    // How far the flattened ground reaches on each side: out to the verge's edge, and 2 m more
    // where a wall stands.
    footprintL[i] = KerbOuterOffset(track, s, flags.kerbLeft[i]) + track.road.vergeWidth +
                    (flags.wallLeft[i] ? kVergeFootprintExtra : 0.0f);
    footprintR[i] = KerbOuterOffset(track, s, flags.kerbRight[i]) + track.road.vergeWidth +
                    (flags.wallRight[i] ? kVergeFootprintExtra : 0.0f);
  }

  const float rimBand = ts.margin * 0.8f;
  std::vector<float> roadSide(count, 0);  // 1 near the road, easing to 0
  // Bytes, not vector<bool>: that packs neighbouring flags into shared words, which threads
  // working on adjacent rows could not write independently.
  std::vector<uint8_t> underRoad(count, 0);
  ForRowBands(t.resZ, [&](int rowBegin, int rowEnd) {
    for (int iz = rowBegin; iz < rowEnd; ++iz) {
      for (int ix = 0; ix < t.resX; ++ix) {
        const size_t v = static_cast<size_t>(iz) * static_cast<size_t>(t.resX) + static_cast<size_t>(ix);
        Vector3 p{minX + static_cast<float>(ix) * ts.cellSize, 0,
                  minZ + static_cast<float>(iz) * ts.cellSize};
        // Nearest cross section (horizontal).
        float bestD = 0;
        size_t best = line.Nearest(p.x, p.z, &bestD);
        const RoadSample& s = samples[best];
        Vector3 rel{p.x - s.centre.x, 0, p.z - s.centre.z};
        float off = Vector3::Dot(rel, flatRight[best]);
        // Nearest hands back the squared distance.
        float dist = std::sqrt(bestD);
        float half = s.width * 0.5f;
        // Past the road's edge the ground keeps the edge's height instead of following the bank
        // outwards. With a slope of 0.1 and a half width of 5, a point 12 m out is 0.5 m above the
        // centre height, not 1.2 m.
        float clamped = engine::math::Clamp(off, -half, half);
        float roadY = s.centre.y + clamped * slope[best];
        float target = roadY - kGroundSink;
        float footprint = off < 0 ? footprintL[best] : footprintR[best];

        // Broad hills plus finer detail at 2.7 times the frequency, with a different seed so the
        // two patterns do not line up. The shares add up to 1, so hillHeight is the largest swing
        // either way from baseHeight.
        float nat = ts.baseHeight +
                    ts.hillHeight * (0.7f * ValueNoise(track.seed, p.x / ts.hillSize, p.z / ts.hillSize) +
                                     0.3f * ValueNoise(track.seed + 17, p.x * 2.7f / ts.hillSize,
                                                       p.z * 2.7f / ts.hillSize));
        float edgeDist = std::min({p.x - minX, maxX - p.x, p.z - minZ, maxZ - p.z});
        // The full rim height applies at the map's edge and fades to nothing 0.8 margins inside
        // it, before the centre line's bounds begin.
        nat += ts.rimHeight * Smooth(1 - edgeDist / rimBand);

        // Flat through footprint and shoulder, then eased into the natural ground. With a
        // footprint of 10, a shoulder of 2 and a blend of 20, a vertex 22 m out is halfway between
        // the two heights.
        float r = dist - footprint - ts.shoulder;
        float h = r <= 0 ? target : target + (nat - target) * Smooth(r / ts.blend);
        t.heights[v] = h;
        // A cell's diagonal is about 1.41 cells, so a reach of 1.5 also marks the far corners of
        // cells that the footprint only just touches.
        underRoad[v] = dist <= footprint + ts.cellSize * 1.5f ? 1 : 0;
        // Full strength out to the footprint's edge, half 3 m beyond it and none from 6 m.
        roadSide[v] = 1 - Smooth((dist - footprint) / 6.0f);
      }
    }
  });

  // Under the road, take the lowest height around each vertex, so no triangle
  // of the ground pokes through the road where the road bends downwards.
  std::vector<float> raw = t.heights;
  for (int iz = 0; iz < t.resZ; ++iz) {
    for (int ix = 0; ix < t.resX; ++ix) {
      const size_t v = static_cast<size_t>(iz) * static_cast<size_t>(t.resX) + static_cast<size_t>(ix);
      if (!underRoad[v]) continue;
      float lo = raw[v];
      for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
          int x = ix + dx, z = iz + dz;
          if (x < 0 || z < 0 || x >= t.resX || z >= t.resZ) continue;
          lo = std::min(lo,
                        raw[static_cast<size_t>(z) * static_cast<size_t>(t.resX) + static_cast<size_t>(x)]);
        }
      t.heights[v] = lo;
    }
  }

  // Paint: layer 1 beside the road, layers 2+ in noise patches, layer 0 the rest.
  ForRowBands(t.resZ, [&](int rowBegin, int rowEnd) {
    for (int iz = rowBegin; iz < rowEnd; ++iz) {
      for (int ix = 0; ix < t.resX; ++ix) {
        const size_t v = static_cast<size_t>(iz) * static_cast<size_t>(t.resX) + static_cast<size_t>(ix);
        float x = minX + static_cast<float>(ix) * ts.cellSize,
              z = minZ + static_cast<float>(iz) * ts.cellSize;
        float* w = &t.weights[v * layerCount];
        // Needs at least two layers, as this one is written unconditionally. Each layer takes its
        // share of what is left, so the weights sum to 1: a road side of 0.4 leaves 0.6, a
        // half-strength patch takes 0.3 and layer 0 gets the last 0.3.
        w[1] = roadSide[v];
        float rest = 1 - w[1];
        for (size_t k = 2; k < layerCount; ++k) {
          float patch = ValueNoise(track.seed + 101 * static_cast<uint32_t>(k), x / 35.0f, z / 35.0f);
          // Noise up to 0.35 gives no patch, 0.45 half and 0.55 or more the whole remainder, so
          // earlier layers win where patches overlap.
          float pw = Smooth((patch - 0.35f) / 0.2f) * rest;
          w[k] = pw;
          rest -= pw;
        }
        w[0] = rest;
      }
    }
  });

  // Flat-shaded mesh, coloured by the weights with a little per-face variation.
  if (!mesh) return t;
  std::vector<Color> layerColour(layerCount);
  for (size_t k = 0; k < layerCount; ++k) {
    const SurfaceDef* s = track.FindSurface(t.layers[k]);
    // A layer that names no known surface is still drawn, in a plain green.
    layerColour[k] = s ? s->color : Color{0.4f, 0.6f, 0.3f, 1};
  }
  auto vertex = [&](int ix, int iz) {
    return Vector3{minX + static_cast<float>(ix) * ts.cellSize, t.Height(ix, iz),
                   minZ + static_cast<float>(iz) * ts.cellSize};
  };
  auto colourAt = [&](int ix, int iz, int salt) {
    Color c{0, 0, 0, 1};
    for (size_t k = 0; k < layerCount; ++k) {
      float wk = t.Weight(ix, iz, static_cast<int>(k));
      c.r += layerColour[k].r * wk;
      c.g += layerColour[k].g * wk;
      c.b += layerColour[k].b * wk;
    }
    // Scales the colour by 0.94 to 1, so faces only get darker. The salt gives the two triangles
    // of a cell different hash inputs and so separate shades.
    float jitter = 0.94f + 0.06f * static_cast<float>(Hash(track.seed, ix * 2 + salt, iz) & 0xff) / 255.0f;
    return Mix(Color{0, 0, 0, 1}, c, jitter);
  };
  t.mesh.positions.reserve(static_cast<size_t>(t.resX - 1) * static_cast<size_t>(t.resZ - 1) * 6);
  for (int iz = 0; iz + 1 < t.resZ; ++iz) {
    for (int ix = 0; ix + 1 < t.resX; ++ix) {
      Vector3 a = vertex(ix, iz), b = vertex(ix, iz + 1), c = vertex(ix + 1, iz + 1), d = vertex(ix + 1, iz);
      // Both triangles share the diagonal from a to c and run the same way round, with (b - a) x
      // (c - a) pointing up; swapping two corners would turn a face over.
      t.mesh.AddTriangle(a, b, c, colourAt(ix, iz, 0));
      t.mesh.AddTriangle(a, c, d, colourAt(ix, iz, 1));
    }
  }
  return t;
}

float TerrainData::HeightAt(float x, float z) const {
  float fx = engine::math::Clamp((x - origin.x) / cellSize, 0, static_cast<float>(resX - 1));
  float fz = engine::math::Clamp((z - origin.z) / cellSize, 0, static_cast<float>(resZ - 1));
  // On the far edge the last cell is used with a fraction of 1: with 141 vertices, 140 becomes
  // cell 139. The grid needs at least two vertices a side. Within a cell this can differ slightly
  // from the mesh, which is made of flat triangles.
  int ix = std::min(static_cast<int>(fx), resX - 2), iz = std::min(static_cast<int>(fz), resZ - 2);
  float tx = fx - static_cast<float>(ix), tz = fz - static_cast<float>(iz);
  float a = Height(ix, iz), b = Height(ix + 1, iz), c = Height(ix, iz + 1), d = Height(ix + 1, iz + 1);
  float ab = a + (b - a) * tx, cd = c + (d - c) * tx;
  return ab + (cd - ab) * tz;
}

float TerrainData::MinHeight() const {
  return heights.empty() ? 0 : *std::min_element(heights.begin(), heights.end());
}
float TerrainData::MaxHeight() const {
  return heights.empty() ? 0 : *std::max_element(heights.begin(), heights.end());
}

float TerrainData::CellMaxAt(float x, float z) const {
  float fx = engine::math::Clamp((x - origin.x) / cellSize, 0, static_cast<float>(resX - 1));
  float fz = engine::math::Clamp((z - origin.z) / cellSize, 0, static_cast<float>(resZ - 1));
  // Must pick the same cell as HeightAt, or the result would no longer bound the height found
  // there.
  int ix = std::min(static_cast<int>(fx), resX - 2), iz = std::min(static_cast<int>(fz), resZ - 2);
  return std::max({Height(ix, iz), Height(ix + 1, iz), Height(ix, iz + 1), Height(ix + 1, iz + 1)});
}

int TerrainData::DominantLayerAt(float x, float z) const {
  int ix = static_cast<int>(
      std::lround(engine::math::Clamp((x - origin.x) / cellSize, 0, static_cast<float>(resX - 1))));
  int iz = static_cast<int>(
      std::lround(engine::math::Clamp((z - origin.z) / cellSize, 0, static_cast<float>(resZ - 1))));
  int best = 0;
  // The strict comparison gives ties to the lower layer index.
  for (int k = 1; k < static_cast<int>(layers.size()); ++k)
    if (Weight(ix, iz, k) > Weight(ix, iz, best)) best = k;
  return best;
}

}  // namespace content::track
