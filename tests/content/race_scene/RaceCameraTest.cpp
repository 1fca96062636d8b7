// The race's chase camera follows the car the set-up chose: the set-up assigns
// the camera's target after the camera was created, and the camera must follow
// it rather than stand at the start line for the whole race.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "camera/KartCamera.h"
#include "content/race_scene/RaceScene.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/SettingsStore.h"
#include "kart/Kart.h"

namespace {
// A headless race on level 0 with the player's kart on autopilot, started and
// through its first frame (the scene change finishes at the end of it).
struct HeadlessRace {
  engine::PhysicsWorld physics;
  engine::World world;
  engine::SettingsStore store;

  explicit HeadlessRace(bool screens) {
    world.AddSystem(&physics);
    world.Provide(&store);
    store.SetInt("level", 0);
    store.SetInt("SelectedBike", 1);
    content::GamePlayConfig config;
    config.assetsDir = std::filesystem::path(SKIDPAN_SOURCE_DIR) / "assets";
    config.visuals = false;
    config.screens = screens;
    config.autopilot = true;
    content::RegisterGamePlayScene(world, config);
    started = world.LoadScene("GamePlay");
    world.Tick(0);
  }
  bool started = false;
};
}  // namespace

TEST(RaceCamera, FollowsThePlayersKartAroundTheTrack) {
  HeadlessRace race(true);  // a headless race without screens has no camera at all
  ASSERT_TRUE(race.started);
  engine::World& world = race.world;

  auto* camera = world.FindObjectOfType<Skidpan::KartCamera>();
  ASSERT_NE(camera, nullptr);
  const float frame = 1.0f / 60;
  for (int i = 0; i < 60 * 12; ++i) world.Tick(frame);  // the start hold, then well into the first lap
  Skidpan::Kart* kart = camera->targetKart.Get();
  ASSERT_NE(kart, nullptr) << "the set-up points the camera at the player's kart";
  const engine::Vector3 k = kart->GetTransform().Position();
  const engine::Vector3 c = camera->GetTransform().Position();
  ASSERT_GT(kart->GetTransform().Position().Magnitude(), 0.0f);
  EXPECT_LT((k - c).Magnitude(), 15.0f) << "the camera stays behind its kart";
  const engine::Vector3 start = c;
  for (int i = 0; i < 60 * 4; ++i) world.Tick(frame);
  EXPECT_GT((camera->GetTransform().Position() - start).Magnitude(), 20.0f) << "the camera moves with the racing kart";
}

TEST(RaceCamera, APlainHeadlessRaceHasNone) {
  HeadlessRace race(false);
  ASSERT_TRUE(race.started);
  engine::World& world = race.world;
  for (int i = 0; i < 60 * 4; ++i) world.Tick(1.0f / 60);  // through the set-up and the start
  EXPECT_EQ(world.FindObjectOfType<Skidpan::KartCamera>(), nullptr);
  auto* kart = world.FindObjectOfType<Skidpan::Kart>();
  ASSERT_NE(kart, nullptr);
}
