/*
 * Runs the whole application headless and checks how a run ends: by a time or frame limit, by a
 * signal, or by an exit code set from a frame hook. Scenes and hooks are registered before Run,
 * which blocks until the run is over, and the results are read afterwards while the App still
 * exists.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "engine/app/App.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {
struct Tally : Component {
  int frames = 0;
  void OnFrame() override { ++frames; }
};

// The process id keeps parallel test runs apart, and leftovers are removed so that no stored data
// carries over. The directory itself is not created here.
std::filesystem::path TempDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("skidpan-app-" + std::string(name) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}
}  // namespace

TEST(App, HeadlessRunStopsAtItsLimitsWithFixedFrames) {
  AppOptions o;
  o.headless = true;
  o.seconds = 1.0;
  o.dataDir = TempDir("limits").string();
  App app(o);
  // Points at a component that belongs to the app's world, so it may be read only while app lives.
  Tally* tally = nullptr;
  app.GetWorld().AddScene("s", [&](Scene& s) { tally = &s.CreateObject("t").AddComponent<Tally>(); });
  app.GetWorld().LoadScene("s");
  EXPECT_EQ(app.Run(), 0);
  ASSERT_NE(tally, nullptr);
  EXPECT_NEAR(app.GetWorld().time.time, 1.0, 1e-3);
  EXPECT_NEAR(tally->frames, 59, 1);  // 60 frames of 1/60 s, the first builds the scene
  EXPECT_EQ(app.GetWorld().Service<SettingsStore>(), &app.Settings());
}

TEST(App, ATerminatedRunStillRunsItsExitHooks) {
  for (int sig : {SIGTERM, SIGINT}) {
    AppOptions o;
    o.headless = true;  // no limit: only the signal ends it
    o.dataDir = TempDir("signal").string();
    App app(o);
    // The signal is raised inside frame 10, so the run may finish that frame but must stop by
    // frame 11.
    app.AddFrameHook([sig](App& a) {
      if (a.GetWorld().time.frameCount == 10) std::raise(sig);
    });
    bool wrote = false;
    app.AddExitHook([&](App&) { return wrote = true; });
    EXPECT_EQ(app.Run(), 0) << sig;
    EXPECT_TRUE(wrote) << sig;
    EXPECT_LE(app.GetWorld().time.frameCount, 11) << sig;
  }
}

TEST(App, ExitCodeAndScreenshotWithoutWindow) {
  AppOptions o;
  o.headless = true;
  o.dataDir = TempDir("exit").string();
  App app(o);
  app.AddFrameHook([](App& a) {
    if (a.GetWorld().time.frameCount == 3) a.Exit(5);
  });
  EXPECT_EQ(app.Run(), 5);

  // Copies the headless flag and data directory from o; the frame limit makes the run end without
  // a call to Exit.
  AppOptions shot = o;
  shot.frames = 2;
  shot.screenshot = (std::filesystem::path(o.dataDir) / "x.png").string();
  App app2(shot);
  EXPECT_EQ(app2.Run(), 1) << "a headless run cannot take a screenshot and says so";
}
