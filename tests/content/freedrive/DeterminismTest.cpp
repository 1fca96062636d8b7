// A drive's outcome does not depend on what is drawn or heard, nor on the
// frame rate. Free drive runs in-process: "with presentation" is the scene a
// window builds (kart model, sound, particles, tyre marks, HUD, minimap) on
// the null renderer; "without" is the headless scene, which leaves all of it out.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "content/freedrive/FreeDrive.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"

namespace {

namespace fs = std::filesystem;

fs::path TempDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("skidpan-determinism-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

struct DriveResult {
  std::string report;
  int emitters = 0;      // particle emitters in the scene at the end
  uint64_t steps = 0;    // physics steps run
};

// Free drive with or without presentation, at `frameSeconds` per frame unless
// the scene decides frame lengths itself (a replay). The first frame, in which
// the scene is built, has no length, so every run's drive starts on a step.
DriveResult Drive(bool presentation, float frameSeconds, engine::AppOptions o,
          std::initializer_list<std::pair<const char*, const char*>> extra) {
  engine::SceneCatalog catalog;
  content::AddFreeDriveScene(catalog);
  o.headless = !presentation;
  o.assetsDir = SKIDPAN_SOURCE_DIR "/assets";
  for (auto& [k, v] : extra) o.extra[k] = v;
  engine::App app(o);
  app.AddSystem<engine::InputSystem>();
  app.AddSystem<engine::PhysicsWorld>();
  app.AddSystem<engine::NullRenderer>();
  app.SetFrameLengths([frameSeconds, first = true](float& seconds) mutable {
    seconds = first ? 0.0f : frameSeconds;
    first = false;
    return true;
  });
  std::string error;
  DriveResult r;
  if (!catalog.Find("freedrive")->setup(app, error)) {
    ADD_FAILURE() << error;
    return r;
  }
  EXPECT_EQ(app.Run(), 0);
  std::vector<engine::ParticleEmitter*> emitters;
  app.GetWorld().FindObjectsOfType(emitters, true);
  r.emitters = int(emitters.size());
  r.steps = app.GetWorld().time.physicsStepCount;
  std::ifstream in(o.report);
  r.report.assign(std::istreambuf_iterator<char>(in), {});
  EXPECT_FALSE(r.report.empty());
  return r;
}

}  // namespace

TEST(FreeDriveDeterminism, PresentationChangesNothingInARecordedDrive) {
  fs::path dir = TempDir("presentation");
  const std::string controls = (dir / "controls.txt").string();
  engine::AppOptions o;
  o.dataDir = dir.string();
  o.seed = 5;
  o.seconds = 20;
  o.report = (dir / "recorded.json").string();
  // Recorded as a window plays it, at 144 frames a second.
  const DriveResult recorded = Drive(true, 1.0f / 144, o, {{"autopilot", ""}, {"record", controls.c_str()}});
  EXPECT_GT(recorded.emitters, 0) << "the windowed scene carries the kart's particles";

  o.seconds = -1;  // the recording decides the length
  o.seed = 1;      // and the seed
  o.report = (dir / "with.json").string();
  const DriveResult with = Drive(true, 1.0f / 60, o, {{"replay", controls.c_str()}});
  o.report = (dir / "without.json").string();
  const DriveResult without = Drive(false, 1.0f / 60, o, {{"replay", controls.c_str()}});
  EXPECT_EQ(without.emitters, 0) << "a headless drive leaves presentation out";

  EXPECT_EQ(with.report, recorded.report) << "the replay with presentation drove differently";
  EXPECT_EQ(without.report, recorded.report) << "the replay without presentation drove differently";
  EXPECT_EQ(without.steps, recorded.steps);
}

// The physics step is fixed (0.02 s), so the frame rate only decides how many
// steps run before each drawing. "The same" therefore means: the same number
// of physics steps for the same game time, the same controls reaching every
// step, and so the same state after every step, bit for bit, and the same
// report. Frames still decide where on the step grid a scene starts (a 1/30 s
// loading frame would run one step before the drive) and where a run of S
// seconds ends; these runs start and end on a step, so nothing else may differ.
// It holds for a driver that decides in physics steps (the autopilot); a
// player's controls are read once per frame, which is why a recording keeps
// every frame's length.
TEST(FreeDriveDeterminism, FrameRateChangesNothingInAnAutopilotDrive) {
  fs::path dir = TempDir("framerate");
  engine::AppOptions o;
  o.dataDir = dir.string();
  o.seed = 3;
  o.seconds = 30;
  DriveResult runs[3];
  const float rates[3] = {30, 60, 144};
  for (int i = 0; i < 3; ++i) {
    o.report = (dir / ("drive" + std::to_string(i) + ".json")).string();
    runs[i] = Drive(i == 1, 1.0f / rates[i], o, {{"autopilot", ""}});
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(runs[i].steps, 1500u) << rates[i] << " frames a second";
    EXPECT_EQ(runs[i].report, runs[1].report) << rates[i] << " frames a second drove differently from 60";
  }
}
