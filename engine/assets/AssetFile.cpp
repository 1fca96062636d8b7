#include "engine/assets/AssetFile.h"

#include <SDL_rwops.h>
#include <SDL_error.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

constexpr std::size_t kChunk = std::size_t{64} << 10;
constexpr std::size_t kEndProbe = std::size_t{4} << 10;

// A folder opens like a file on Linux and then reports a nonsense size; say what it is instead.
bool IsFolderOnDisk(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

std::string SizeText(std::size_t bytes) {
  if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

std::string TooLarge(const std::string& path, std::size_t limit) {
  return "cannot read " + path + ": larger than the " + SizeText(limit) +
         " an asset file may be; check it is the right file";
}

struct RwCloser {
  SDL_RWops* rw;
  ~RwCloser() { SDL_RWclose(rw); }
};

}  // namespace

bool ReadAssetFile(const std::string& path, std::string& bytes, std::string& error, std::size_t limit) {
  bytes.clear();
  if (IsFolderOnDisk(path)) {
    error = "cannot open " + path + ": it is a folder, not a file";
    return false;
  }
  errno = 0;
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  const int openErrno = errno;
  if (!rw) {
    error = "cannot open " + path + ": " + SDL_GetError();
    if (openErrno != 0) error += std::string(" (") + std::strerror(openErrno) + ")";
    return false;
  }
  RwCloser closer{rw};

  // The size is a hint only (a pipe or some packaged files may not report one).
  const Sint64 size = SDL_RWsize(rw);
  if (size > 0 && static_cast<std::uint64_t>(size) > limit) {
    error = TooLarge(path, limit);
    return false;
  }
  const std::size_t hint = size > 0 ? static_cast<std::size_t>(size) : 0;
  std::string out;
  out.reserve(hint);
  for (;;) {
    const std::size_t old = out.size();
    // Read at most one byte past the limit: enough to tell an over-limit file.
    const std::size_t room = limit - old;
    const std::size_t cap = room == SIZE_MAX ? room : room + 1;
    // A known size is read at once (one byte more tells a file that grew); past
    // it a small read finds the end, so a small file is not padded to a chunk.
    const std::size_t wanted =
        std::min(hint > old ? hint - old + 1 : (hint > 0 ? kEndProbe : kChunk), cap);
    out.resize(old + wanted);
    SDL_ClearError();
    const std::size_t got = SDL_RWread(rw, out.data() + old, 1, wanted);
    out.resize(old + got);
    if (got == 0) {
      const char* why = SDL_GetError();
      if (why && *why) {
        error = "cannot read " + path + ": " + why;
        return false;
      }
      break;  // end of file
    }
    if (out.size() > limit) {
      error = TooLarge(path, limit);
      return false;
    }
  }
  bytes = std::move(out);
  return true;
}

bool AssetExists(const std::string& path) {
  if (path.empty() || IsFolderOnDisk(path)) return false;
  if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
    SDL_RWclose(rw);
    return true;
  }
  // Present on disk but unreadable still counts: the reader then says why it failed.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string AssetPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace engine
