#pragma once
// The wall time of each frame of a windowed run, and its summary for reports:
// median, 99th percentile, worst and how many frames took longer than 50 ms.
#include <cstddef>
#include <vector>

namespace engine {

struct FrameTimeSummary {
  size_t frames = 0;
  double medianMs = 0;
  double p99Ms = 0;    // 99 % of frames took this long or less
  double worstMs = 0;
  size_t over50Ms = 0;  // frames longer than 50 ms (a visible stutter)
};

class FrameTimes {
 public:
  FrameTimes() { ms_.reserve(1 << 16); }
  void Add(double milliseconds) { ms_.push_back(float(milliseconds)); }
  size_t Count() const { return ms_.size(); }
  // Nearest-rank percentiles over every frame added; all zero when there is none.
  FrameTimeSummary Summarize() const;

 private:
  std::vector<float> ms_;
};

}  // namespace engine
