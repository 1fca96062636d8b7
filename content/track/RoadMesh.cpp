#include "content/track/RoadMesh.h"

#include <cmath>

namespace content::track {

using engine::Vector3;

namespace {
constexpr float kKerbRise = 0.07f;       // outer edge of a kerb above the road, metres
constexpr float kVergeDrop = 0.45f;      // how far a verge falls to the ground, metres
constexpr float kLineWidth = 0.35f;      // painted edge line, metres
constexpr int kLanesAcross = 8;          // road quads between the edge lines
constexpr float kWallGap = 0.8f;         // from the kerb's (or road's) outer edge to the wall, metres
constexpr float kWallThickness = 0.6f;
constexpr float kWallFooting = 1.0f;     // how deep a wall goes below the road edge, metres
// A wall's collider rises this high above the road edge however low the drawn
// wall is: a kart pressed against it at speed cannot ride up onto its top and
// out of the level, and no hop or bump lands on it.
constexpr float kWallBarrierHeight = 3.0f;
constexpr float kBandLength = 8;         // metres per shade band of the road

// Is sample index i inside the span [from, to] of distances (wrapping)?
bool InSpan(float d, float from, float to) {
  if (from <= to) return d >= from && d <= to;
  return d >= from || d <= to;
}

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A strip of cross sections; rows[i][j] is column j of section i (columns left
// to right, over the top for walls).
struct Ribbon {
  std::vector<std::vector<Vector3>> rows;
};

// Adds the ribbon's quads between rows to `mesh` and a welded copy to `col`;
// with a null `mesh`, the collider only (a run that draws nothing).
template <class ColourFn>
void EmitRibbon(const Ribbon& r, bool closed, ColourFn colour, MeshData* mesh, CollisionMesh& col) {
  const size_t nRows = r.rows.size();
  if (nRows < 2) return;
  const size_t nCols = r.rows[0].size();
  const uint32_t base = static_cast<uint32_t>(col.vertices.size());
  for (const auto& row : r.rows) col.vertices.insert(col.vertices.end(), row.begin(), row.end());
  const size_t quadsAlong = closed ? nRows : nRows - 1;
  for (size_t i = 0; i < quadsAlong; ++i) {
    size_t a = i, b = (i + 1) % nRows;
    for (size_t j = 0; j + 1 < nCols; ++j) {
      if (mesh) mesh->AddQuad(r.rows[a][j], r.rows[b][j], r.rows[b][j + 1], r.rows[a][j + 1], colour(i, j));
      uint32_t ia = base + static_cast<uint32_t>(a * nCols + j), ib = base + static_cast<uint32_t>(b * nCols + j);
      col.indices.insert(col.indices.end(), {ia, ib, ib + 1, ia, ib + 1, ia + 1});
    }
  }
}
}  // namespace

std::vector<FlagRun> FindRuns(const std::vector<bool>& flags) {
  std::vector<FlagRun> runs;
  const size_t n = flags.size();
  size_t set = 0;
  for (bool f : flags) set += f ? 1 : 0;
  if (set == 0) return runs;
  if (set == n) {
    runs.push_back({0, n, true});
    return runs;
  }
  // Start scanning just after an unset sample so no run is split by the wrap.
  size_t start = 0;
  while (flags[start]) ++start;
  for (size_t k = 1; k <= n; ++k) {
    size_t i = (start + k) % n;
    if (flags[i] && !flags[(i + n - 1) % n]) runs.push_back({i, 0, false});
    if (flags[i]) runs.back().count++;
  }
  return runs;
}

SideFlags MarkSides(const TrackFile& track, const CentreLine& line) {
  const size_t n = line.Count();
  SideFlags f;
  f.kerbLeft.assign(n, false);
  f.kerbRight.assign(n, false);
  f.wallLeft.assign(n, false);
  f.wallRight.assign(n, false);
  f.wallHeightLeft.assign(n, 0);
  f.wallHeightRight.assign(n, 0);
  for (const Span& s : track.kerbs) {
    float from = line.DistanceOf(s.from), to = line.DistanceOf(s.to);
    for (size_t i = 0; i < n; ++i) {
      if (!InSpan(line.Samples()[i].distance, from, to)) continue;
      if (s.side != Side::Right) f.kerbLeft[i] = true;
      if (s.side != Side::Left) f.kerbRight[i] = true;
    }
  }
  for (const Span& s : track.walls) {
    float from = line.DistanceOf(s.from), to = line.DistanceOf(s.to);
    for (size_t i = 0; i < n; ++i) {
      if (!InSpan(line.Samples()[i].distance, from, to)) continue;
      if (s.side != Side::Right) {
        f.wallLeft[i] = true;
        f.wallHeightLeft[i] = s.height;
      }
      if (s.side != Side::Left) {
        f.wallRight[i] = true;
        f.wallHeightRight[i] = s.height;
      }
    }
  }
  // A lone cross section cannot carry a strip; drop it so road and verge stay joined.
  for (std::vector<bool>* v : {&f.kerbLeft, &f.kerbRight, &f.wallLeft, &f.wallRight})
    for (size_t i = 0; i < n; ++i)
      if ((*v)[i] && !(*v)[(i + n - 1) % n] && !(*v)[(i + 1) % n]) (*v)[i] = false;
  return f;
}

float KerbOuterOffset(const TrackFile& track, const RoadSample& s, bool kerb) {
  return s.width * 0.5f + (kerb ? track.road.kerbWidth : 0.0f);
}

float WallOffset(const TrackFile& track, const RoadSample& s, bool kerb) {
  return KerbOuterOffset(track, s, kerb) + kWallGap;
}

void BuildRoad(const TrackFile& track, const CentreLine& line, const SideFlags& flags, MeshData& mesh,
               CollisionMesh& col, MeshData& vergeMesh, CollisionMesh& vergeCol, bool drawn) {
  const auto& samples = line.Samples();
  const size_t n = samples.size();
  const RoadDef& rs = track.road;
  const float verge = rs.vergeWidth;

  // Road surface: edge line, lanes, edge line. Columns: 0 = left edge ... last = right edge.
  Ribbon road;
  road.rows.reserve(n);
  for (const RoadSample& s : samples) {
    float h = s.width * 0.5f;
    std::vector<Vector3> row;
    row.push_back(s.Across(-h));
    float inner = h - kLineWidth;
    for (int k = 0; k <= kLanesAcross; ++k)
      row.push_back(s.Across(-inner + 2 * inner * static_cast<float>(k) / kLanesAcross));
    row.push_back(s.Across(h));
    road.rows.push_back(std::move(row));
  }
  const size_t lastCol = static_cast<size_t>(kLanesAcross) + 1;  // quad index of the right edge line
  // Kickers are striped so a driver sees the jump coming.
  auto onKicker = [&](float d) {
    for (const Jump& j : track.jumps) {
      float toLip = line.DistanceOf(j.at) - d;
      if (toLip < -line.Length() * 0.5f) toLip += line.Length();
      if (toLip >= 0 && toLip < j.rampLength) return true;
    }
    return false;
  };
  auto roadColour = [&](size_t i, size_t j) -> Color {
    if (j == 0 || j == lastCol) return rs.lineColor;
    if (onKicker(samples[i].distance)) return ((i + j / 2) % 2 == 0) ? rs.jumpColor : Color{0.12f, 0.12f, 0.14f, 1};
    // Checkers across the start/finish line (the rows just before and after distance 0).
    if (i == 0 || i == n - 1) return ((i + j) % 2 == 0) ? Color{0.08f, 0.08f, 0.08f, 1} : Color{0.96f, 0.96f, 0.96f, 1};
    int band = static_cast<int>(samples[i].distance / kBandLength);
    return band % 2 == 0 ? rs.color : rs.colorAlt;
  };
  EmitRibbon(road, true, roadColour, drawn ? &mesh : nullptr, col);

  // Verges: from the kerb's outer edge (or the road edge) down to the ground.
  // Where a kerb starts or ends, a triangle fills the corner between road edge and verge.
  const SurfaceDef* vergeSurface = track.FindSurface("verge");
  Color vergeColour = vergeSurface ? vergeSurface->color : Color{0.55f, 0.5f, 0.38f, 1};
  for (int sideSign : {-1, 1}) {
    const std::vector<bool>& kerb = sideSign < 0 ? flags.kerbLeft : flags.kerbRight;
    Ribbon v;
    std::vector<Vector3> edges;
    for (size_t i = 0; i < n; ++i) {
      const RoadSample& s = samples[i];
      float inner = KerbOuterOffset(track, s, kerb[i]);
      Vector3 in = s.Across(inner * static_cast<float>(sideSign)) + s.up * (kerb[i] ? kKerbRise : 0.0f);
      Vector3 out = s.Across((inner + verge) * static_cast<float>(sideSign)) + Vector3{0, -kVergeDrop, 0};
      if (sideSign < 0) v.rows.push_back({out, in});
      else v.rows.push_back({in, out});
      edges.push_back(s.Across(s.width * 0.5f * static_cast<float>(sideSign)));
    }
    EmitRibbon(v, true, [&](size_t i, size_t) { return Shade(vergeColour, (i / 4) % 2 ? 0.95f : 1.0f); },
               drawn ? &vergeMesh : nullptr, vergeCol);
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + 1) % n;
      if (kerb[i] == kerb[j]) continue;
      const Vector3& inI = v.rows[i][sideSign < 0 ? 1 : 0];
      const Vector3& inJ = v.rows[j][sideSign < 0 ? 1 : 0];
      // Triangle between both road edges and the verge's inner corner that is off the edge.
      Vector3 a = edges[i], b = edges[j], c = kerb[j] ? inJ : inI;
      // Keep the winding facing up.
      Vector3 nrm = Vector3::Cross(b - a, c - a);
      if (nrm.y < 0) std::swap(b, c);
      if (drawn) mesh.AddTriangle(a, b, c, rs.color);
      uint32_t base = static_cast<uint32_t>(col.vertices.size());
      col.vertices.insert(col.vertices.end(), {a, b, c});
      col.indices.insert(col.indices.end(), {base, base + 1, base + 2});
    }
  }
}

std::vector<SideStrip> BuildKerbs(const TrackFile& track, const CentreLine& line, const SideFlags& flags) {
  std::vector<SideStrip> out;
  const auto& samples = line.Samples();
  const size_t n = samples.size();
  for (int sideSign : {-1, 1}) {
    const std::vector<bool>& kerb = sideSign < 0 ? flags.kerbLeft : flags.kerbRight;
    for (const FlagRun& run : FindRuns(kerb)) {
      if (run.count < 2) continue;
      SideStrip strip;
      strip.side = sideSign < 0 ? Side::Left : Side::Right;
      strip.closed = run.closed;
      strip.from = samples[run.first].distance;
      strip.to = samples[(run.first + run.count - 1) % n].distance;
      Ribbon r;
      for (size_t k = 0; k < run.count; ++k) {
        const RoadSample& s = samples[(run.first + k) % n];
        float h = s.width * 0.5f;
        Vector3 in = s.Across(h * static_cast<float>(sideSign));
        Vector3 out = s.Across((h + track.road.kerbWidth) * static_cast<float>(sideSign)) + s.up * kKerbRise;
        if (sideSign < 0) r.rows.push_back({out, in});
        else r.rows.push_back({in, out});
      }
      const RoadDef& rs = track.road;
      EmitRibbon(r, run.closed,
                 [&](size_t i, size_t) { return i % 2 == 0 ? rs.kerbColor : rs.kerbColorAlt; }, &strip.mesh,
                 strip.collider);
      out.push_back(std::move(strip));
    }
  }
  return out;
}

std::vector<WallStrip> BuildWalls(const TrackFile& track, const CentreLine& line, const SideFlags& flags) {
  std::vector<WallStrip> out;
  const auto& samples = line.Samples();
  const size_t n = samples.size();
  for (int sideSign : {-1, 1}) {
    const std::vector<bool>& wall = sideSign < 0 ? flags.wallLeft : flags.wallRight;
    const std::vector<bool>& kerb = sideSign < 0 ? flags.kerbLeft : flags.kerbRight;
    const std::vector<float>& height = sideSign < 0 ? flags.wallHeightLeft : flags.wallHeightRight;
    for (const FlagRun& run : FindRuns(wall)) {
      if (run.count < 2) continue;  // a single cross section makes no wall
      WallStrip strip;
      strip.side = sideSign < 0 ? Side::Left : Side::Right;
      strip.closed = run.closed;
      strip.from = samples[run.first].distance;
      strip.to = samples[(run.first + run.count - 1) % n].distance;
      strip.height = height[run.first];
      // One offset for the whole strip (clear of any kerb along it), so the face
      // runs smoothly where kerbs start and end.
      bool kerbAlong = false;
      for (size_t k = 0; k < run.count; ++k) kerbAlong = kerbAlong || kerb[(run.first + k) % n];
      Ribbon r;
      for (size_t k = 0; k < run.count; ++k) {
        size_t i = (run.first + k) % n;
        const RoadSample& s = samples[i];
        Vector3 flatRight = Vector3::Cross(Vector3::Up(), s.FlatForward()).Normalized();
        Vector3 edge = s.Across(s.width * 0.5f * static_cast<float>(sideSign));
        float off = WallOffset(track, s, kerbAlong);
        Vector3 innerFoot = s.centre + flatRight * (off * static_cast<float>(sideSign));
        innerFoot.y = edge.y;
        Vector3 outerFoot = innerFoot + flatRight * (kWallThickness * static_cast<float>(sideSign));
        Vector3 up{0, height[i], 0}, down{0, -kWallFooting, 0};
        // Over the top from left to right.
        if (sideSign > 0) r.rows.push_back({innerFoot + down, innerFoot + up, outerFoot + up, outerFoot + down});
        else r.rows.push_back({outerFoot + down, outerFoot + up, innerFoot + up, innerFoot + down});
        strip.facePoints.push_back(innerFoot);
        strip.faceNormals.push_back(flatRight * static_cast<float>(-sideSign));
      }
      const RoadDef& rs = track.road;
      EmitRibbon(r, run.closed,
                 [&](size_t i, size_t) { return (i / 2) % 2 == 0 ? rs.wallColor : rs.wallColorAlt; }, &strip.mesh,
                 strip.collider);
      // The collider's top (the two middle columns of each row) up to the barrier height.
      for (size_t v = 0; v < strip.collider.vertices.size(); ++v) {
        if (v % 4 != 1 && v % 4 != 2) continue;
        const size_t row = v / 4;
        const size_t i = (run.first + row) % n;
        strip.collider.vertices[v].y += std::max(0.0f, kWallBarrierHeight - height[i]);
      }
      if (!run.closed) {
        // End caps so the wall is solid from every side.
        const auto& f = r.rows.front();
        const auto& l = r.rows.back();
        strip.mesh.AddQuad(f[0], f[1], f[2], f[3], rs.wallColorAlt);
        strip.mesh.AddQuad(l[3], l[2], l[1], l[0], rs.wallColorAlt);
        uint32_t nCols = 4;
        uint32_t first = 0, last = static_cast<uint32_t>((r.rows.size() - 1) * nCols);
        strip.collider.indices.insert(strip.collider.indices.end(),
                                      {first, first + 1, first + 2, first, first + 2, first + 3});
        strip.collider.indices.insert(strip.collider.indices.end(),
                                      {last + 3, last + 2, last + 1, last + 3, last + 1, last});
      }
      out.push_back(std::move(strip));
    }
  }
  return out;
}

}  // namespace content::track
