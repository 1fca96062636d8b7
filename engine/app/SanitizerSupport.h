#pragma once
// Support for the sanitized build (SKIDPAN_SANITIZE): the GL driver and the
// libraries it loads are kept loaded until the process ends, so the memory
// they keep for the life of the process stays reachable (or at least names
// its library) when the leak checker looks at exit. Does nothing otherwise.

namespace engine {

void KeepLoadedLibrariesForLeakChecks();

}  // namespace engine
