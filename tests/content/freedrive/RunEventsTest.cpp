// Restarts, pauses and leaving in a free drive: a restart always leaves the
// drive running, and a recording keeps them so that a replay is the same drive.
// "Window" runs build the scene a window shows (HUD, pause panel) on the null
// renderer and are driven by keys pressed frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "content/freedrive/FreeDrive.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "input/InputRecording.h"
#include "kart/Kart.h"

namespace {

namespace fs = std::filesystem;
using engine::key::Up;

fs::path TempDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("skidpan-runevents-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Keys going down (true) or up (false) before the given frame.
using KeyScript = std::multimap<long, std::pair<int, bool>>;

struct End {
  std::string report;
  engine::Vector3 kartPosition;
  float kartSpeed = 0;
  float timeScale = -1;
  bool pausePanelShown = false;
  long frames = 0;
};

End Drive(bool window, const fs::path& dir, const std::string& report, const KeyScript& keys,
          std::initializer_list<std::pair<const char*, std::string>> extra) {
  engine::SceneCatalog catalog;
  content::AddFreeDriveScene(catalog);
  engine::AppOptions o;
  o.headless = !window;
  o.assetsDir = SKIDPAN_SOURCE_DIR "/assets";
  o.dataDir = dir.string();
  o.report = report;
  for (auto& [k, v] : extra) o.extra[k] = v;
  engine::App app(o);
  auto& input = app.AddSystem<engine::InputSystem>();
  app.AddSystem<engine::PhysicsWorld>();
  app.AddSystem<engine::NullRenderer>();
  End end;
  app.SetFrameLengths([&, frame = 0L](float& seconds) mutable {
    auto [from, to] = keys.equal_range(frame);
    for (auto it = from; it != to; ++it) input.SetKey(it->second.first, it->second.second);
    seconds = frame == 0 ? 0.0f : 1.0f / 60;
    ++frame;
    return frame < 2000;  // a run that never leaves stops here
  });
  std::string error;
  if (!catalog.Find("freedrive")->setup(app, error)) {
    ADD_FAILURE() << error;
    return end;
  }
  EXPECT_EQ(app.Run(), 0);
  engine::World& world = app.GetWorld();
  end.frames = long(world.time.frameCount);
  end.timeScale = world.time.timeScale;
  if (auto* kart = world.FindObjectOfType<Skidpan::Kart>()) {
    end.kartPosition = kart->GetTransform().Position();
    end.kartSpeed = kart->velMag;
  }
  if (engine::SceneObject* panel = world.Find("PauseShade")) end.pausePanelShown = panel->ActiveSelf();
  std::ifstream in(report);
  end.report.assign(std::istreambuf_iterator<char>(in), {});
  return end;
}

KeyScript Press(std::initializer_list<std::pair<long, int>> presses) {
  KeyScript s{{1, {Up, true}}};  // the accelerator is held from the first frame
  for (auto [frame, key] : presses) {
    s.insert({frame, {key, true}});
    s.insert({frame + 1, {key, false}});
  }
  return s;
}

}  // namespace

TEST(FreeDriveRunEvents, RestartsPausesAndLeavingAreRecordedAndReplayed) {
  struct Case {
    const char* name;
    KeyScript keys;
    std::vector<Skidpan::RunEvent> events;  // what the recording holds, in order
    bool endsPaused;
  };
  using E = Skidpan::RunEvent;
  const Case cases[] = {
      {"restart", Press({{180, 'r'}, {300, engine::key::Escape}}), {E::Restart, E::Leave}, false},
      {"restart while paused", Press({{180, 'p'}, {220, 'r'}, {340, engine::key::Escape}}),
       {E::Pause, E::Restart, E::Leave}, false},
      {"pause, go on, restart", Press({{120, 'p'}, {150, 'p'}, {200, 'r'}, {320, engine::key::Escape}}),
       {E::Pause, E::Resume, E::Restart, E::Leave}, false},
      {"leave while paused", Press({{150, 'p'}, {200, engine::key::Escape}}), {E::Pause, E::Leave}, true},
  };
  fs::path dir = TempDir("table");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string rec = (dir / "rec.txt").string();
    const End window = Drive(true, dir, (dir / "window.json").string(), c.keys, {{"record", rec}});
    Skidpan::InputRecording r;
    std::string error;
    ASSERT_TRUE(Skidpan::InputRecording::Load(rec, r, error)) << error;
    ASSERT_EQ(r.events.size(), c.events.size());
    for (size_t i = 0; i < c.events.size(); ++i) EXPECT_EQ(r.events[i].what, c.events[i]) << i;
    EXPECT_EQ(r.events.back().frame + 1, r.frameSeconds.size()) << "leaving ends the run in its frame";

    // After a restart the drive runs: game time passes and the kart drives off again.
    EXPECT_EQ(window.pausePanelShown, c.endsPaused) << "the pause panel shows exactly while paused";
    EXPECT_EQ(window.timeScale, c.endsPaused ? 0.0f : 1.0f);
    if (!c.endsPaused) {
      EXPECT_GT(window.kartSpeed, 5.0f);
      EXPECT_GT(r.frameSeconds.back(), 0.0f);
    }

    const End replay = Drive(false, dir, (dir / "replay.json").string(), {}, {{"replay", rec}});
    EXPECT_EQ(replay.frames, window.frames);
    EXPECT_EQ(replay.kartPosition.z, window.kartPosition.z) << "the replay ends somewhere else";
    EXPECT_EQ(replay.kartPosition.x, window.kartPosition.x);
    EXPECT_EQ(replay.report, window.report);
  }
}

// A viewer's keys do not change a replay: P and R in a windowed replay are
// ignored (the recording decides), Escape still leaves.
TEST(FreeDriveRunEvents, AReplayIgnoresTheViewersPauseAndRestart) {
  fs::path dir = TempDir("viewer");
  const std::string rec = (dir / "rec.txt").string();
  const End recorded = Drive(false, dir, (dir / "rec.json").string(), Press({{100, 'r'}, {250, engine::key::Escape}}),
                             {{"record", rec}});
  const End watched = Drive(true, dir, (dir / "watched.json").string(), Press({{60, 'p'}, {140, 'r'}}), {{"replay", rec}});
  EXPECT_EQ(watched.report, recorded.report);
  EXPECT_EQ(watched.kartPosition.z, recorded.kartPosition.z);
  const End left = Drive(true, dir, (dir / "left.json").string(), Press({{50, engine::key::Escape}}), {{"replay", rec}});
  EXPECT_EQ(left.frames, 51);
}
