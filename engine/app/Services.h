#pragma once
// System services for the game: open a web address in the desktop's browser,
// quit, keep the screen awake.
//
// Addresses are opened only when they are http or https with a host and
// without spaces, control or non-ASCII characters; the address goes to the
// opener (xdg-open on Linux) as one argument of a spawned process, never
// through a shell. Anything else is refused with a log line. At most one
// address a second is opened (a burst of clicks starts one browser); the rest
// are ignored with one log line per burst. Headless runs only log what they
// would open.
// Depends on engine/core. The screen saver is the window's: the window platform
// hands in its switch (SetScreenSaverSwitch) when it opens; until then, and in
// a headless run, the wish waits. (On Android addresses open through SDL.)
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class SystemServices : public WorldSystem {
 public:
  // Hands an accepted address to the system; false with `error` set when it could not.
  using Opener = std::function<bool(const std::string& url, std::string& error)>;

  // Launch really starts the opener; LogOnly (headless runs) just logs the address.
  enum class OpenMode { Launch, LogOnly };
  explicit SystemServices(OpenMode mode = OpenMode::Launch);
  // Seconds on a steady clock (for the one-address-a-second limit).
  using Clock = std::function<double()>;
  static constexpr double kOpenInterval = 1.0;

  // A given opener, and clock (tests; the steady clock when empty).
  explicit SystemServices(Opener opener, Clock clock = {});
  ~SystemServices() override;

  // Opens `url` in the browser; false (and a log line) when refused or the opener failed.
  bool OpenUrl(std::string_view url);
  // Whether `url` may be opened; `why` says what is wrong when not.
  static bool IsOpenableUrl(std::string_view url, std::string& why);

  void Quit(World& world) { world.RequestQuit(); }

  // The screen's sleep time-out: -1 keeps it awake while the game runs, any
  // other value gives the system's own setting back.
  void SetSleepTimeout(int timeout) { KeepScreenAwake(timeout == -1); }
  void KeepScreenAwake(bool awake);
  bool ScreenKeptAwake() const { return awake_; }

  // Turns the system's screen saver on (true) or off; set by the window platform.
  using ScreenSaverSwitch = std::function<void(bool enabled)>;
  void SetScreenSaverSwitch(ScreenSaverSwitch screenSaver);

  // Applies a waiting screen setting once there is a window; reaps finished openers.
  void BeginFrame(World& world) override;

 private:
  void ApplyScreenSetting();
  void Reap(bool wait);
  Opener opener_;
  Clock clock_;
  ScreenSaverSwitch screenSaver_;
  double lastOpen_ = 0;
  bool opened_ = false;       // lastOpen_ holds a time
  bool toldIgnored_ = false;  // the current burst's log line is out
  std::vector<int> children_;
  bool awake_ = false;
  bool applied_ = true;
};

// The world's services, or null.
inline SystemServices* FindServices(World& world) { return world.GetSystem<SystemServices>(); }

}  // namespace engine
