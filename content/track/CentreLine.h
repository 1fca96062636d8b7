#pragma once
// The road's centre line: a closed centripetal Catmull-Rom spline through the
// control points, resampled at even arc-length steps starting at the
// start/finish line (distance 0), with width, banking and jump profiles applied.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/track/TrackFile.h"
#include "engine/core/Math.h"

namespace content::track {

// One cross section of the road.
struct RoadSample {
  engine::Vector3 centre;   // road surface at the centre line
  engine::Vector3 forward;  // unit, along the road (follows slopes)
  engine::Vector3 right;    // unit, across the road (follows banking)
  engine::Vector3 up;       // unit, road surface normal
  float width = 14;         // metres
  float bank = 0;           // degrees, positive lowers the right edge
  float distance = 0;       // metres from the start line along the centre line
  float position = 0;       // track position (point index + fraction)

  // The road surface at `offset` metres right of the centre.
  engine::Vector3 Across(float offset) const { return centre + right * offset; }
  // Unit forward projected on the ground plane.
  engine::Vector3 FlatForward() const;
};

// Where a point is relative to the road.
struct RoadLocation {
  float distance = 0;  // metres from the start line along the centre line, 0..Length
  float offset = 0;    // metres right of the centre line (horizontal)
  float halfWidth = 0; // half the road width there, metres
  float height = 0;    // metres above the road surface at that spot
  bool OnRoad(float margin = 0) const { return offset <= halfWidth + margin && offset >= -halfWidth - margin; }
};

class CentreLine {
 public:
  // At most this many cross sections; a longer loop is cut down to it (the
  // generator reports such a loop as an error).
  static constexpr int kMaxSamples = 20000;

  // Builds the line; the track must have passed ParseTrackFile.
  explicit CentreLine(const TrackFile& track);

  const std::vector<RoadSample>& Samples() const { return samples_; }
  size_t Count() const { return samples_.size(); }
  float Length() const { return length_; }
  float Spacing() const { return spacing_; }

  // Distance from the start line (0..Length) of a track position.
  float DistanceOf(float trackPosition) const;
  // The cross section at any distance (wraps around the loop), interpolated.
  RoadSample At(float distance) const;
  // Index of the sample nearest to `distance`.
  size_t IndexAt(float distance) const;
  // Wraps a distance into 0..Length.
  float Wrap(float distance) const;

  // The nearest stretch of road to a point.
  RoadLocation Locate(engine::Vector3 p) const;
  // Index of the cross section nearest to (x, z) horizontally, and its squared distance.
  size_t Nearest(float x, float z, float* sqrDistance = nullptr) const;
  // Calls fn(index) for every cross section within `radius` of (x, z) horizontally (and a few beyond).
  template <class Fn>
  void ForEachNear(float x, float z, float radius, Fn&& fn) const {
    int x0 = Cell(x - radius - minX_), x1 = Cell(x + radius - minX_);
    int z0 = Cell(z - radius - minZ_), z1 = Cell(z + radius - minZ_);
    for (int cz = std::max(z0, 0); cz <= std::min(z1, cellsZ_ - 1); ++cz)
      for (int cx = std::max(x0, 0); cx <= std::min(x1, cellsX_ - 1); ++cx)
        for (uint32_t i : buckets_[static_cast<size_t>(cz * cellsX_ + cx)]) fn(static_cast<size_t>(i));
  }

  // Horizontal radius of the turn at a sample (large on straights), metres.
  float TurnRadius(size_t i) const;

 private:
  engine::Vector3 SplinePoint(int segment, float t) const;
  float PointWidth(int segment, float t) const;
  float PointBank(int segment, float t) const;
  float JumpOffset(float distance) const;
  void BuildBuckets();
  int Cell(float v) const { return static_cast<int>(std::floor(v / kCell)); }

  // Cross sections bucketed on a horizontal grid for nearest-point questions.
  static constexpr float kCell = 16;
  float minX_ = 0, minZ_ = 0;
  int cellsX_ = 0, cellsZ_ = 0;
  std::vector<std::vector<uint32_t>> buckets_;
  // Per cell: how many rings around it hold no cross section at all (its
  // distance, in cells, to the nearest bucket with one); Nearest starts there.
  std::vector<int> emptyRings_;

  const TrackFile* track_;
  std::vector<engine::Vector3> control_;
  // Dense arc-length table over track positions.
  std::vector<float> denseU_;
  std::vector<float> denseS_;
  float startS_ = 0;
  float length_ = 0;
  float spacing_ = 2;
  std::vector<RoadSample> samples_;
};

}  // namespace content::track
