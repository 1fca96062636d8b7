#include "engine/storage/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

namespace {
// A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
const char* AbsoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  return (v != nullptr && v[0] == '/') ? v : nullptr;
}
}  // namespace

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = AbsoluteEnv("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "skidpan";
  const char* home = AbsoluteEnv("HOME");
  if (home == nullptr) {
    const passwd* pw = getpwuid(getuid());
    if (pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/') home = pw->pw_dir;
  }
  if (home != nullptr) return std::filesystem::path(home) / ".local" / "share" / "skidpan";
  // No home folder at all: keep the data beside the working folder.
  return std::filesystem::path("skidpan-data");
}

}  // namespace engine
