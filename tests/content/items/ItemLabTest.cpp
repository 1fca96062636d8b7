// Items driven headless in the kart lab: flights, bounces, homing, hits, the turbo.
#include <gtest/gtest.h>

#include "content/items/ItemKinds.h"
#include "content/kart_lab/KartLab.h"
#include "engine/physics/Physics.h"

using content::KartLabConfig;
using content::KartLabLog;
using content::LabEvent;
using engine::Vector3;

namespace {

// Plays whole item scripts in the kart lab and judges them by the log they leave. Constructing the
// fixture does all the work: it parses the script, loads the shipped item kinds, builds the scene
// and ticks the world until the log reports the end, so a test body only reads results. The
// physics system is handed to the world by address and is taken out again in the destructor, while
// both still exist. Tests pick events out of the log by name, then compare their times, kart
// numbers and detail text.
struct ItemLab {
  engine::PhysicsWorld physics;
  engine::World world{5};
  std::shared_ptr<KartLabLog> log = std::make_shared<KartLabLog>();

  ItemLab(const std::string& ground, const std::string& script) {
    world.AddSystem(&physics);
    KartLabConfig config;
    config.ground = ground;
    std::string error;
    EXPECT_TRUE(content::ParseDriveScript(script, config.script, error)) << error;
    auto kinds = content::items::LoadItemKinds(content::items::ItemKindsPath(SKIDPAN_SOURCE_DIR "/assets"));
    EXPECT_TRUE(kinds.ok());
    config.itemKinds = kinds.kinds;
    EXPECT_TRUE(content::BuildKartLabScene(world.CurrentScene(), config, log, error)) << error;
    world.Flush();
    // The cap of 100000 ticks, about 1667 simulated seconds, keeps a log that never finishes from
    // hanging the suite.
    for (int i = 0; i < 100000 && !log->Finished(); ++i) world.Tick(1.0f / 60.0f);
  }
  ~ItemLab() { world.RemoveSystem(&physics); }

  // The pointers refer into the log's own event list, so they hold only while that list is
  // unchanged. The run is over once the constructor returns.
  std::vector<const LabEvent*> Events(std::string_view name) const {
    std::vector<const LabEvent*> out;
    for (const LabEvent& e : log->events)
      if (e.name == name) out.push_back(&e);
    return out;
  }
  int TotalTargetSpins() const {
    int n = 0;
    for (auto& t : log->targets) n += t.spinOuts;
    return n;
  }
};

}  // namespace

TEST(ItemLab, RocketAtAKartTwentyMetresAheadHitsIt) {
  // Each segment's t is a duration: the rocket is given in the first half second, cast from 0.5 s,
  // and has 3 s to fly.
  ItemLab lab("arena", R"([{"t": 0.5, "give": "Rocket"}, {"t": 3, "cast": true}])");
  ASSERT_EQ(lab.Events("cast").size(), 1u);
  auto spawned = lab.Events("projectileSpawned");
  ASSERT_EQ(spawned.size(), 1u);
  auto target = lab.Events("projectileTarget");
  ASSERT_EQ(target.size(), 1u);
  EXPECT_EQ(target[0]->kart, 1) << "homes on the kart straight ahead";
  auto hits = lab.Events("projectileHitKart");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->kart, 1);
  EXPECT_LT(hits[0]->t - spawned[0]->t, 1.5f);
  // Kart numbers in events are one higher than the index into targets: kart 1 is targets[0].
  EXPECT_EQ(lab.log->targets[0].spinOuts, 1);
  EXPECT_EQ(lab.TotalTargetSpins(), 1) << "only the kart it hit";
  auto destroyed = lab.Events("projectileDestroyed");
  ASSERT_EQ(destroyed.size(), 1u);
  EXPECT_EQ(destroyed[0]->detail, "Rocket: kartHit");
  EXPECT_EQ(lab.log->samples.back().spinningOut, false) << "the caster is never hit";
}

TEST(ItemLab, RocketTurnedAwayFromEveryTargetFliesIntoAWall) {
  // The kart turns to face the empty south-east; no target lies within the rocket's cone.
  ItemLab lab("arena", R"([{"t": 0.5, "give": "Rocket", "steer": 1, "accel": 0.3}, {"t": 1.2, "steer": 1, "accel": 0.3},
                           {"t": 6, "cast": true}])");
  // Exactly one cast must have happened, otherwise the missing hit below would prove nothing.
  ASSERT_EQ(lab.Events("cast").size(), 1u);
  EXPECT_TRUE(lab.Events("projectileHitKart").empty());
  auto destroyed = lab.Events("projectileDestroyed");
  ASSERT_EQ(destroyed.size(), 1u);
  EXPECT_EQ(destroyed[0]->detail, "Rocket: wallHit");
}

TEST(ItemLab, BounceShotDownAWalledCorridorBouncesThenExpires) {
  ItemLab lab("walls", R"([{"t": 2, "accel": 1, "give": "Bounce"}, {"t": 0.25, "accel": 1, "steer": 1},
                           {"t": 7, "cast": true}])");
  auto bounces = lab.Events("projectileBounced");
  EXPECT_EQ(bounces.size(), 4u) << "maxBounces of the shipped bounce shot";
  for (size_t i = 1; i < bounces.size(); ++i) {
    EXPECT_GT(bounces[i]->args[0].z, bounces[i - 1]->args[0].z) << "keeps going down the corridor";
    // The product is negative only when two successive bounces lie on opposite sides of x = 0: 4
    // and -4 give -16.
    EXPECT_LT(bounces[i]->args[0].x * bounces[i - 1]->args[0].x, 0.0f) << "wall to wall";
  }
  auto destroyed = lab.Events("projectileDestroyed");
  ASSERT_EQ(destroyed.size(), 1u);
  EXPECT_EQ(destroyed[0]->detail, "Bounce: tooManyBounces");
}

TEST(ItemLab, BombIsLobbedAndSpinsOutTheKartItLandsOn) {
  ItemLab lab("arena", R"([{"t": 0.5, "give": "Bomb"}, {"t": 4, "cast": true}])");
  auto spawned = lab.Events("projectileSpawned");
  ASSERT_EQ(spawned.size(), 1u);
  auto hits = lab.Events("projectileHitKart");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->kart, 1);
  EXPECT_GT(hits[0]->t - spawned[0]->t, 0.8f) << "slower than a rocket";
  EXPECT_EQ(lab.log->targets[0].spinOuts, 1);
}

TEST(ItemLab, TurboGivesASurge) {
  // The same drive with and without a turbo at 2 s.
  ItemLab plain("flat", R"([{"t": 2, "accel": 1, "give": "Turbo"}, {"t": 1.5, "accel": 1}])");
  ItemLab turbo("flat", R"([{"t": 2, "accel": 1, "give": "Turbo"}, {"t": 1.5, "accel": 1, "cast": true}])");
  // Forward speed at the first sample at or after t. The small tolerance absorbs rounding in the
  // sample times, and a run that ended earlier gives 0.
  auto speedAt = [](const ItemLab& l, float t) {
    for (auto& s : l.log->samples)
      if (s.t >= t - 1e-4f) return s.localVel.z;
    return 0.0f;
  };
  EXPECT_GT(speedAt(turbo, 2.1f) - speedAt(plain, 2.1f), 4.0f) << "a push at once";
  EXPECT_GT(speedAt(turbo, 3.4f) - speedAt(plain, 3.4f), 4.0f) << "and a boost that lasts";
  EXPECT_EQ(turbo.log->CountEvents("boostStart"), 1);
}

TEST(ItemLab, ACastRefusedIsReportedAndTheSameRunRepeatsExactly) {
  // The first cast comes at the start and is refused. The second segment begins at 0.15 s, past
  // the 0.1 s limit, so its cast goes through.
  ItemLab a("arena", R"([{"t": 0.15, "give": "Rocket", "cast": true}, {"t": 0.5, "cast": true}, {"t": 2}])");
  auto refused = a.Events("castRefused");
  ASSERT_EQ(refused.size(), 1u) << "a cast in the first 0.1 s does nothing";
  ASSERT_EQ(a.Events("cast").size(), 1u);
  ItemLab b("arena", R"([{"t": 0.15, "give": "Rocket", "cast": true}, {"t": 0.5, "cast": true}, {"t": 2}])");
  // Comparing the whole report as text covers every sample and event written to it, so the
  // smallest drift between the runs shows.
  EXPECT_EQ(a.log->ToJson(), b.log->ToJson());
}
