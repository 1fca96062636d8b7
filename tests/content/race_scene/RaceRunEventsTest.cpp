// The race shares the restart key's path with free drive: a restart while
// paused gives a running race with its sound, and a recording of a race with
// a pause and a restart replays as the same race.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "content/race_scene/RaceScene.h"
#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/GameManager.h"
#include "input/InputRecording.h"
#include "kart/Kart.h"

namespace {

namespace fs = std::filesystem;

// The state a run is left in. The starting values of timeScale, volume and paused all fail the
// test's checks, so a race that never got going cannot pass for a good one.
struct End {
  engine::Vector3 kart;
  float timeScale = -1;
  float volume = -1;
  bool paused = true;
};

// Keys down (true) or up (false) before the given frame; 1200 frames of 1/60 s.
End Race(bool window, const fs::path& dir, const std::multimap<long, std::pair<int, bool>>& keys,
         std::pair<const char*, std::string> recording) {
  engine::SceneCatalog catalog;
  content::AddRaceScene(catalog);
  engine::AppOptions o;
  o.headless = !window;
  o.assetsDir = SKIDPAN_SOURCE_DIR "/assets";
  // Each run has its own data folder, so nothing the first one stores can change the replay.
  o.dataDir = (dir / (window ? "window" : "headless")).string();
  o.extra["race"] = "0";
  o.extra["no-items"] = "";
  // The pair is the option's name, record or replay, and the path of the recording.
  o.extra[recording.first] = recording.second;
  engine::App app(o);
  auto& input = app.AddSystem<engine::InputSystem>();
  app.AddSystem<engine::AudioSystem>();
  app.AddSystem<engine::PhysicsWorld>();
  app.AddSystem<engine::NullRenderer>();
  // Called for each frame: it feeds the keys due, then sets the frame's length. The counter lives
  // inside the lambda. Frame 0 has no length, and the calls for frames 0 to 1199 return true,
  // which makes nearly 20 seconds of race.
  app.SetFrameLengths([&, frame = 0L](float& seconds) mutable {
    auto [from, to] = keys.equal_range(frame);
    for (auto it = from; it != to; ++it) input.SetKey(it->second.first, it->second.second);
    seconds = frame == 0 ? 0.0f : 1.0f / 60;
    return ++frame <= 1200;
  });
  End end;
  std::string error;
  if (!catalog.Find("race")->setup(app, error)) {
    ADD_FAILURE() << error;
    return end;
  }
  app.Run();
  engine::World& world = app.GetWorld();
  end.timeScale = world.time.timeScale;
  end.volume = engine::MasterVolume(world);
  // Read while the app still exists. Without a manager or a car at the chosen index, the kart's
  // position keeps its starting value.
  if (GameManager* g = GameManager::instance) {
    end.paused = g->Paused();
    if (GameManager::CarIndex >= 0 && GameManager::CarIndex < int(g->player.size()))
      if (engine::SceneObject* car = g->player[size_t(GameManager::CarIndex)].Get())
        end.kart = car->GetTransform().Position();
  }
  return end;
}

}  // namespace

TEST(RaceRunEvents, ARestartWhilePausedRacesOnAndReplaysTheSame) {
  fs::path dir = fs::temp_directory_path() / ("skidpan-race-runevents-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string rec = (dir / "rec.txt").string();
  // Up is held from frame 1 to the end. The pause comes at frame 400, and the restart 40 frames
  // later, while the race still stands.
  std::multimap<long, std::pair<int, bool>> keys = {
      {1, {engine::key::Up, true}}, {400, {'p', true}}, {401, {'p', false}},  // after the start hold
      {440, {'r', true}},           {441, {'r', false}}};
  const End window = Race(true, dir, keys, {"record", rec});
  EXPECT_FALSE(window.paused);
  EXPECT_EQ(window.timeScale, 1.0f);
  EXPECT_EQ(window.volume, 1.0f) << "the pause's silence outlived the restart";

  Skidpan::InputRecording r;
  std::string error;
  ASSERT_TRUE(Skidpan::InputRecording::Load(rec, r, error)) << error;
  // Only the two presses count as events; the releases and the held Up key must not appear here.
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_EQ(r.events[0].what, Skidpan::RunEvent::Pause);
  EXPECT_EQ(r.events[1].what, Skidpan::RunEvent::Restart);

  // No keys are passed, so whatever drives this race comes from the recording. The positions are
  // compared exactly, because equal frame lengths and input must give equal results.
  const End replay = Race(false, dir, {}, {"replay", rec});
  EXPECT_EQ(replay.kart.z, window.kart.z) << "the replay raced somewhere else";
  EXPECT_EQ(replay.kart.x, window.kart.x);
  // Two karts that never left zero would also agree, so the position must differ from it.
  EXPECT_NE(window.kart.z, 0.0f);
}
