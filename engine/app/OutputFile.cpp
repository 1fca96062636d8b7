/*
 * Asks the file system about permissions instead of opening the file. An existing target must be
 * writable and not a folder; for a new one, its parent folder decides.
 */
#include "engine/app/OutputFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

bool CheckOutputFile(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  if (path.empty()) {
    error = "the file name is empty";
    return false;
  }
  std::error_code ec;
  fs::path p(path);
  fs::file_status st = fs::status(p, ec);
  if (fs::exists(st)) {
    if (fs::is_directory(st)) {
      error = path + " is a folder; name a file";
      return false;
    }
    if (::access(path.c_str(), W_OK) != 0) {
      error = path + " cannot be written (" + std::strerror(errno) + "); check its permissions";
      return false;
    }
    return true;
  }
  fs::path dir = p.parent_path();
  // A bare name such as "run.json" has no parent path, so the current folder is checked.
  if (dir.empty()) dir = ".";
  if (!fs::is_directory(dir, ec)) {
    error = "cannot write " + path + ": the folder " + dir.string() + " does not exist";
    return false;
  }
  // Creating a file needs both write and search permission on its folder.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    error = "cannot write " + path + ": the folder " + dir.string() + " is not writable (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

}  // namespace engine
