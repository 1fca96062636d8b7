/*
 * Summarizes the recorded frame times from a sorted copy, leaving the recording in its order.
 */
#include "engine/app/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace engine {

FrameTimeSummary FrameTimes::Summarize() const {
  FrameTimeSummary s;
  s.frames = ms_.size();
  if (ms_.empty()) return s;
  std::vector<float> sorted = ms_;
  std::sort(sorted.begin(), sorted.end());
  // With 10 frames, 0.5 picks the 5th smallest and 0.99 rounds 9.9 up to the 10th, the worst.
  auto rank = [&](double p) {
    size_t i = size_t(std::ceil(p * double(sorted.size())));
    return double(sorted[std::clamp<size_t>(i, 1, sorted.size()) - 1]);
  };
  s.medianMs = rank(0.5);
  s.p99Ms = rank(0.99);
  s.worstMs = double(sorted.back());
  s.over50Ms = size_t(sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), 50.0f));
  return s;
}

}  // namespace engine
