#pragma once
// How many cores this process may run on (its CPU affinity where the system
// tells it, else the machine's count; at least 1). Loading shares its long
// jobs out by this, so a process pinned to one core does not pay for threads
// that could only take turns.

namespace engine {

int UsableCores();

}  // namespace engine
