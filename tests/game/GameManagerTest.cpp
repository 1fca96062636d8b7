// The level play manager: environment table, loading bar, start hold, the
// level-complete sequence with unlocking and pause, and leaving the race.
#include <gtest/gtest.h>

#include "drivers/BasicWaypoint.h"
#include "drivers/BasicWaypointFollowerDrift.h"
#include "drivers/Level_Info.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameManager.h"
#include "race/RaceManager.h"

// Level 0 has a variant of its own, 1 and 11 share variant 1, and 2, 6 and 8 share variant 2. The
// other numbers tried give 3, including -1 and 1000, so a level outside the list still gets an
// environment.
TEST(GameManagerRules, EnvironmentVariantByLevel) {
  struct Case { int level, variant; } cases[] = {{0, 0}, {1, 1}, {11, 1}, {2, 2}, {6, 2}, {8, 2},
                                                 {3, 3}, {10, 3}, {12, 3}, {-1, 3}, {1000, 3}};
  for (auto c : cases) EXPECT_EQ(EnvironmentVariantOf(c.level), c.variant) << "level " << c.level;
}

// The fraction is dropped and not rounded: 0.9 * 112 = 100.8 gives 100. Progress is held between 0
// and 1 first, so 2 gives 112 and -1 gives 0.
TEST(GameManagerRules, LoadingBarIsProgressTimes112Truncated) {
  struct Case { float progress; int bar; } cases[] = {{0, 0}, {0.5f, 56}, {0.9f, 100}, {1, 112}, {2, 112}, {-1, 0}};
  for (auto c : cases) EXPECT_EQ(LoadingBarValue(c.progress), c.bar) << c.progress;
}

namespace {
// A race scene in miniature: levels with a route, spawn points and checkpoints,
// one player car, one computer kart, the manager and its panels.
struct RaceWorld {
  engine::World w;
  engine::SettingsStore store;
  GameManager* gm = nullptr;
  engine::SceneObject* ai = nullptr;
  engine::SceneObject* car = nullptr;
  Skidpan::BasicWaypointFollowerDrift* driver = nullptr;
  engine::SceneObject *canvas, *done, *pause, *next, *loading;

  explicit RaceWorld(int levelCount = 3, int level = 0, int unlocked = 0) {
    w.Provide(&store);
    // The stored values are in place before the manager is created, since it takes the level to
    // race from the store.
    store.SetInt("level", level);
    store.SetInt("UnlockedLevel", unlocked);
    store.SetInt("SelectedBike", 1);
    // Empty scenes are enough, because the tests only check which scene name is current after
    // leaving the race.
    w.AddScene("GamePlay", [](engine::Scene&) {});
    w.AddScene("MainMenu", [](engine::Scene&) {});
    auto& m = w.CreateObject("GameManager");
    gm = &m.AddComponent<GameManager>();
    gm->rm = &m.AddComponent<RaceManager>();
    for (int i = 0; i < levelCount; ++i) {
      auto& root = w.CreateObject("Level");
      auto& info = root.AddComponent<Level_Info>();
      auto& route = w.CreateObject("Route", &root.GetTransform());
      auto& wp = w.CreateObject("wp", &route.GetTransform()).AddComponent<Skidpan::BasicWaypoint>();
      // A route of one waypoint that leads back to itself, so following it does not run into a
      // missing next point.
      wp.nextPoint = &wp;
      auto& cps = w.CreateObject("Checkpoints", &root.GetTransform());
      w.CreateObject("cp", &cps.GetTransform()).AddComponent<Skidpan::BasicWaypoint>();
      info.chkpointholder = &cps.GetTransform();
      auto& spawn = w.CreateObject("Spawn", &root.GetTransform());
      // The x position equals the level's index, so a kart's position tells which level's spawn
      // point was used: level 1 puts it at (1, 0, 5).
      spawn.GetTransform().SetPosition({float(i), 0, 5});
      info.playerSpawnpoint = &spawn.GetTransform();
      info.AiSpwanPoint1 = &spawn.GetTransform();
      // All levels start switched off, so an active one can only have been switched on by the
      // manager.
      root.SetActive(false);
      gm->levels.push_back(&info);
    }
    car = &w.CreateObject("Car");
    car->AddComponent<CarCpmanager>();
    car->SetActive(false);
    gm->player.push_back(car);
    ai = &w.CreateObject("Ai");
    driver = &ai->AddComponent<Skidpan::BasicWaypointFollowerDrift>();
    ai->AddComponent<CarCpmanager>();
    gm->Ai.push_back(ai);
    gm->rm->carfordistance = {car->GetComponent<CarCpmanager>(), ai->GetComponent<CarCpmanager>()};
    auto panel = [&](const char* name) {
      auto& o = w.CreateObject(name);
      o.SetActive(false);
      return &o;
    };
    canvas = panel("Canvas");
    done = panel("Done");
    pause = panel("Pause");
    // Unlike the panels this one starts active, so finding it off on the last level shows that the
    // manager hid it.
    next = &w.CreateObject("Next");
    loading = panel("Loading");
    gm->canvas = canvas;
    gm->lvlCompleted = done;
    gm->pausePnl = pause;
    gm->nextButton = next;
    gm->LoadingPnl = loading;
    // Comes last, after all the manager's lists and panels have been filled in, so it starts with
    // a complete scene.
    w.Flush();
  }
  void Run(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame: 3.4 s is 170 frames even if the
    // float quotient falls slightly below.
    for (int i = 0; i < int(seconds / 0.02f + 0.5f); ++i) w.Tick(0.02f);
  }
};
}  // namespace

TEST(GameManager, SetUpPlacesTheKartsAndHoldsTheComputerDriversForThreeAndAHalfSeconds) {
  RaceWorld r(3, 1);
  r.w.Tick(0.02f);
  EXPECT_TRUE(r.gm->levels[1]->Object().ActiveSelf()) << "the raced level is switched on";
  EXPECT_FALSE(r.gm->levels[0]->Object().ActiveSelf());
  EXPECT_TRUE(r.car->ActiveSelf());
  EXPECT_EQ(r.car->GetTransform().Position(), engine::Vector3(1, 0, 5));
  EXPECT_EQ(r.driver->targetPoint.Get(), Skidpan::FirstRouteWaypoint(*r.gm->levels[1]));
  EXPECT_FALSE(r.driver->Enabled());
  r.Run(3.4f);
  EXPECT_FALSE(r.driver->Enabled()) << "still held at 3.42 s";
  EXPECT_FALSE(r.canvas->ActiveSelf());
  // The earlier tick and 3.4 s make 3.42 s; five more frames reach 3.52 s, just past the end of
  // the hold.
  r.Run(0.1f);
  EXPECT_TRUE(r.driver->Enabled()) << "let go at 3.5 s";
  EXPECT_TRUE(r.canvas->ActiveSelf()) << "the display comes on in the same frame";
}

TEST(GameManager, CompletionUnlocksTheNextLevelOnceAndPauseHoldsItsWait) {
  RaceWorld r(3, 1, 1);
  r.w.Tick(0.02f);
  r.gm->StartLevelCompletedWait();
  r.Run(0.5f);
  r.gm->pauseBtn();
  EXPECT_EQ(r.w.time.timeScale, 0);
  for (int i = 0; i < 100; ++i) r.w.Tick(0.02f);  // two seconds paused
  EXPECT_FALSE(r.done->ActiveSelf()) << "the 1 s wait stands still while paused";
  r.gm->Resume();
  // With the 0.5 s before the pause this makes 1.1 s of running time. Had the 2 s of pause
  // counted, the panel would have shown before Resume().
  r.Run(0.6f);
  EXPECT_TRUE(r.done->ActiveSelf());
  EXPECT_EQ(r.w.time.timeScale, 0) << "the result panel freezes the game";
  EXPECT_EQ(r.store.GetInt("UnlockedLevel"), 2);
  r.gm->StartLevelCompletedWait();  // a second finish in the same scene changes nothing
  // The result panel left the clock at 0, so it has to be set running again or the second wait
  // could not elapse and the check would prove nothing.
  r.w.time.timeScale = 1;
  r.Run(1.2f);
  EXPECT_EQ(r.store.GetInt("UnlockedLevel"), 2);

  RaceWorld again(3, 1, 2);  // level 1 finished again with level 2 unlocked
  again.w.Tick(0.02f);
  again.gm->StartLevelCompletedWait();
  again.Run(1.1f);
  // The stored value is already past the finished level, so it stays at 2 and is neither raised to
  // 3 nor set back.
  EXPECT_EQ(again.store.GetInt("UnlockedLevel"), 2);
}

TEST(GameManager, RestartNextAndHome) {
  struct Case { const char* button; int levelAfter; const char* scene; } cases[] = {
      {"Restart", 1, "GamePlay"}, {"Next", 2, "GamePlay"}, {"Home", 1, "MainMenu"}};
  for (auto c : cases) {
    RaceWorld r(3, 1);
    r.w.Tick(0.02f);
    r.gm->pauseBtn();  // from the pause panel: leaving ends the pause with the frozen clock
    std::string b = c.button;
    if (b == "Restart") r.gm->Restart();
    if (b == "Next") r.gm->NextButton();
    if (b == "Home") r.gm->HomeButton();
    // Only Next changes the stored level, from 1 to 2; Restart and Home leave it for the scene
    // that loads after them.
    EXPECT_EQ(r.store.GetInt("level"), c.levelAfter) << c.button;
    EXPECT_TRUE(r.loading->ActiveSelf()) << c.button;
    EXPECT_EQ(r.w.time.timeScale, 1) << c.button;
    EXPECT_FALSE(r.gm->Paused()) << c.button;
    EXPECT_FALSE(r.pause->ActiveSelf()) << c.button;
    // Gives the scene change time to happen. The manager and panel checks stand before it because
    // those objects belong to the scene being left.
    for (int i = 0; i < 20; ++i) r.w.Tick(0.02f);
    EXPECT_EQ(r.w.CurrentScene().Name(), c.scene) << c.button;
  }
}

TEST(GameManager, TheLastLevelOffersNoNextAndNextNeverPassesIt) {
  RaceWorld r(3, 2);
  r.w.Tick(0.02f);
  EXPECT_FALSE(r.next->ActiveSelf());
  r.gm->NextButton();
  // With three levels the last index is 2, so the method keeps the limit itself and does not rely
  // on the button being hidden.
  EXPECT_EQ(r.store.GetInt("level"), 2);

  RaceWorld first(3, 0);
  first.w.Tick(0.02f);
  EXPECT_TRUE(first.next->ActiveSelf());
}

TEST(GameManager, AStoredLevelPastTheListIsBroughtIntoRange) {
  RaceWorld r(3, 7);
  r.w.Tick(0.02f);
  EXPECT_EQ(r.gm->currentLevel, 2);
  // The corrected level is also written back, so the store and the manager agree: 7 with three
  // levels becomes 2 in both.
  EXPECT_EQ(r.store.GetInt("level"), 2);
  EXPECT_TRUE(r.gm->levels[2]->Object().ActiveSelf());
}
