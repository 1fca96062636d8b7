/*
 * Sets up a private folder and a log sink in constructors and undoes both in destructors, so
 * declaring them before the store under test makes them outlive it.
 */
#pragma once
// Test helpers: a temporary folder removed afterwards, and a log capture.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace storage_test {

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "skidpan-storage-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a writable buffer.
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    // Tests may have taken permissions away, so they are added back before the removal. The error
    // code overloads keep the destructor from throwing.
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct LogLine {
  engine::LogLevel level;
  std::string message;
};

class LogCapture {
 public:
  LogCapture() {
    // The sink holds this, so the object must stay where it is until the destructor puts the
    // previous sink back.
    previous_ = engine::SetLogSink([this](engine::LogLevel level, std::string_view, std::string_view m) {
      lines.push_back({level, std::string(m)});
    });
  }
  ~LogCapture() { engine::SetLogSink(std::move(previous_)); }
  int Count(engine::LogLevel level) const {
    int n = 0;
    for (const auto& l : lines) n += l.level == level;
    return n;
  }
  std::vector<LogLine> lines;

 private:
  engine::LogSink previous_;
};

}  // namespace storage_test
