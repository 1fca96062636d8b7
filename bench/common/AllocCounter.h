#pragma once
// Counts heap allocations of this program while `enabled` is set (the global
// operator new is replaced in AllocCounter.cpp, which also counts Bullet's own allocator).
#include <cstdint>

namespace bench {
struct AllocCounter {
  static bool enabled;
  static uint64_t count;
};
}  // namespace bench
