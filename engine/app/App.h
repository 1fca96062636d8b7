#pragma once
// engine/app: runs the world frame after frame, in a window or headless.
// Depends on engine/core and engine/storage; the window and drawing plug in
// through AppPlatform and WorldSystems, so a headless run touches no GPU.
//
// Headless runs use a fixed frame length (1/60 s) and run as fast as they can.
// A run ends when --frames or --seconds is reached, the window closes, or a
// scene calls Exit().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/app/FrameTimes.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"

namespace engine {

class App;

// The window side of a run: events, clock, presenting, screenshots.
class AppPlatform {
 public:
  virtual ~AppPlatform() = default;
  // Polls window events; false when the player closed the window.
  virtual bool PumpEvents(World& world) = 0;
  virtual double NowSeconds() = 0;
  // Shows the frame just drawn.
  virtual void Present() {}
  // Full screen on the desktop (a window platform does it; nothing to switch headless).
  virtual void SetFullscreen(bool /*on*/) {}
  virtual bool Fullscreen() const { return false; }
  // Saves the last drawn frame; false with `error` set when it cannot.
  virtual bool SaveScreenshot(const std::string& path, std::string& error) {
    error = "there is no window to take a screenshot of (a headless run draws nothing)";
    (void)path;
    return false;
  }
};

// A scene that the command line can start by name, with the options it reads.
struct SceneEntry {
  std::string name;
  std::string help;
  std::vector<OptionDef> options;
  // Registers its world scenes and loads the first; false with `error` set
  // when its options are wrong (the app then exits with code 2).
  std::function<bool(App&, std::string& error)> setup;
};

class SceneCatalog {
 public:
  void Add(SceneEntry entry) { entries_.push_back(std::move(entry)); }
  const SceneEntry* Find(std::string_view name) const {
    for (auto& e : entries_)
      if (e.name == name) return &e;
    return nullptr;
  }
  const std::vector<SceneEntry>& Entries() const { return entries_; }
  // Every scene option, each name once.
  std::vector<OptionDef> AllOptions() const;

 private:
  std::vector<SceneEntry> entries_;
};

class App {
 public:
  static constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

  explicit App(AppOptions options);
  ~App();

  World& GetWorld() { return *world_; }
  SettingsStore& Settings() { return *settings_; }
  const AppOptions& Options() const { return options_; }
  bool Headless() const { return options_.headless; }

  // Systems the app owns; they join the frame in the order they are added.
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    world_->AddSystem(&ref);
    systems_.push_back(std::move(s));
    return ref;
  }
  void SetPlatform(std::unique_ptr<AppPlatform> platform) { platform_ = std::move(platform); }
  AppPlatform* Platform() { return platform_.get(); }

  // Ends the run after this frame with the given process exit code.
  void Exit(int code);
  // Frames until the options' limits or Exit(); returns the exit code.
  int Run();
  // Called after every frame (reports, scripted input).
  void AddFrameHook(std::function<void(App&)> hook) { frameHooks_.push_back(std::move(hook)); }
  // Decides each frame's length (replays feed back recorded ones): it gets the
  // length the app would use and may change it; false ends the run. Several
  // run in the order they were set, each seeing the length the one before chose.
  void SetFrameLengths(std::function<bool(float& seconds)> source) { frameLengths_.push_back(std::move(source)); }
  // Wall time of every windowed frame after the first (which loads the scene);
  // empty in a headless run.
  const FrameTimes& Frames() const { return frameTimes_; }
  // Called once when the run ends, however it ends (reports). A hook that
  // returns false has failed and said why; the run's exit code becomes 1.
  void AddExitHook(std::function<bool(App&)> hook) { exitHooks_.push_back(std::move(hook)); }

 private:
  AppOptions options_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SettingsStore> settings_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::unique_ptr<AppPlatform> platform_;
  std::vector<std::function<void(App&)>> frameHooks_;
  std::vector<std::function<bool(App&)>> exitHooks_;
  std::vector<std::function<bool(float&)>> frameLengths_;
  FrameTimes frameTimes_;
  bool exitRequested_ = false;
  int exitCode_ = 0;
};

}  // namespace engine
