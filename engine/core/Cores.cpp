/*
 * Counts the CPUs in the process's affinity mask on Linux, falling back to hardware_concurrency,
 * whose possible 0 is raised to 1.
 */
#include "engine/core/Cores.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

int UsableCores() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
#endif
  return std::max(1, int(std::thread::hardware_concurrency()));
}

}  // namespace engine
