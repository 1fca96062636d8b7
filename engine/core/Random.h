#pragma once
// Seedable uniform random numbers (xoshiro128**). The same seed gives the same
// sequence on every platform.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Uniform in [0, 1].
  float Value();
  // Uniform float in [min, max].
  float Range(float min, float max) { return min + (max - min) * Value(); }
  // Uniform int in [min, max) (min when max <= min).
  int Range(int min, int max);

 private:
  uint32_t s_[4];
};

}  // namespace engine
