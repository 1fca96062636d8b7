#include "engine/app/SanitizerSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace engine {

void KeepLoadedLibrariesForLeakChecks() {
#if defined(__SANITIZE_ADDRESS__)
  // A driver unloaded at exit leaves its allocations with stacks into unmapped
  // code that no suppression can name. Marking every loaded library as never
  // to be unloaded (RTLD_NODELETE on an already loaded object) avoids that.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        // The driver and what it brought in; the program's own libraries are never unloaded anyway.
        if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libEGL") || std::strstr(name, "libGL") ||
                     std::strstr(name, "libLLVM") || std::strstr(name, "libglapi") || std::strstr(name, "libdrm")))
          dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace engine
