// Laps, results, distance and respawn of CarCpmanager.
#include <gtest/gtest.h>

#include "drivers/BasicWaypoint.h"
#include "drivers/BasicWaypointFollowerPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Label.h"
#include "race/CarCpmanager.h"

using engine::Vector3;

namespace {
// Skips the wait at the end of a level: Levelcompleted goes straight on to the counter, so a test
// can see at once how often a finish reached the flow and how many stars were announced.
class FakeFlow : public RaceFlow {
 public:
  int completeStarts = 0;
  int starSounds = 0;
  void Levelcompleted() override { StartLevelCompletedWait(); }
  void StartLevelCompletedWait() override { ++completeStarts; }
  void StarAwarded() override { ++starSounds; }
};

// A world with one kart, a finish line and the flow, store, score label and stars that a finish
// touches. It has no physics system, so crossings are reported by calling OnTriggerEnter directly.
struct LapWorld {
  engine::World w;
  engine::SettingsStore store;
  FakeFlow* flow;
  CarCpmanager* laps;
  engine::BoxCollider* finish;
  engine::ui::Label* score;
  engine::SceneObject* stars[3];

  explicit LapWorld(bool player = true) {
    w.Provide(&store);
    auto& g = w.CreateObject("GameManager");
    flow = &g.AddComponent<FakeFlow>();
    RaceFlow::running = flow;
    score = &w.CreateObject("Score").AddComponent<engine::ui::Label>();
    flow->LevelCompletedscore = score;
    for (auto*& s : stars) {
      s = &w.CreateObject("Star");
      s->SetActive(false);
      flow->stars.push_back(s);
    }
    auto& f = w.CreateObject("Finish");
    f.tag = "Finish";
    finish = &f.AddComponent<engine::BoxCollider>();
    finish->isTrigger = true;
    auto& k = w.CreateObject("Kart");
    laps = &k.AddComponent<CarCpmanager>();
    laps->player = player;
    laps->gm = flow;
    w.Flush();
    w.Tick(0.02f);
  }
  // RaceFlow::running is static and would otherwise keep pointing at a flow that dies with this
  // world.
  ~LapWorld() { RaceFlow::running = nullptr; }
  void Cross() { laps->OnTriggerEnter(*finish); }
  void Wait(float s) {
    // Adding 0.5 rounds to the nearest frame count. Without it, a quotient just under a whole
    // number, such as 104.99 for 2.1 s, would lose a frame.
    for (int i = 0; i < int(s / 0.02f + 0.5f); ++i) w.Tick(0.02f);
  }
};
}  // namespace

// The kart starts with two laps done, so one crossing finishes the race. Each star is worth 100
// coins on top of the 50 already stored: second place ends at 250. The record key is "level" plus
// the stored level number, and a second place overwrites the earlier 3 with 2.
TEST(CarCpmanager, StarsCoinsAndRecordForEachPlace) {
  struct Case { int place, stars, coins; } cases[] = {{1, 3, 300}, {2, 2, 200}, {3, 1, 100}, {4, 0, 0}};
  for (auto c : cases) {
    LapWorld lw;
    lw.store.SetInt("level", 2);
    lw.store.SetInt("level2", 3);  // an earlier record, replaced by any top-three result
    lw.store.SetInt("TotalEarning", 50);
    lw.laps->laps = 2;
    lw.laps->carPosition = c.place;
    lw.Cross();
    EXPECT_EQ(lw.laps->laps, 3);
    EXPECT_EQ(lw.flow->completeStarts, 1) << "place " << c.place;
    EXPECT_EQ(lw.flow->starSounds, c.stars) << "place " << c.place;
    EXPECT_EQ(lw.store.GetInt("TotalEarning"), 50 + c.coins) << "place " << c.place;
    EXPECT_EQ(lw.score->text, std::to_string(c.coins)) << "place " << c.place;
    EXPECT_EQ(lw.store.GetInt("level2"), c.stars ? c.stars : 3) << "below third the record stays";
    for (int s = 0; s < 3; ++s) EXPECT_EQ(lw.stars[s]->ActiveSelf(), s < c.stars) << "place " << c.place;
  }
}

// Every crossing that gets through blocks the line for 2 s, whether it counts as a lap or not. The
// blocked crossing after 1 s does not restart that time: the line is open again 2.1 s after the
// first one, where a restart would have held it until 3 s.
TEST(CarCpmanager, FinishLineDebounceAndTheWrongWay) {
  LapWorld lw;
  auto& watchObj = lw.w.CreateObject("Watch");
  auto& watch = watchObj.AddComponent<Skidpan::BasicWaypointFollowerPlayer>();
  lw.laps->basic = &watch;
  watch.wrong = true;
  lw.Cross();
  EXPECT_EQ(lw.laps->laps, 0) << "a wrong-way crossing is not counted";
  EXPECT_TRUE(lw.laps->oncelap) << "but it blocks the line";
  watch.wrong = false;
  lw.Wait(1.0f);
  lw.Cross();
  EXPECT_EQ(lw.laps->laps, 0) << "within 2 s of a crossing the line is blocked";
  lw.Wait(1.1f);
  EXPECT_FALSE(lw.laps->oncelap);
  lw.Cross();
  EXPECT_EQ(lw.laps->laps, 1);
  lw.Cross();
  EXPECT_EQ(lw.laps->laps, 1);
}

// Each wait of 2.1 s outlasts the 2 s block on the line, so all three crossings count. The last
// wait also covers the 0.7 s after which the kart is held by making its body kinematic.
TEST(CarCpmanager, ComputerKartHeldAfterItsThirdLap) {
  LapWorld lw(false);
  auto& body = lw.laps->Object().AddComponent<engine::Rigidbody>();
  lw.w.Flush();
  for (int i = 0; i < 3; ++i) {
    lw.Cross();
    lw.Wait(2.1f);
  }
  EXPECT_EQ(lw.laps->laps, 3);
  EXPECT_TRUE(lw.laps->Finished());
  EXPECT_TRUE(body.isKinematic) << "held 0.7 s after finishing";
  EXPECT_EQ(lw.flow->completeStarts, 0) << "only the player's finish ends the race";
  EXPECT_EQ(lw.laps->FinishPlace(), 1);
}

// Distance adds up the movement between frames, while a checkpoint replaces the total with its own
// value and becomes the place to respawn. The move to (3, 0, 4) is 5 m long, which gives the first
// expected number.
TEST(CarCpmanager, DistanceFromTheGridSlotAndNotTheRespawnJump) {
  LapWorld lw;
  engine::Transform& t = lw.laps->GetTransform();
  auto& cpObj = lw.w.CreateObject("Checkpoint");
  cpObj.tag = "checkpoint";
  cpObj.GetTransform().SetPosition({500, 0, 0});
  auto& cp = cpObj.AddComponent<Skidpan::BasicWaypoint>();
  cp.distance = 120;
  auto& cpCol = cpObj.AddComponent<engine::BoxCollider>();
  lw.w.Flush();
  // A fresh kart on its slot 200 m from the origin: no distance yet.
  LapWorld fresh;
  fresh.laps->GetTransform().SetPosition({200, 0, 0});
  EXPECT_FLOAT_EQ(fresh.laps->distance, 0);

  t.SetPosition({3, 0, 4});
  lw.w.Tick(0.02f);
  const float before = lw.laps->distance;
  EXPECT_NEAR(before, 5, 1e-4f) << "the first step counted the kart from where it started (the origin here)";
  lw.laps->OnTriggerEnter(cpCol);
  EXPECT_FLOAT_EQ(lw.laps->distance, 120) << "a checkpoint sets its route distance";
  // The kart jumps about 497 m here. If the next frame measured from the old position, that jump
  // would be added to the 120.
  lw.laps->Respawn();
  lw.w.Tick(0.02f);
  EXPECT_FLOAT_EQ(lw.laps->distance, 120) << "the jump back to the checkpoint adds nothing";
  EXPECT_EQ(t.Position(), Vector3(500, 0, 0));
  EXPECT_EQ(lw.laps->Respawns(), 1);
}

// At a height of -40 the kart counts as fallen, which starts the respawn sequence and does not
// move it at once. After 0.1 s nothing has happened yet; after 0.9 s it has been moved exactly
// once, to the slot's full position and not just lifted where it fell.
TEST(CarCpmanager, FallingBelowTheLevelPutsTheKartBack) {
  LapWorld lw;
  auto& slot = lw.w.CreateObject("Slot");
  slot.GetTransform().SetPosition({10, 5, 10});
  lw.laps->respawn = &slot.GetTransform();
  lw.laps->GetTransform().SetPosition({10, -40, 30});
  lw.Wait(0.1f);
  EXPECT_EQ(lw.laps->Respawns(), 0) << "put back after the 0.7 s of the respawn sequence";
  lw.Wait(0.8f);
  EXPECT_EQ(lw.laps->Respawns(), 1);
  EXPECT_EQ(lw.laps->GetTransform().Position(), Vector3(10, 5, 10));
}
