// What the generator makes from a track: route, walls, grid, terrain, meshes.
// The checks run on the small test track and on level00.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/track/RouteGen.h"
#include "content/track/TerrainGen.h"
#include "content/track/Track.h"
#include "TestTracks.h"

namespace content::track {
namespace {

using engine::Vector3;

// Builds two tracks and measures the generated data against geometry worked out again here from
// the centre line's samples. Each track is generated on first use and kept in a function-local
// static, so the tests of one process share it and must not depend on changing it. The EveryTrack
// tests run once per track and place points on the road with NearestSample, a plain search that
// also serves as the reference for the line's own faster search. The Generator tests generate
// afresh where they compare whole runs, to show what a repeated run, a skipped mesh or another
// seed may change.
const TrackData& Base() {
  static const TrackData data = [] {
    TrackResult r = GenerateTrack(testing::BaseTrack().dump(), "base.json");
    EXPECT_TRUE(r.ok()) << JoinMessages(r.errors);
    return *r.data;
  }();
  return data;
}

// Reads the real level from the source tree. The static keeps the result, so the file is loaded
// and generated once per process, however many tests ask for it.
const TrackData& Level00() {
  static const TrackData data = [] {
    TrackResult r = LoadTrack(std::string(SKIDPAN_SOURCE_DIR) + "/assets/levels/level00.json");
    EXPECT_TRUE(r.ok()) << JoinMessages(r.errors);
    return *r.data;
  }();
  return data;
}

// The parameter is a function and not the data itself: listing the tests then generates nothing,
// and a track is built only when a test first calls T().
class EveryTrack : public ::testing::TestWithParam<const TrackData& (*)()> {
 protected:
  const TrackData& T() { return GetParam()(); }
};

// Nearest sample (horizontal) and the signed offset to its right.
struct Nearest {
  size_t index = 0;
  float distance = 0;
  float offset = 0;
};
// Tries every sample and measures in x and z only, so height never decides which is nearest. The
// offset is the part of p - centre along the horizontal right vector, Up x forward: for a road
// heading along +z that is +x, so a point 3 m to the +x side gets offset 3, one on the other side
// -3. The distance also holds the part along the road, so it may be larger than the offset.
Nearest NearestSample(const CentreLine& line, Vector3 p) {
  Nearest n;
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0; i < line.Count(); ++i) {
    const RoadSample& s = line.Samples()[i];
    float dx = p.x - s.centre.x, dz = p.z - s.centre.z;
    // Strictly less keeps the first of equally near samples. The comparison with the line's own
    // search relies on that choice.
    if (dx * dx + dz * dz < best) {
      best = dx * dx + dz * dz;
      n.index = i;
    }
  }
  const RoadSample& s = line.Samples()[n.index];
  n.distance = std::sqrt(best);
  Vector3 flatRight = Vector3::Cross(Vector3::Up(), s.FlatForward()).Normalized();
  n.offset = Vector3::Dot(p - s.centre, flatRight);
  return n;
}

// The bucketed search finds what a search of every sample finds (the nearest,
// the lowest index among equals) for points on, inside and far outside the loop.
TEST_P(EveryTrack, NearestSampleIsTheOneASearchOfEverySampleFinds) {
  const CentreLine& line = *T().line;
  float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
  for (const RoadSample& s : line.Samples()) {
    minX = std::min(minX, s.centre.x);
    maxX = std::max(maxX, s.centre.x);
    minZ = std::min(minZ, s.centre.z);
    maxZ = std::max(maxZ, s.centre.z);
  }
  const float spanX = maxX - minX, spanZ = maxZ - minZ;
  int checked = 0;
  for (int iz = -20; iz <= 60; ++iz)
    for (int ix = -20; ix <= 60; ++ix) {
      // The steps are fortieths of the track's extent, from -20/40 to 60/40, so the grid reaches
      // half an extent beyond each side. For a track from 0 to 200 m that is -100 to 300 m in
      // steps of 5 m.
      const float x = minX + spanX * float(ix) / 40.0f, z = minZ + spanZ * float(iz) / 40.0f;
      float d = 0;
      const size_t got = line.Nearest(x, z, &d);
      const Nearest want = NearestSample(line, {x, 0, z});
      ASSERT_EQ(got, want.index) << "at " << x << ", " << z;
      // The line's search hands back the squared distance, hence the root before comparing.
      EXPECT_FLOAT_EQ(std::sqrt(d), want.distance) << "at " << x << ", " << z;
      ++checked;
    }
  EXPECT_EQ(checked, 81 * 81);
}

// Checks the order, the step along the route and the straight gap separately, since a chord across
// a bend is shorter than the road it cuts off. The index wraps, so the step from the last waypoint
// to the first is held to the same spacing as the others.
TEST_P(EveryTrack, WaypointsRunInOrderEvenlySpacedAndCloseTheLoop) {
  const auto& w = T().waypoints;
  ASSERT_GE(w.size(), 20u);
  float mean = T().Length() / static_cast<float>(w.size());
  for (size_t i = 0; i < w.size(); ++i) {
    const Waypoint& a = w[i];
    const Waypoint& b = w[(i + 1) % w.size()];
    if (i + 1 < w.size()) {
      EXPECT_GT(b.distance, a.distance) << "waypoint " << i;
    }
    // Along the route the step is exact; straight-line gaps are a little shorter on turns.
    float along = i + 1 < w.size() ? b.distance - a.distance : b.distance + T().Length() - a.distance;
    // The closing step adds the loop's length. On a 600 m loop with the last waypoint at 590 and
    // the first at 20 it is 20 + 600 - 590 = 30 m.
    EXPECT_NEAR(along, mean, 0.01f * mean) << "waypoint " << i;
    float gap = Vector3::Distance(a.position, b.position);
    // The looser 6 percent leaves room for the chord on turns: with a mean of 30 m the gap may be
    // 28.2 m.
    EXPECT_NEAR(gap, mean, 0.06f * mean) << "waypoint " << i;
    EXPECT_GT(a.radius, 3.0f);
    EXPECT_LT(a.radius, gap);  // a follower can only reach them one after another
  }
  EXPECT_GT(w.front().distance, 0);  // first waypoint ahead of the line and the grid
}

TEST_P(EveryTrack, CheckpointsSitOnWaypointsInRouteOrder) {
  const auto& cps = T().checkpoints;
  ASSERT_GE(cps.size(), 4u);
  for (size_t i = 0; i < cps.size(); ++i) {
    const TriggerBox& c = cps[i];
    // The range is asserted before the index is used to look up the waypoint below.
    ASSERT_GE(c.waypointIndex, 0);
    ASSERT_LT(c.waypointIndex, static_cast<int>(T().waypoints.size()));
    if (i > 0) {
      // Strictly greater, so two checkpoints can't share a waypoint.
      EXPECT_GT(c.waypointIndex, cps[i - 1].waypointIndex);
    }
    const Waypoint& w = T().waypoints[static_cast<size_t>(c.waypointIndex)];
    EXPECT_NEAR(Vector3::Distance(c.position, w.position), 0, 0.05f);
    RoadSample s = T().line->At(c.distance);
    // A 12 m road needs a box wider than 16 m, which leaves over 2 m beyond each edge when the box
    // is centred on the road.
    EXPECT_GT(c.size.x, s.width + 4) << "checkpoint " << i << " must span the road";
    // A dot product of 0.99 allows about 8 degrees between the box and the road's heading.
    EXPECT_GT(Vector3::Dot(c.rotation.Forward(), s.FlatForward()), 0.99f);
  }
  EXPECT_EQ(cps.front().waypointIndex, 0);
  // The finish is where route distance starts, so its own distance is 0.
  EXPECT_NEAR(T().finish.distance, 0, 1e-3f);
  EXPECT_GT(T().finish.size.x, T().line->At(0).width + 4);
}

// Looks at each wall twice: first at its face points and their normals, then at the triangles of
// its mesh. Both are compared with the direction to the nearest centre line sample, taken without
// height.
TEST_P(EveryTrack, WallsFaceTheRoad) {
  ASSERT_FALSE(T().walls.empty());
  const CentreLine& line = *T().line;
  for (const WallStrip& w : T().walls) {
    ASSERT_EQ(w.facePoints.size(), w.faceNormals.size());
    ASSERT_GE(w.facePoints.size(), 2u);
    for (size_t i = 0; i < w.facePoints.size(); ++i) {
      Nearest n = NearestSample(line, w.facePoints[i]);
      const RoadSample& s = line.Samples()[n.index];
      // On its side, beyond the road edge, its normal pointing back at the centre line.
      EXPECT_GT(n.distance, s.width * 0.5f);
      EXPECT_EQ(n.offset > 0, w.side == Side::Right);
      Vector3 toCentre = Vector3{s.centre.x - w.facePoints[i].x, 0, s.centre.z - w.facePoints[i].z}.Normalized();
      EXPECT_GT(Vector3::Dot(w.faceNormals[i], toCentre), 0.95f);
    }
    // Every steep face of the mesh near the road looks at it and passes the
    // kart's normal wall test (|dot(n, up)| < 0.5).
    size_t inner = 0;
    for (size_t t = 0; t < w.mesh.TriangleCount(); ++t) {
      Vector3 a = w.mesh.positions[w.mesh.indices[3 * t]];
      Vector3 b = w.mesh.positions[w.mesh.indices[3 * t + 1]];
      Vector3 c = w.mesh.positions[w.mesh.indices[3 * t + 2]];
      // The normal comes from the winding order, so a triangle wound the wrong way disagrees with
      // its stored normal below.
      Vector3 nrm = Vector3::Cross(b - a, c - a).Normalized();
      EXPECT_NEAR(Vector3::Distance(nrm, w.mesh.normals[w.mesh.indices[3 * t]]), 0, 0.01f);
      // Leaves out the flatter faces, such as a top, whose normal lies within 60 degrees of
      // vertical.
      if (std::abs(nrm.y) > 0.5f) continue;
      Vector3 mid = (a + b + c) / 3;
      Nearest n = NearestSample(line, mid);
      const RoadSample& s = line.Samples()[n.index];
      Vector3 toCentre = Vector3{s.centre.x - mid.x, 0, s.centre.z - mid.z}.Normalized();
      float facing = Vector3::Dot(nrm, toCentre);
      // Above 0.7 the face looks within about 45 degrees of the centre line. A face on the wall's
      // far side gives a negative value and isn't counted.
      if (facing > 0.7f) ++inner;
    }
    // Sections lie between neighbouring face points and each needs two triangles, so 5 points ask
    // for at least 2 * 4 = 8.
    EXPECT_GE(inner, 2 * (w.facePoints.size() - 1)) << "each section has an inner face looking at the road";
  }
}

TEST_P(EveryTrack, SpawnPointsSitOnTheRoadBehindTheLine) {
  const StartGrid& g = T().grid;
  const CentreLine& line = *T().line;
  const Pose* all[4] = {&g.player, &g.ai[0], &g.ai[1], &g.ai[2]};
  for (int k = 0; k < 4; ++k) {
    const Pose& p = *all[k];
    Nearest n = NearestSample(line, p.position);
    const RoadSample& s = line.Samples()[n.index];
    // The grid stands at the end of the loop, so the way left to the line is the length less the
    // distance. On a 600 m loop a spawn at 590 is 10 m behind, while one at 3, past the line,
    // would give 597 and fail the upper limit.
    float behind = line.Length() - s.distance;
    EXPECT_GT(behind, 4) << "spawn " << k;
    EXPECT_LT(behind, 40) << "spawn " << k;
    // Keeps the spawn more than 1 m inside the edge: under 5 m from the centre on a 12 m road.
    EXPECT_LT(std::abs(n.offset), s.width * 0.5f - 1) << "spawn " << k;
    // Takes the road height at the spawn's own offset, so a banked road doesn't upset the ride
    // height check.
    float roadY = s.Across(n.offset).y;
    EXPECT_NEAR(p.position.y - roadY, kRideHeight, 0.1f) << "spawn " << k;
    EXPECT_GT(Vector3::Dot(p.rotation.Forward(), s.FlatForward()), 0.98f) << "spawn " << k;
    // Comparing only with earlier slots checks each pair once.
    for (int m = 0; m < k; ++m) EXPECT_GT(Vector3::Distance(p.position, all[m]->position), 4) << k << " vs " << m;
  }
}

TEST_P(EveryTrack, GroundStaysUnderTheRoad) {
  const TerrainData& ter = T().terrain;
  for (const RoadSample& s : T().line->Samples()) {
    float h = s.width * 0.5f;
    // Goes from edge to edge in 1 m steps. The small slack keeps the last step from being lost to
    // rounding: a 12 m road gives 13 points, -6 to 6.
    for (float off = -h; off <= h + 1e-3f; off += 1.0f) {
      Vector3 p = s.Across(off);
      EXPECT_LT(ter.CellMaxAt(p.x, p.z), p.y - 0.05f) << "at distance " << s.distance << ", offset " << off;
    }
  }
}

TEST_P(EveryTrack, TerrainIsPaintedWithLayersThatSumToOne) {
  const TerrainData& ter = T().terrain;
  ASSERT_GE(ter.layers.size(), 2u);
  EXPECT_EQ(ter.resX, ter.resZ);  // the physics terrain is square
  ASSERT_EQ(ter.heights.size(), static_cast<size_t>(ter.resX * ter.resZ));
  // One weight per layer for each grid point.
  ASSERT_EQ(ter.weights.size(), ter.heights.size() * ter.layers.size());
  std::vector<int> dominant(ter.layers.size(), 0);
  for (int iz = 0; iz < ter.resZ; ++iz)
    for (int ix = 0; ix < ter.resX; ++ix) {
      float sum = 0;
      int best = 0;
      for (int k = 0; k < static_cast<int>(ter.layers.size()); ++k) {
        float w = ter.Weight(ix, iz, k);
        EXPECT_GE(w, 0);
        sum += w;
        // Strictly greater, so the lower layer number wins a tie.
        if (w > ter.Weight(ix, iz, best)) best = k;
      }
      EXPECT_NEAR(sum, 1, 1e-4f);
      dominant[static_cast<size_t>(best)]++;
    }
  for (size_t k = 0; k < 2; ++k) EXPECT_GT(dominant[k], 50) << "layer " << ter.layers[k] << " is barely painted";
  // The road side is layer 1, the open ground layer 0.
  const RoadSample& s = T().line->Samples()[0];
  // 3 m beyond the right edge, that is 9 m from the centre of a 12 m road.
  Vector3 beside = s.Across(s.width * 0.5f + 3);
  EXPECT_EQ(ter.DominantLayerAt(beside.x, beside.z), 1);
  Vector3 far = ter.origin + Vector3{5, 0, 5};
  EXPECT_NE(ter.DominantLayerAt(far.x, far.z), 1);
  // The grid covers the whole track.
  for (const RoadSample& r : T().line->Samples()) {
    EXPECT_GT(r.centre.x, ter.origin.x);
    EXPECT_GT(r.centre.z, ter.origin.z);
    EXPECT_LT(r.centre.x, ter.origin.x + ter.Size().x);
    EXPECT_LT(r.centre.z, ter.origin.z + ter.Size().z);
  }
}

// Sizes are compared before the indices, which must all point into the positions. An ASSERT here
// leaves only this helper, so the calling test still goes on to the next mesh.
void ExpectValidMesh(const MeshData& m, const char* what) {
  ASSERT_FALSE(m.Empty()) << what;
  ASSERT_EQ(m.positions.size(), m.normals.size()) << what;
  ASSERT_EQ(m.positions.size(), m.colors.size()) << what;
  ASSERT_EQ(m.indices.size() % 3, 0u) << what;
  for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size()) << what;
}
void ExpectValidCollider(const CollisionMesh& c, const char* what) {
  ASSERT_FALSE(c.indices.empty()) << what;
  ASSERT_EQ(c.indices.size() % 3, 0u) << what;
  for (size_t t = 0; t < c.indices.size(); t += 3) {
    ASSERT_LT(c.indices[t], c.vertices.size());
    ASSERT_LT(c.indices[t + 1], c.vertices.size());
    ASSERT_LT(c.indices[t + 2], c.vertices.size());
    Vector3 a = c.vertices[c.indices[t]], b = c.vertices[c.indices[t + 1]], d = c.vertices[c.indices[t + 2]];
    // The cross product's length is twice the triangle's area, so this refuses triangles with
    // repeated corners or corners in one line, which have no usable normal.
    EXPECT_GT(Vector3::Cross(b - a, d - a).Magnitude(), 1e-4f) << what << ": degenerate triangle " << t / 3;
  }
}

TEST_P(EveryTrack, MeshesAreWellFormedAndTheRoadFacesUp) {
  ExpectValidMesh(T().road, "road");
  ExpectValidCollider(T().roadCollider, "road collider");
  ExpectValidMesh(T().terrain.mesh, "terrain");
  ExpectValidMesh(T().verges, "verges");
  ExpectValidCollider(T().vergeCollider, "verge collider");
  for (const SideStrip& k : T().kerbs) {
    ExpectValidMesh(k.mesh, "kerb");
    ExpectValidCollider(k.collider, "kerb collider");
  }
  for (const WallStrip& w : T().walls) {
    ExpectValidMesh(w.mesh, "wall");
    ExpectValidCollider(w.collider, "wall collider");
  }
  // Road normals stay within about 45 degrees of vertical; the terrain may be steeper, up to about
  // 78.
  for (const Vector3& n : T().road.normals) EXPECT_GT(n.y, 0.7f);
  for (const Vector3& n : T().terrain.mesh.normals) EXPECT_GT(n.y, 0.2f);
  // Collider triangles of the road face up as the render mesh does.
  const CollisionMesh& c = T().roadCollider;
  for (size_t t = 0; t < c.indices.size(); t += 3) {
    Vector3 a = c.vertices[c.indices[t]], b = c.vertices[c.indices[t + 1]], d = c.vertices[c.indices[t + 2]];
    // Only the sign counts, so the cross product needs no normalizing.
    EXPECT_GT(Vector3::Cross(b - a, d - a).y, 0) << "road collider triangle " << t / 3;
  }
}

TEST_P(EveryTrack, PlacementsSitWhereTheyBelong) {
  const CentreLine& line = *T().line;
  ASSERT_FALSE(T().itemBoxes.empty());
  for (const Placement& p : T().itemBoxes) {
    Nearest n = NearestSample(line, p.position);
    EXPECT_LT(std::abs(n.offset), line.Samples()[n.index].width * 0.5f);
    EXPECT_GT(p.position.y, line.Samples()[n.index].centre.y + 0.5f);  // floats above the road
  }
  for (const Placement& p : T().boostPads) {
    Nearest n = NearestSample(line, p.position);
    // Adds half the pad's width, so the whole pad has to fit: one 4 m wide at offset 3 reaches 5
    // m, inside the 6 m half of a 12 m road.
    EXPECT_LT(std::abs(n.offset) + p.size.x * 0.5f, line.Samples()[n.index].width * 0.5f + 0.01f);
  }
  for (const Placement& p : T().decorations) {
    if (p.kind != "tree") continue;
    Nearest n = NearestSample(line, p.position);
    // Uses the distance to the centre line and not the offset: a 12 m road needs more than 11 m.
    EXPECT_GT(n.distance, line.Samples()[n.index].width * 0.5f + 5) << "a tree on the road";
    EXPECT_NEAR(p.position.y, T().terrain.HeightAt(p.position.x, p.position.z), 1e-3f);
  }
}

// Tests each collider vertex against a band from the road edge to the kerb width read from the
// track's own file, with 0.3 m of slack at both ends. A 12 m road with a 1 m kerb allows offsets
// of 5.7 to 7.3 m.
TEST_P(EveryTrack, KerbsRunBesideTheRoadEdge) {
  ASSERT_FALSE(T().kerbs.empty());
  const CentreLine& line = *T().line;
  for (const SideStrip& k : T().kerbs)
    for (const Vector3& v : k.collider.vertices) {
      Nearest n = NearestSample(line, v);
      const RoadSample& s = line.Samples()[n.index];
      EXPECT_GT(std::abs(n.offset), s.width * 0.5f - 0.3f);
      EXPECT_LT(std::abs(n.offset), s.width * 0.5f + T().source->road.kerbWidth + 0.3f);
      EXPECT_EQ(n.offset > 0, k.side == Side::Right);
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, EveryTrack, ::testing::Values(&Base, &Level00),
                         [](const ::testing::TestParamInfo<const TrackData& (*)()>& info) {
                           // The name follows the position in Values above, so the two must be
                           // kept in step. A further track needs a name of its own, because
                           // GoogleTest refuses duplicates.
                           return info.index == 0 ? std::string("TestOval") : std::string("Level00");
                         });

// Compares floats exactly, so all randomness has to come from the file's seed and be drawn in the
// same order on each run.
TEST(Generator, SameFileSameData) {
  TrackResult a = GenerateTrack(testing::BaseTrack().dump(), "a.json");
  TrackResult b = GenerateTrack(testing::BaseTrack().dump(), "a.json");
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(a.data->road.positions, b.data->road.positions);
  EXPECT_EQ(a.data->terrain.heights, b.data->terrain.heights);
  EXPECT_EQ(a.data->terrain.weights, b.data->terrain.weights);
  ASSERT_EQ(a.data->decorations.size(), b.data->decorations.size());
  for (size_t i = 0; i < a.data->decorations.size(); ++i)
    EXPECT_EQ(a.data->decorations[i].position, b.data->decorations[i].position);
}

// Both runs start from one parsed track. Leaving out the drawn meshes must not touch what driving
// depends on: heights, layer weights, the road and verge colliders and where the decorations
// stand.
TEST(Generator, WithoutDrawnMeshesTheTrackIsTheSame) {
  TrackFileResult file = ParseTrackFile(testing::BaseTrack().dump(), "a.json");
  ASSERT_TRUE(file.ok());
  TrackResult a = GenerateTrack(*file.track);
  TrackResult b = GenerateTrack(*file.track, /*terrainMesh=*/false);
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_FALSE(a.data->terrain.mesh.positions.empty());
  EXPECT_TRUE(b.data->terrain.mesh.positions.empty());
  EXPECT_FALSE(a.data->road.positions.empty());
  EXPECT_TRUE(b.data->road.positions.empty());
  EXPECT_TRUE(b.data->verges.positions.empty());
  EXPECT_EQ(a.data->terrain.heights, b.data->terrain.heights);
  EXPECT_EQ(a.data->terrain.weights, b.data->terrain.weights);
  EXPECT_EQ(a.data->roadCollider.vertices, b.data->roadCollider.vertices);
  EXPECT_EQ(a.data->roadCollider.indices, b.data->roadCollider.indices);
  EXPECT_EQ(a.data->vergeCollider.vertices, b.data->vergeCollider.vertices);
  EXPECT_EQ(a.data->vergeCollider.indices, b.data->vergeCollider.indices);
  ASSERT_EQ(a.data->decorations.size(), b.data->decorations.size());
  for (size_t i = 0; i < a.data->decorations.size(); ++i)
    EXPECT_EQ(a.data->decorations[i].position, b.data->decorations[i].position);
}

TEST(Generator, SeedChangesTheScenery) {
  nlohmann::json j = testing::BaseTrack();
  TrackResult a = GenerateTrack(j.dump(), "a.json");
  // The base track has seed 3, so this is a real change.
  j["seed"] = 4;
  TrackResult b = GenerateTrack(j.dump(), "b.json");
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_NE(a.data->terrain.heights, b.data->terrain.heights);
  EXPECT_EQ(a.data->road.positions, b.data->road.positions);  // the road itself stays
}

TEST(Generator, ScatterKeepsClearOfTheRoad) {
  const TrackData& t = Base();
  size_t trees = 0;
  for (const Placement& p : t.decorations) trees += p.kind == "tree" ? 1 : 0;
  // The base track asks for 20 trees in one scatter entry, so none may be dropped. Their distance
  // from the road is checked in PlacementsSitWhereTheyBelong.
  EXPECT_EQ(trees, 20u);
}

// The flags form a ring: the run starting at 6 goes on through 0 and 1, and so is listed by its
// start, after the run at 4. With every flag set there is one run, marked closed; with none set
// there is no run.
TEST(Generator, RunsOfFlagsWrapAroundTheLoop) {
  std::vector<bool> f = {true, true, false, false, true, false, true};
  std::vector<FlagRun> runs = FindRuns(f);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].first, 4u);
  EXPECT_EQ(runs[0].count, 1u);
  EXPECT_EQ(runs[1].first, 6u);
  EXPECT_EQ(runs[1].count, 3u);  // 6, 0, 1
  EXPECT_TRUE(FindRuns(std::vector<bool>(5, false)).empty());
  std::vector<FlagRun> all = FindRuns(std::vector<bool>(5, true));
  ASSERT_EQ(all.size(), 1u);
  EXPECT_TRUE(all[0].closed);
}

}  // namespace
}  // namespace content::track
