/*
 * Turns the sampled centre line into what stands along it: waypoints, trigger boxes, start slots,
 * pickups, hazards and props. Each builder asks the line for a cross section at some distance and
 * sets its result out from there. Checkpoints index into the waypoint list, so the waypoints come
 * first. Placements need finished terrain heights for anything off the road, and the side flags to
 * keep scattered props clear of kerbs and walls.
 */
#include "content/track/RouteGen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Random.h"

namespace content::track {

using engine::Quaternion;
using engine::Vector3;

namespace {
Quaternion YawAlong(const RoadSample& s) { return Quaternion::LookRotation(s.FlatForward(), Vector3::Up()); }
Quaternion RoadFrame(const RoadSample& s) { return Quaternion::LookRotation(s.forward, s.up); }

// Across the road plus kerbs, verges and a margin, so nothing slips past a trigger.
float TriggerWidth(const TrackFile& track, const RoadSample& s) {
  // A 10 m road with 1 m kerbs and 2 m verges gives 10 + 2 * 3 + 4 = 20 m, so 2 m of margin on
  // each side.
  return s.width + 2 * (track.road.kerbWidth + track.road.vergeWidth) + 4;
}

// Only yaw is taken from the road, so the box stands upright on slopes. It is 6 m high and centred
// 2.5 m above a position that is itself 0.5 m up, so on a level road it reaches from the surface
// to 6 m.
TriggerBox Box(const TrackFile& track, const RoadSample& s, float depth) {
  TriggerBox b;
  b.position = s.centre + s.up * kRideHeight;
  b.rotation = YawAlong(s);
  b.size = {TriggerWidth(track, s), 6, depth};
  b.center = {0, 2.5f, 0};
  b.distance = s.distance;
  return b;
}
}  // namespace

// The count is rounded first and the step worked out again from it, so the spacing comes out even
// all round the loop. For 1000 m at a spacing of 30 that is 33 waypoints 30.3 m apart, the first
// at about 15.2 m.
std::vector<Waypoint> BuildWaypoints(const TrackFile& track, const CentreLine& line) {
  int count = std::max(4, static_cast<int>(std::lround(line.Length() / track.route.waypointSpacing)));
  float step = line.Length() / static_cast<float>(count);
  std::vector<Waypoint> out;
  out.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    // Half a step past the line, so the first waypoint is ahead of the grid.
    RoadSample s = line.At(step * (static_cast<float>(k) + 0.5f));
    Waypoint w;
    w.position = s.centre + s.up * kRideHeight;
    w.radius = track.route.waypointRadius > 0 ? track.route.waypointRadius : s.width * 0.5f;
    w.distance = s.distance;
    out.push_back(w);
  }
  return out;
}

std::vector<TriggerBox> BuildCheckpoints(const TrackFile& track, const CentreLine& line,
                                         const std::vector<Waypoint>& waypoints) {
  const size_t nw = waypoints.size();
  size_t count = std::max<size_t>(2, static_cast<size_t>(std::lround(line.Length() / track.route.checkpointSpacing)));
  // With no more checkpoints than waypoints, each one below lands on a different waypoint; 10
  // waypoints and 3 checkpoints give indices 0, 3 and 6. An empty waypoint list gives no
  // checkpoints.
  count = std::min(count, nw);
  std::vector<TriggerBox> out;
  for (size_t k = 0; k < count; ++k) {
    size_t wi = (k * nw) / count;
    TriggerBox b = Box(track, line.At(waypoints[wi].distance), 3);
    b.waypointIndex = static_cast<int>(wi);
    out.push_back(b);
  }
  return out;
}

TriggerBox BuildFinish(const TrackFile& track, const CentreLine& line) { return Box(track, line.At(0), 2); }

StartGrid BuildStartGrid(const TrackFile& track, const CentreLine& line) {
  const StartDef& st = track.start;
  StartGrid g;
  for (int k = 0; k < 4; ++k) {
    // Slots lie behind the line, hence the negative distance: a first row of 5 and a gap of 6 give
    // -5, -11, -17 and -23. Even slots go left of the centre, odd ones right.
    RoadSample s = line.At(-(st.firstRow + st.slotGap * static_cast<float>(k)));
    float offset = (k % 2 == 0 ? -0.5f : 0.5f) * st.columnSpacing;
    g.slots[k].position = s.Across(offset) + s.up * kRideHeight;
    g.slots[k].rotation = YawAlong(s);
  }
  // The player's slot must be 0 to 3: it indexes the four slots, and leaving out exactly one fills
  // the three AI places, which keep grid order.
  g.player = g.slots[st.playerSlot];
  int ai = 0;
  for (int k = 0; k < 4; ++k)
    if (k != st.playerSlot) g.ai[ai++] = g.slots[k];
  return g;
}

void BuildPlacements(const TrackFile& track, const CentreLine& line, const SideFlags& flags,
                     const TerrainData& terrain, TrackData& out) {
  // The file's `at` is a position along the control points, so DistanceOf turns it into metres
  // first. The full road frame tilts the item with slope and banking, unlike props, which only get
  // yaw.
  auto onRoad = [&](float at, float offset, const char* kind, Vector3 size) {
    RoadSample s = line.At(line.DistanceOf(at));
    Placement p;
    p.kind = kind;
    p.position = s.Across(offset);
    p.rotation = RoadFrame(s);
    p.size = size;
    p.distance = s.distance;
    p.offset = offset;
    return p;
  };
  for (const ItemBoxRow& row : track.itemBoxes)
    for (float off : row.offsets) {
      Placement p = onRoad(row.at, off, "itemBox", {1.6f, 1.6f, 1.6f});
      p.position += Vector3{0, 1.2f, 0};  // floats above the road
      p.item = row.item;
      p.ammo = row.ammo;
      p.cooldown = row.cooldown;
      out.itemBoxes.push_back(p);
    }
  for (const BoostPadDef& b : track.boostPads) {
    Placement p = onRoad(b.at, b.offset, "boostPad", {b.width, 0.4f, b.length});
    p.amount = b.amount;
    p.force = b.force;
    p.continuous = b.continuous;
    out.boostPads.push_back(p);
  }
  for (const HazardDef& h : track.hazards) {
    Placement p = onRoad(h.at, h.offset, h.kind.c_str(), {2 * h.radius, 0.6f, 2 * h.radius});
    p.spinCount = h.spinCount;
    out.hazards.push_back(p);
  }

  // Props stand on the ground off the road, on the road surface on it.
  auto ground = [&](const RoadSample& s, float offset) {
    // The offset is laid out horizontally, so banking does not shorten it; only the height then
    // depends on being on or off the road.
    Vector3 flatRight = Vector3::Cross(Vector3::Up(), s.FlatForward()).Normalized();
    Vector3 p = s.centre + flatRight * offset;
    float roadHalf = s.width * 0.5f;
    p.y = std::abs(offset) <= roadHalf ? s.Across(offset).y : terrain.HeightAt(p.x, p.z);
    return p;
  };
  auto prop = [&](const PropDef& spec) {
    RoadSample s = line.At(line.DistanceOf(spec.at));
    Placement p;
    p.kind = spec.kind;
    p.position = ground(s, spec.offset);
    p.rotation = YawAlong(s);
    p.size = {spec.size, spec.size, spec.size};
    p.distance = s.distance;
    p.offset = spec.offset;
    return p;
  };
  for (const PropDef& o : track.obstacles) out.obstacles.push_back(prop(o));
  for (const PropDef& d : track.decorations) out.decorations.push_back(prop(d));

  // Scatter: random spots beside the road that stay clear of every part of it.
  engine::Random rng(track.seed * 7919u + 13u);
  const auto& samples = line.Samples();
  // Clearance from every part of the road within 60 m (further parts cannot be closer).
  auto clearance = [&](Vector3 p) {
    float best = 60;
    line.ForEachNear(p.x, p.z, 60, [&](size_t i) {
      float dx = p.x - samples[i].centre.x, dz = p.z - samples[i].centre.z;
      // Kerbs on either side count for both, and the wall offset is used even without a wall. With
      // a reach of 9, a spot 12 m from a centre has 3 m of clearance, enough for a prop of size 3
      // but not 3.1.
      float reach = WallOffset(track, samples[i], flags.kerbLeft[i] || flags.kerbRight[i]) +
                    track.road.vergeWidth + 1.5f;
      best = std::min(best, std::sqrt(dx * dx + dz * dz) - reach);
    });
    return best;
  };
  Vector3 lo = terrain.origin + Vector3{4, 0, 4};
  Vector3 hi = terrain.origin + terrain.Size() - Vector3{4, 0, 4};
  for (const ScatterDef& sc : track.scatter) {
    int placed = 0;
    // Twenty tries for each wanted prop, so a crowded map ends up with fewer than `count` rather
    // than looping on.
    for (int attempt = 0; attempt < sc.count * 20 && placed < sc.count; ++attempt) {
      float d = rng.Range(0.0f, line.Length());
      float side = rng.Value() < 0.5f ? -1.0f : 1.0f;
      float off = side * rng.Range(sc.minOffset, sc.maxOffset);
      float size = rng.Range(sc.minSize, sc.maxSize);
      float yaw = rng.Range(0.0f, 360.0f);
      RoadSample s = line.At(d);
      Vector3 p = ground(s, off);
      if (p.x < lo.x || p.z < lo.z || p.x > hi.x || p.z > hi.z) continue;
      if (clearance(p) < size) continue;
      Placement pl;
      pl.kind = sc.kind;
      pl.position = p;
      pl.rotation = Quaternion::Euler(0, yaw, 0);
      pl.size = {size, size, size};
      pl.distance = s.distance;
      pl.offset = off;
      out.decorations.push_back(pl);
      ++placed;
    }
  }
}

}  // namespace content::track
