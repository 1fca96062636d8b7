// Writes settings "<prefix><i>" = i * 7 + 1 and "<prefix>counter" = i for
// i = 0, 1, 2, ... and prints i on stdout after both writes have returned.
// Usage: settings_writer DATA_DIR PREFIX COUNT
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/storage/SettingsStore.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: settings_writer DATA_DIR PREFIX COUNT\n");
    return 2;
  }
  engine::SettingsStore store(argv[1]);
  if (store.Mode() != engine::StoreMode::File) return 3;
  const std::string prefix = argv[2];
  const int count = std::atoi(argv[3]);
  for (int i = 0; i < count; ++i) {
    store.SetInt(prefix + std::to_string(i), i * 7 + 1);
    store.SetInt(prefix + "counter", i);
    const std::string line = std::to_string(i) + "\n";
    if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 4;
  }
  return 0;
}
