#pragma once
// Counts heap allocations (operator new and Bullet's allocator) while enabled.
#include <cstdint>

namespace bench_kart {
struct AllocCount {
  static bool enabled;
  static uint64_t count;
};
}  // namespace bench_kart
