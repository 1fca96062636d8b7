/*
 * Turns a track's control points into a closed road centre line with evenly spaced samples, and
 * answers where a point lies on it. The constructor's order matters: a dense table first relates
 * spline position u to arc length, then the start line's arc is found, then samples are placed
 * from it, then their frames are taken from the finished centres, and the grid of buckets comes
 * last. Queries work in distance from the start line, wrapped to one lap. Locate finds the nearest
 * sample through the buckets and refines it with At. Width, bank and jumps are read through a
 * pointer to the track, which must be alive at that time.
 */
#include "content/track/CentreLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace content::track {

using engine::Vector3;

namespace {
constexpr int kDenseStepsPerSegment = 64;

// Has zero slope at 0 and 1, so width and bank pass through control points without a kink. At t =
// 0.25 it gives 0.156.
float Smooth(float t) { return t * t * (3 - 2 * t); }
}  // namespace

// Dropping y before normalising gives a unit heading in plan, so slopes don't shorten sideways or
// along-road measurements.
Vector3 RoadSample::FlatForward() const {
  Vector3 f{forward.x, 0, forward.z};
  return f.Normalized();
}

CentreLine::CentreLine(const TrackFile& track) : track_(&track) {
  const int n = static_cast<int>(track.points.size());
  for (const ControlPoint& cp : track.points) control_.push_back({cp.x, cp.y, cp.z});

  // Arc-length table.
  denseU_.reserve(static_cast<size_t>(n * kDenseStepsPerSegment + 1));
  denseS_.reserve(denseU_.capacity());
  float s = 0;
  // Position u is the segment index plus t, so 2.5 is halfway along the third segment. The table
  // runs from u = 0 to u = n, and both ends are the same point on the loop.
  Vector3 prev = SplinePoint(0, 0);
  denseU_.push_back(0);
  denseS_.push_back(0);
  for (int seg = 0; seg < n; ++seg) {
    for (int k = 1; k <= kDenseStepsPerSegment; ++k) {
      float t = static_cast<float>(k) / kDenseStepsPerSegment;
      Vector3 p = SplinePoint(seg, t);
      // Arc length is the sum of short chords, 64 per segment, measured in 3D before any jump is
      // added.
      s += Vector3::Distance(p, prev);
      prev = p;
      denseU_.push_back(static_cast<float>(seg) + t);
      denseS_.push_back(s);
    }
  }
  length_ = s;

  // Arc length of the start line.
  auto arcOf = [&](float u) {
    // DistanceOf does the same lookup but subtracts startS_, which is what is being found here.
    // Capping hi at the last entry makes u = n interpolate to the full length instead of reading
    // past the table.
    auto it = std::upper_bound(denseU_.begin(), denseU_.end(), u);
    size_t hi = std::min<size_t>(static_cast<size_t>(it - denseU_.begin()), denseU_.size() - 1);
    size_t lo = hi == 0 ? 0 : hi - 1;
    float du = denseU_[hi] - denseU_[lo];
    float f = du > 0 ? (u - denseU_[lo]) / du : 0;
    return denseS_[lo] + (denseS_[hi] - denseS_[lo]) * f;
  };
  startS_ = arcOf(track.start.at);

  // Rounds to a whole number of samples and then adjusts the spacing, so the last gap matches the
  // others. A 1000 m lap with 3 m asked for gives 333 samples 3.003 m apart. At least 16 are made,
  // however short the lap.
  int count = static_cast<int>(std::clamp(std::lround(length_ / track.road.sampleSpacing), 16L,
                                          static_cast<long>(kMaxSamples)));
  spacing_ = length_ / static_cast<float>(count);
  samples_.resize(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    // Sample 0 sits on the start line, and arcs beyond the end of the table wrap to its beginning.
    // With a start at 900 m on a 1000 m lap, a sample 120 m on reads the table at 20 m.
    float arc = std::fmod(startS_ + spacing_ * static_cast<float>(k), length_);
    auto it = std::upper_bound(denseS_.begin(), denseS_.end(), arc);
    size_t hi = std::min<size_t>(static_cast<size_t>(it - denseS_.begin()), denseS_.size() - 1);
    size_t lo = hi == 0 ? 0 : hi - 1;
    float ds = denseS_[hi] - denseS_[lo];
    float f = ds > 0 ? (arc - denseS_[lo]) / ds : 0;
    float u = denseU_[lo] + (denseU_[hi] - denseU_[lo]) * f;
    // If rounding brings u up to n, this stays on the last segment with t = 1.
    int seg = std::min(static_cast<int>(std::floor(u)), n - 1);
    float t = u - static_cast<float>(seg);
    RoadSample& rs = samples_[static_cast<size_t>(k)];
    rs.centre = SplinePoint(seg, t);
    rs.width = PointWidth(seg, t);
    rs.bank = PointBank(seg, t);
    rs.distance = spacing_ * static_cast<float>(k);
    rs.position = u;
    // Needs rs.distance, length_ and startS_ to be set already. Only the height changes, so
    // distances remain those of the road without jumps.
    rs.centre.y += JumpOffset(rs.distance);
  }

  // Frames from the finished centres.
  for (int k = 0; k < count; ++k) {
    // This is a second pass because each direction comes from both neighbours, whose heights must
    // already include the jumps. The indices wrap, so the first and last samples are treated like
    // the rest.
    RoadSample& rs = samples_[static_cast<size_t>(k)];
    const Vector3& a = samples_[static_cast<size_t>((k + count - 1) % count)].centre;
    const Vector3& b = samples_[static_cast<size_t>((k + 1) % count)].centre;
    rs.forward = (b - a).Normalized();
    Vector3 flatRight = Vector3::Cross(Vector3::Up(), rs.FlatForward()).Normalized();
    float bankRad = rs.bank * engine::kDeg2Rad;
    // A positive bank lowers the right-hand side: 10 degrees gives right a y of about -0.17.
    Vector3 right = flatRight * std::cos(bankRad) - Vector3::Up() * std::sin(bankRad);
    // On a banked slope this right isn't exactly perpendicular to forward. Taking up first and
    // then right again from cross products makes all three axes perpendicular.
    rs.up = Vector3::Cross(rs.forward, right).Normalized();
    rs.right = Vector3::Cross(rs.up, rs.forward).Normalized();
  }
  BuildBuckets();
}

// Files each sample index under the grid cell of its centre in plan, then works out how far each
// cell is from a filled one. Nearest uses that to skip empty rings. It reads samples_[0], so there
// must be samples.
void CentreLine::BuildBuckets() {
  float maxX = samples_[0].centre.x, maxZ = samples_[0].centre.z;
  minX_ = maxX;
  minZ_ = maxZ;
  for (const RoadSample& s : samples_) {
    minX_ = std::min(minX_, s.centre.x);
    minZ_ = std::min(minZ_, s.centre.z);
    maxX = std::max(maxX, s.centre.x);
    maxZ = std::max(maxZ, s.centre.z);
  }
  // The extra one gives the samples on the far edge a cell of their own.
  cellsX_ = Cell(maxX - minX_) + 1;
  cellsZ_ = Cell(maxZ - minZ_) + 1;
  buckets_.assign(static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsZ_), {});
  for (size_t i = 0; i < samples_.size(); ++i) {
    int cx = Cell(samples_[i].centre.x - minX_), cz = Cell(samples_[i].centre.z - minZ_);
    buckets_[static_cast<size_t>(cz * cellsX_ + cx)].push_back(static_cast<uint32_t>(i));
  }
  // Chessboard distance to the nearest filled bucket, in two sweeps.
  const int far = cellsX_ + cellsZ_;
  // The starting value is larger than any chessboard distance in the grid, so the first real
  // distance replaces it.
  emptyRings_.assign(buckets_.size(), far);
  auto at = [this](int x, int z) -> int& { return emptyRings_[static_cast<size_t>(z * cellsX_ + x)]; };
  // This sweep takes distances from the left and from the three cells in the row before, which are
  // already done. The second runs backwards over the other four neighbours. With only (0, 0)
  // filled, (1, 0) gets 1 and (2, 1) gets 2.
  for (int z = 0; z < cellsZ_; ++z)
    for (int x = 0; x < cellsX_; ++x) {
      int& d = at(x, z);
      if (!buckets_[static_cast<size_t>(z * cellsX_ + x)].empty()) d = 0;
      if (x > 0) d = std::min(d, at(x - 1, z) + 1);
      if (z > 0)
        for (int dx = -1; dx <= 1; ++dx)
          if (x + dx >= 0 && x + dx < cellsX_) d = std::min(d, at(x + dx, z - 1) + 1);
    }
  for (int z = cellsZ_ - 1; z >= 0; --z)
    for (int x = cellsX_ - 1; x >= 0; --x) {
      int& d = at(x, z);
      if (x + 1 < cellsX_) d = std::min(d, at(x + 1, z) + 1);
      if (z + 1 < cellsZ_)
        for (int dx = -1; dx <= 1; ++dx)
          if (x + dx >= 0 && x + dx < cellsX_) d = std::min(d, at(x + dx, z + 1) + 1);
    }
}

// Returns the index of the sample nearest in plan; height plays no part. The squared distance is
// written only if the caller passes a pointer.
size_t CentreLine::Nearest(float x, float z, float* sqrDistance) const {
  // Rings of buckets around the point's cell (clamped onto the grid), until
  // the best found is closer than anything the next ring could hold.
  int cx = std::clamp(Cell(x - minX_), 0, cellsX_ - 1), cz = std::clamp(Cell(z - minZ_), 0, cellsZ_ - 1);
  // For a point off the grid, the search starts from the closest edge cell, and the gap to the
  // grid is kept so the stopping test can count it.
  float gx = std::clamp(x, minX_, minX_ + static_cast<float>(cellsX_) * kCell);
  float gz = std::clamp(z, minZ_, minZ_ + static_cast<float>(cellsZ_) * kCell);
  float outside = std::sqrt((x - gx) * (x - gx) + (z - gz) * (z - gz));  // distance to the grid
  size_t best = 0;
  float bestD = std::numeric_limits<float>::max();
  const int maxRing = std::max(cellsX_, cellsZ_);
  // One cell's samples; the best is the nearest, the lowest index among equals,
  // whatever order the cells are visited in.
  auto visit = [&](int bx, int bz) {
    if (bx < 0 || bz < 0 || bx >= cellsX_ || bz >= cellsZ_) return;
    const std::vector<uint32_t>& bucket = buckets_[static_cast<size_t>(bz * cellsX_ + bx)];
    if (bucket.empty()) return;
    // A cell whose box (widened a centimetre against rounding) is farther than
    // the best so far holds nothing nearer.
    const float x0 = minX_ + static_cast<float>(bx) * kCell - 0.01f, z0 = minZ_ + static_cast<float>(bz) * kCell - 0.01f;
    // Each term is zero when the point lies within the cell's span on that axis.
    const float ox = std::max({x0 - x, x - (x0 + kCell + 0.02f), 0.0f});
    const float oz = std::max({z0 - z, z - (z0 + kCell + 0.02f), 0.0f});
    // A cell at exactly the best distance is still searched, since a tie can go to a lower index.
    if (ox * ox + oz * oz > bestD) return;
    for (uint32_t i : bucket) {
      float ex = x - samples_[i].centre.x, ez = z - samples_[i].centre.z;
      float d = ex * ex + ez * ez;
      if (d < bestD || (d == bestD && i < best)) {
        bestD = d;
        best = i;
      }
    }
  };
  // Rings nearer than the nearest filled bucket hold nothing to visit (and no
  // stop is possible before something is found).
  const int firstRing = emptyRings_.empty() ? 0 : emptyRings_[static_cast<size_t>(cz * cellsX_ + cx)];
  for (int ring = firstRing; ring <= maxRing; ++ring) {
    // The ring's edge only: its top and bottom rows, then the columns between.
    // Rows and columns off the grid are skipped whole.
    if (ring == 0) {
      visit(cx, cz);
    } else {
      const int x0 = std::max(cx - ring, 0), x1 = std::min(cx + ring, cellsX_ - 1);
      // The columns leave out the corner rows, so no cell is visited twice: ring 1 is 3 + 3 cells
      // in rows and 1 + 1 in columns.
      const int z0 = std::max(cz - ring + 1, 0), z1 = std::min(cz + ring - 1, cellsZ_ - 1);
      if (cz - ring >= 0)
        for (int bx = x0; bx <= x1; ++bx) visit(bx, cz - ring);
      if (cz + ring < cellsZ_)
        for (int bx = x0; bx <= x1; ++bx) visit(bx, cz + ring);
      if (cx - ring >= 0)
        for (int bz = z0; bz <= z1; ++bz) visit(cx - ring, bz);
      if (cx + ring < cellsX_)
        for (int bz = z0; bz <= z1; ++bz) visit(cx + ring, bz);
    }
    // Anything in ring + 1 is at least ring * kCell away from the point's cell.
    // (The point's projection onto the grid is its nearest grid point, so the
    // distances add at a right angle.)
    float inner = static_cast<float>(ring) * kCell;
    if (bestD < std::numeric_limits<float>::max() && outside * outside + inner * inner >= bestD) break;
  }
  if (sqrDistance) *sqrDistance = bestD;
  return best;
}

// Evaluates a Catmull-Rom segment from control point segment (t = 0) to the next (t = 1), using
// one more point on either side for the tangents. Indices wrap both ways, so with 5 points -1
// means 4 and the curve closes.
Vector3 CentreLine::SplinePoint(int segment, float t) const {
  const int n = static_cast<int>(control_.size());
  auto at = [&](int i) { return control_[static_cast<size_t>(((i % n) + n) % n)]; };
  Vector3 p0 = at(segment - 1), p1 = at(segment), p2 = at(segment + 1), p3 = at(segment + 2);
  // Centripetal parameterisation: no cusps or loops within a segment.
  auto knot = [](Vector3 a, Vector3 b) { return std::max(std::sqrt(Vector3::Distance(a, b)), 1e-3f); };
  float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
  float tt = t1 + (t2 - t1) * t;
  // Three rounds of linear blending: four points give three, then two, then the result. Here tt is
  // t mapped onto the middle knot interval, t1 to t2.
  Vector3 a1 = p0 * ((t1 - tt) / (t1 - t0)) + p1 * ((tt - t0) / (t1 - t0));
  Vector3 a2 = p1 * ((t2 - tt) / (t2 - t1)) + p2 * ((tt - t1) / (t2 - t1));
  Vector3 a3 = p2 * ((t3 - tt) / (t3 - t2)) + p3 * ((tt - t2) / (t3 - t2));
  Vector3 b1 = a1 * ((t2 - tt) / (t2 - t0)) + a2 * ((tt - t0) / (t2 - t0));
  Vector3 b2 = a2 * ((t3 - tt) / (t3 - t1)) + a3 * ((tt - t1) / (t3 - t1));
  return b1 * ((t2 - tt) / (t2 - t1)) + b2 * ((tt - t1) / (t2 - t1));
}

// The modulo lets the last segment blend back to the first point. From 8 m to 12 m at t = 0.25 the
// width is 8.625 m.
float CentreLine::PointWidth(int segment, float t) const {
  const auto& p = track_->points;
  float a = p[static_cast<size_t>(segment) % p.size()].width;
  float b = p[static_cast<size_t>(segment + 1) % p.size()].width;
  return a + (b - a) * Smooth(t);
}

float CentreLine::PointBank(int segment, float t) const {
  const auto& p = track_->points;
  float a = p[static_cast<size_t>(segment) % p.size()].bank;
  float b = p[static_cast<size_t>(segment + 1) % p.size()].bank;
  return a + (b - a) * Smooth(t);
}

// Height that the jumps add at a distance from the start line. Where jumps overlap, the highest
// counts rather than the sum. For a 1 m jump with a 10 m ramp and a 4 m drop, it is 0.25 m at 5 m
// before the lip and 0.75 m at 1 m after.
float CentreLine::JumpOffset(float distance) const {
  float best = 0;
  for (const Jump& j : track_->jumps) {
    float lip = DistanceOf(j.at);
    // Signed distance from the lip, folded into -L/2..L/2 so a lip near the start line works.
    float d = distance - lip;
    // On a 1000 m lap with the lip at 990, distance 5 gives -985, which folds to 15 m past the
    // lip.
    if (d > length_ * 0.5f) d -= length_;
    if (d < -length_ * 0.5f) d += length_;
    float h = 0;
    if (d <= 0 && d > -j.rampLength) {
      float t = 1 + d / j.rampLength;  // 0 at the foot, 1 at the lip
      h = j.height * t * t;            // a kicker: steepest at the lip
    } else if (d > 0 && d < j.dropLength) {
      h = j.height * (1 - d / j.dropLength);
    }
    best = std::max(best, h);
  }
  return best;
}

// fmod keeps the sign of d, so negative values need a lap added: -10 on a 1000 m lap becomes 990.
float CentreLine::Wrap(float d) const {
  float w = std::fmod(d, length_);
  if (w < 0) w += length_;
  return w;
}

float CentreLine::DistanceOf(float u) const {
  auto it = std::upper_bound(denseU_.begin(), denseU_.end(), u);
  size_t hi = std::min<size_t>(static_cast<size_t>(it - denseU_.begin()), denseU_.size() - 1);
  size_t lo = hi == 0 ? 0 : hi - 1;
  float du = denseU_[hi] - denseU_[lo];
  float f = du > 0 ? (u - denseU_[lo]) / du : 0;
  // Moves the zero from control point 0 to the start line. With the start at arc 900 of 1000, a
  // point at arc 100 is 200 m into the lap.
  return Wrap(denseS_[lo] + (denseS_[hi] - denseS_[lo]) * f - startS_);
}

size_t CentreLine::IndexAt(float distance) const {
  // Rounding to the nearest sample can give the sample count itself just before the line; the
  // modulo turns that into sample 0.
  size_t i = static_cast<size_t>(std::lround(Wrap(distance) / spacing_));
  return i % samples_.size();
}

// Blends the samples on either side of the distance, joining the last to the first. The position
// field isn't blended and stays that of the sample behind.
RoadSample CentreLine::At(float distance) const {
  float d = Wrap(distance);
  float fi = d / spacing_;
  size_t i = static_cast<size_t>(std::floor(fi)) % samples_.size();
  size_t j = (i + 1) % samples_.size();
  float f = fi - std::floor(fi);
  const RoadSample& a = samples_[i];
  const RoadSample& b = samples_[j];
  RoadSample r = a;
  r.centre = Vector3::LerpUnclamped(a.centre, b.centre, f);
  // A blend of two unit vectors is shorter than 1, so each direction is normalised again. The
  // right axis is rebuilt from the other two to stay perpendicular to both.
  r.forward = Vector3::LerpUnclamped(a.forward, b.forward, f).Normalized();
  r.up = Vector3::LerpUnclamped(a.up, b.up, f).Normalized();
  r.right = Vector3::Cross(r.up, r.forward).Normalized();
  r.width = a.width + (b.width - a.width) * f;
  r.bank = a.bank + (b.bank - a.bank) * f;
  r.distance = d;
  return r;
}

// Works in plan until the last step. The nearest sample gives a rough distance, the projection
// onto its heading shifts that by at most one spacing, and the offset is then measured at the
// refined section.
RoadLocation CentreLine::Locate(Vector3 p) const {
  const RoadSample& s = samples_[Nearest(p.x, p.z)];
  Vector3 rel{p.x - s.centre.x, 0, p.z - s.centre.z};
  Vector3 flatForward = s.FlatForward();
  RoadLocation loc;
  // Refine along the road between the neighbouring sections.
  loc.distance = Wrap(s.distance + engine::math::Clamp(Vector3::Dot(rel, flatForward), -spacing_, spacing_));
  RoadSample at = At(loc.distance);
  Vector3 rel2{p.x - at.centre.x, 0, p.z - at.centre.z};
  // Positive offsets are to the right of the direction of travel.
  loc.offset = Vector3::Dot(rel2, Vector3::Cross(Vector3::Up(), at.FlatForward()).Normalized());
  loc.halfWidth = at.width * 0.5f;
  // Beyond the road's edge, height is measured from the level of the edge, not from the cross
  // slope carried on outwards.
  float clamped = engine::math::Clamp(loc.offset, -loc.halfWidth, loc.halfWidth);
  loc.height = p.y - at.Across(clamped).y;
  return loc;
}

float CentreLine::TurnRadius(size_t i) const {
  const size_t n = samples_.size();
  const RoadSample& a = samples_[(i + n - 2) % n];
  const RoadSample& b = samples_[(i + 2) % n];
  // Headings two samples behind and two ahead are 4 spacings apart, and radius is arc over angle:
  // 12 m of road turning 0.12 rad gives 100 m. Nearly straight road returns a million, which
  // avoids dividing by zero. The sign of the turn isn't given.
  float angle = Vector3::Angle(a.FlatForward(), b.FlatForward()) * engine::kDeg2Rad;
  if (angle < 1e-4f) return 1e6f;
  return 4 * spacing_ / angle;
}

}  // namespace content::track
