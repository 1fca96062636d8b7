#include "engine/app/App.h"

#include <csignal>

#include "engine/core/Log.h"
#include "engine/storage/DataDir.h"

namespace engine {

namespace {
// SIGTERM or SIGINT ends the run after the frame in progress, so exit hooks
// still write reports and recordings. A second signal ends the process at once.
volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void OnStopSignal(int sig) { g_stopSignal = sig; }

struct StopSignals {
  struct sigaction oldTerm {}, oldInt {};
  StopSignals() {
    g_stopSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &sa, &oldTerm);
    sigaction(SIGINT, &sa, &oldInt);
  }
  ~StopSignals() {
    sigaction(SIGTERM, &oldTerm, nullptr);
    sigaction(SIGINT, &oldInt, nullptr);
  }
};
}  // namespace

std::vector<OptionDef> SceneCatalog::AllOptions() const {
  std::vector<OptionDef> all;
  for (auto& e : entries_)
    for (auto& o : e.options) {
      bool seen = false;
      for (auto& a : all) seen = seen || a.name == o.name;
      if (!seen) all.push_back(o);
    }
  return all;
}

App::App(AppOptions options) : options_(std::move(options)) {
  world_ = std::make_unique<World>(options_.seed);
  std::filesystem::path dir = options_.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options_.dataDir);
  settings_ = std::make_unique<SettingsStore>(dir);
  LogInfo("app", "saved progress: " + settings_->Describe());
  world_->Provide<App>(this);
  world_->Provide<SettingsStore>(settings_.get());
}

App::~App() {
  // The scene goes before the systems its components talk to.
  world_.reset();
  systems_.clear();
  platform_.reset();
}

void App::Exit(int code) {
  exitRequested_ = true;
  exitCode_ = code;
}

int App::Run() {
  World& world = *world_;
  double gameStart = world.time.time;
  double last = platform_ ? platform_->NowSeconds() : 0.0;
  long frames = 0;
  double lastFrameEnd = last;
  bool done = false;
  StopSignals signals;
  while (!done && !g_stopSignal) {
    float dt = kHeadlessFrameSeconds;
    if (platform_) {
      if (!platform_->PumpEvents(world)) break;
      double now = platform_->NowSeconds();
      dt = float(now - last);
      last = now;
      if (dt > 0.25f) dt = 0.25f;  // after a stall, do not rush to catch up
      // A run limited by frames or seconds plays at the fixed length so its
      // result does not depend on the machine's speed.
      if (options_.frames >= 0 || options_.seconds >= 0) dt = kHeadlessFrameSeconds;
    }
    bool more = true;
    for (auto& source : frameLengths_) more = more && source(dt);
    if (!more) break;
    world.Tick(dt);
    if (platform_) platform_->Present();
    ++frames;
    for (auto& hook : frameHooks_) hook(*this);
    if (platform_) {
      double end = platform_->NowSeconds();
      if (frames > 1) frameTimes_.Add((end - lastFrameEnd) * 1000.0);
      lastFrameEnd = end;
    }
    if (options_.frames >= 0 && frames >= options_.frames) done = true;
    if (options_.seconds >= 0 && world.time.time - gameStart >= options_.seconds - 1e-6) done = true;
    if (options_.seconds >= 0 && (world.time.timeScale <= 0.0f || world.Suspended()) &&
        world.time.unscaledTime >= options_.seconds + 60.0)
      done = true;  // frozen game: stop anyway
    if (exitRequested_ || world.QuitRequested()) done = true;
  }
  if (g_stopSignal)
    LogInfo("app", std::string("stopped by ") + (g_stopSignal == SIGTERM ? "SIGTERM" : "SIGINT") +
                       " after frame " + std::to_string(frames) + "; writing what the run has made");
  int code = exitCode_;
  for (auto& hook : exitHooks_)
    if (!hook(*this) && code == 0) code = 1;
  if (!options_.screenshot.empty() && !exitRequested_) {
    std::string error;
    if (!platform_) {
      LogError("app", "cannot save " + options_.screenshot + ": a headless run draws nothing; run without --headless");
      return 1;
    }
    if (!platform_->SaveScreenshot(options_.screenshot, error)) {
      LogError("app", "cannot save screenshot " + options_.screenshot + ": " + error);
      return 1;
    }
    LogInfo("app", "screenshot saved to " + options_.screenshot);
  }
  return code;
}

}  // namespace engine
