#include "engine/app/Services.h"

#ifdef __ANDROID__
#include <SDL.h>
#endif
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace {
constexpr size_t kMaxUrlLength = 2048;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  // Only `s` is lowered, so the prefix must be given in lower case.
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

bool SystemServices::IsOpenableUrl(std::string_view url, std::string& why) {
  if (url.empty()) {
    why = "the address is empty";
    return false;
  }
  if (url.size() > kMaxUrlLength) {
    why = "the address is longer than " + std::to_string(kMaxUrlLength) + " characters";
    return false;
  }
  size_t schemeEnd = 0;
  if (StartsWithNoCase(url, "https://"))
    schemeEnd = 8;
  else if (StartsWithNoCase(url, "http://"))
    schemeEnd = 7;
  else {
    why = "only http:// and https:// addresses are opened";
    return false;
  }
  for (char ch : url) {
    // Through unsigned char, bytes above 0x7F compare as large values instead of negative ones
    // where char is signed.
    unsigned char c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F) {
      why = "the address holds a space, a control or a non-ASCII character (percent-encode it)";
      return false;
    }
  }
  std::string_view rest = url.substr(schemeEnd);
  // The authority ends at the first "/", "?" or "#". Dropping user info and port then leaves the
  // host: "user@host:80" becomes "host", while ":80" leaves nothing and is refused. A bracketed
  // IPv6 host is cut at its closing bracket first, because it contains colons itself.
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  std::string_view host = authority;
  if (!host.empty() && host.front() == '[') {
    size_t close = host.find(']');
    host = close == std::string_view::npos ? std::string_view{} : host.substr(1, close - 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  if (host.empty()) {
    why = "the address names no host";
    return false;
  }
  return true;
}

#ifndef __ANDROID__
namespace {
// xdg-open with the address as its one argument, in a process of its own.
SystemServices::Opener DesktopOpener(std::vector<int>* children) {
  // The lambda keeps a pointer to the list, so the list must outlive the opener.
  return [children](const std::string& url, std::string& error) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns its error code instead of setting errno, hence strerror(rc). Zero means
    // the process was started, not that a browser has shown the page.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
      error = std::string("cannot start xdg-open: ") + std::strerror(rc) + " (is xdg-utils installed?)";
      return false;
    }
    children->push_back(int(pid));
    return true;
  };
}
}  // namespace
#endif

SystemServices::SystemServices(OpenMode mode) : clock_(SteadySeconds) {
  if (mode == OpenMode::Launch) {
#ifdef __ANDROID__
    // The phone's browser through SDL (an intent; no process of ours, no shell).
    opener_ = [](const std::string& url, std::string& error) {
      if (SDL_OpenURL(url.c_str()) == 0) return true;
      error = SDL_GetError();
      return false;
    };
#else
    opener_ = DesktopOpener(&children_);
#endif
  } else {
    // Returns true, so callers see the same result as for a successful launch.
    opener_ = [](const std::string& url, std::string&) {
      LogInfo("services", "headless run: not opening " + url);
      return true;
    };
  }
}

SystemServices::SystemServices(Opener opener, Clock clock)
    : opener_(std::move(opener)), clock_(clock ? std::move(clock) : Clock(SteadySeconds)) {}

SystemServices::~SystemServices() {
  // Does not wait for launchers still running, so quitting is not held up by them.
  Reap(false);
  if (awake_ && screenSaver_) screenSaver_(true);
}

bool SystemServices::OpenUrl(std::string_view url) {
  Reap(false);
  std::string why;
  if (!IsOpenableUrl(url, why)) {
    LogWarning("services", "refused to open \"" + EscapeForLog(url) + "\": " + why);
    return false;
  }
  const double now = clock_();
  // Ignored calls leave lastOpen_ alone, so a steady stream of requests still gets one through
  // after each interval. Only the first ignored call is logged, to keep the log short.
  if (opened_ && now - lastOpen_ < kOpenInterval) {
    if (!toldIgnored_)
      LogInfo("services", "ignored \"" + EscapeForLog(url) +
                              "\" and any more until a second has passed: an address was opened less than a "
                              "second ago (one a second at most)");
    toldIgnored_ = true;
    return false;
  }
  opened_ = true;
  // Set before the opener runs, so a failed attempt also starts the interval.
  lastOpen_ = now;
  toldIgnored_ = false;
  std::string error;
  std::string copy(url);
  if (!opener_ || !opener_(copy, error)) {
    LogWarning("services", "could not open " + copy + ": " + (error.empty() ? "no opener" : error));
    return false;
  }
  LogInfo("services", "opened " + copy);
  return true;
}

void SystemServices::KeepScreenAwake(bool awake) {
  awake_ = awake;
  // Marks the wish as not yet carried out; without a switch, BeginFrame keeps trying until there
  // is one.
  applied_ = false;
  ApplyScreenSetting();
}

void SystemServices::SetScreenSaverSwitch(ScreenSaverSwitch screenSaver) {
  screenSaver_ = std::move(screenSaver);
  ApplyScreenSetting();
}

void SystemServices::ApplyScreenSetting() {
  if (applied_ || !screenSaver_) return;
  // The switch takes true to allow the screen saver, the opposite of awake_.
  screenSaver_(!awake_);
  applied_ = true;
}

void SystemServices::BeginFrame(World&) {
  ApplyScreenSetting();
  if (!children_.empty()) Reap(false);
}

void SystemServices::Reap(bool wait) {
  std::erase_if(children_, [wait](int pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, wait ? 0 : WNOHANG);
    // Forgets a child that has been collected, or that is no longer ours to wait for (ECHILD).
    // With WNOHANG, waitpid returns 0 for one still running, which stays listed for a later call.
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

}  // namespace engine
