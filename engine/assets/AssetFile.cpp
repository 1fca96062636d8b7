#include "engine/assets/AssetFile.h"

#ifdef SKIDPAN_ASSETS_THROUGH_SDL
#include <SDL_error.h>
#include <SDL_rwops.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

#ifdef SKIDPAN_ASSETS_THROUGH_SDL
// SDL's file access: the APK's packaged assets on Android.
class AssetStream {
 public:
  explicit AssetStream(const std::string& path) {
    errno = 0;
    rw_ = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw_) {
      why_ = SDL_GetError();
      if (errno != 0) why_ += std::string(" (") + std::strerror(errno) + ")";
    }
  }
  ~AssetStream() {
    if (rw_) SDL_RWclose(rw_);
  }
  AssetStream(const AssetStream&) = delete;
  AssetStream& operator=(const AssetStream&) = delete;
  bool Open() const { return rw_ != nullptr; }
  // Size in bytes, 0 or less when unknown.
  std::int64_t Size() { return SDL_RWsize(rw_); }
  // Bytes read, 0 at the end or on failure (then Why() is set).
  std::size_t Read(char* to, std::size_t n) {
    SDL_ClearError();
    const std::size_t got = SDL_RWread(rw_, to, 1, n);
    if (got == 0) {
      const char* why = SDL_GetError();
      why_ = why ? why : "";
    }
    return got;
  }
  const std::string& Why() const { return why_; }

 private:
  SDL_RWops* rw_ = nullptr;
  std::string why_;
};
#else
// Plain file access on desktop: the game reads its data without loading SDL.
class AssetStream {
 public:
  explicit AssetStream(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) why_ = std::strerror(errno);
  }
  ~AssetStream() {
    if (fd_ >= 0) ::close(fd_);
  }
  AssetStream(const AssetStream&) = delete;
  AssetStream& operator=(const AssetStream&) = delete;
  bool Open() const { return fd_ >= 0; }
  std::int64_t Size() {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) ? std::int64_t(st.st_size) : -1;
  }
  std::size_t Read(char* to, std::size_t n) {
    for (;;) {
      const ssize_t got = ::read(fd_, to, n);
      if (got >= 0) return std::size_t(got);
      if (errno == EINTR) continue;
      why_ = std::strerror(errno);
      return 0;
    }
  }
  const std::string& Why() const { return why_; }

 private:
  int fd_ = -1;
  std::string why_;
};
#endif

}  // namespace

bool ReadAssetFile(const std::string& path, std::string& bytes, std::string& error, std::size_t limit) {
  bytes.clear();
  if (IsFolderOnDisk(path)) {
    error = "cannot open " + path + ": it is a folder, not a file";
    return false;
  }
  AssetStream in(path);
  if (!in.Open()) {
    error = "cannot open " + path + ": " + in.Why();
    return false;
  }

  // The size is a hint only (a pipe or some packaged files may not report one).
  const std::int64_t size = in.Size();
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
    const std::size_t got = in.Read(out.data() + old, wanted);
    out.resize(old + got);
    if (got == 0) {
      if (!in.Why().empty()) {
        error = "cannot read " + path + ": " + in.Why();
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
  if (AssetStream(path).Open()) return true;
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
