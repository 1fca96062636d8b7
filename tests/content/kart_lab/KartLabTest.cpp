// Kart-lab scenarios: the default kart on each ground, driven by a script.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "content/kart_lab/KartLab.h"
#include "engine/physics/Physics.h"

using content::KartLabConfig;
using content::KartLabLog;
using engine::Vector3;

namespace {

// A world with physics, the lab built into it, run at the app's 1/60 s frames.
struct Lab {
  // Members are destroyed in reverse order, so physics outlives the world that holds its address.
  engine::PhysicsWorld physics;
  engine::World world{3};
  std::shared_ptr<KartLabLog> log = std::make_shared<KartLabLog>();

  Lab(const std::string& ground, const std::string& script, const std::string& presetDir = "") {
    world.AddSystem(&physics);
    KartLabConfig config;
    config.ground = ground;
    std::string error;
    EXPECT_TRUE(content::ParseDriveScript(script, config.script, error)) << error;
    // With no folder given, the presets stay as the config constructs them.
    if (!presetDir.empty()) {
      EXPECT_TRUE(content::LoadKartPresetDir(presetDir, config.presets, error)) << error;
    }
    EXPECT_TRUE(content::BuildKartLabScene(world.CurrentScene(), config, log, error)) << error;
    // Flush comes before the first tick, so the ticks run on the scene just built.
    world.Flush();
    // Stops when the script is done, or after 100000 frames (about 1667 s) if the log never
    // finishes.
    for (int i = 0; i < 100000 && !log->Finished(); ++i) world.Tick(1.0f / 60.0f);
  }
  ~Lab() { world.RemoveSystem(&physics); }
  Skidpan::Kart& K() { return *log->kart; }
  // Needs at least one sample, since back() on an empty list is undefined.
  const content::LabSample& Last() { return log->samples.back(); }
  // The first sample at or after time t.
  const content::LabSample& At(float t) {
    // Sample times are 0.02 s apart and carry rounding error, so a time a hair below t still
    // counts. Past the end of the run the last sample is returned.
    for (auto& s : log->samples)
      if (s.t >= t - 1e-4f) return s;
    return log->samples.back();
  }
  // Speed over the ground only: the vertical part is left out.
  float Speed(const content::LabSample& s) { return Vector3{s.velocity.x, 0, s.velocity.z}.Magnitude(); }
};

std::string PresetDir(const char* name) {
  return std::string(SKIDPAN_SOURCE_DIR) + "/tests/content/kart_lab/presets/" + name;
}

}  // namespace

TEST(KartLab, FullThrottleOnFlatApproachesMaxSpeed) {
  Lab lab("flat", R"([{"t": 1, "accel": 0}, {"t": 8, "accel": 1}])");
  // 1 s of rest and 8 s of throttle make 9 s, and at one sample per 0.02 s that is 450.
  EXPECT_EQ(lab.log->samples.size(), size_t(450));
  // At 4 s the throttle has been down for 3 s. Speed closes on 30 exponentially with a time
  // constant of 1 s, so 30 * (1 - e^-3) is about 28.5.
  EXPECT_NEAR(lab.At(4).localVel.z, 30 * (1 - std::exp(-3.0f)), 1.0f);
  EXPECT_NEAR(lab.Last().localVel.z, 30, 0.3f);
  EXPECT_TRUE(lab.Last().grounded);
}

TEST(KartLab, SidedDriftHeldTwoAndAHalfSecondsPaysTwoLevels) {
  Lab lab("flat",
          R"([{"t": 1}, {"t": 2, "accel": 1}, {"t": 2.5, "accel": 1, "steer": 1, "drift": true},
              {"t": 0.5, "accel": 1}])");
  // The drift segment runs from 3 s to 5.5 s, so 5.48 is the last moment before the release and
  // 5.56 is just after it.
  const auto& held = lab.At(5.48f);
  EXPECT_TRUE(held.drifting);
  EXPECT_EQ(held.driftDir, 1);
  EXPECT_EQ(held.boostCount, 2);
  // Released: two levels into the reserve and one boost start.
  const auto& after = lab.At(5.56f);
  EXPECT_FALSE(after.drifting);
  EXPECT_EQ(after.boostCount, 0);
  // The tolerance leaves room for what the reserve has drained in the few samples since the
  // release.
  EXPECT_NEAR(after.boostReserve, 2, 0.1f);
  int starts = 0;
  // Only starts after 5 s count, which keeps the check to the boost paid by the release.
  for (auto& e : lab.log->events)
    if (e.name == "boostStart" && e.t > 5) ++starts;
  EXPECT_EQ(starts, 1);
  // Holding drift for 2.5 s makes a single hop, at the press; it does not repeat while held.
  EXPECT_EQ(lab.log->CountEvents("jump"), 1);
}

TEST(KartLab, HopFromLevelGroundAndItsLandingBoost) {
  // The preset replaces the default tuning with one whose hop does leave the ground. Drift is
  // pressed for only 0.1 s, enough for one hop.
  Lab lab("flat", R"([{"t": 1}, {"t": 0.1, "drift": true}, {"t": 3}])", PresetDir("high_hop"));
  ASSERT_EQ(lab.log->CountEvents("jump"), 1);
  float maxAir = 0;
  // The largest air time in any sample stands for the length of the hop, and the expected boost is
  // worked out from it below.
  for (auto& s : lab.log->samples) maxAir = std::max(maxAir, s.airTime);
  EXPECT_GT(maxAir, 0.5f);
  ASSERT_GE(lab.log->CountEvents("boostStart"), 1);
  ASSERT_GE(lab.log->CountEvents("land"), 1);
  // The landing boost equals min(airLandBoost 2, air time).
  float peak = 0;
  for (auto& s : lab.log->samples) peak = std::max(peak, s.boostReserve);
  // A hop of 0.7 s would pay 0.7, and one of 2.5 s would pay 2. The peak is used because the
  // reserve drains again after landing.
  EXPECT_NEAR(peak, std::min(2.0f, maxAir), 0.1f);
}

TEST(KartLab, DefaultHopStaysOnItsWheels) {
  // With the class defaults the hop push is too short to leave the rays' reach,
  // so no landing boost is paid.
  Lab lab("flat", R"([{"t": 1}, {"t": 0.1, "drift": true}, {"t": 1}])");
  EXPECT_EQ(lab.log->CountEvents("jump"), 1);
  EXPECT_EQ(lab.log->CountEvents("boostStart"), 0);
}

TEST(KartLab, WallGrazeKicksTheHeadingAway) {
  // A short steer to the right sends the kart into the right wall at about 20 degrees.
  Lab lab("walls",
          R"([{"t": 1}, {"t": 2, "accel": 1}, {"t": 0.4, "accel": 1, "steer": 1}, {"t": 2, "accel": 1}])");
  ASSERT_EQ(lab.log->CountEvents("collision"), 1);
  // Takes the collision to be the first event logged. A drift or boost added to the script before
  // the hit would put another event in front of it.
  float hitTime = lab.log->events[0].t;
  // Two samples before the hit, with forward.x as the sine of the heading: 20 degrees gives about
  // 0.34, and the limit of 0.25 is about 14.5 degrees.
  EXPECT_GT(lab.At(hitTime - 0.04f).forward.x, 0.25f);  // into the wall before
  // The kick turned it back along the wall without any steering.
  EXPECT_LT(lab.At(hitTime + 0.5f).forward.x, 0.05f);
  EXPECT_LT(lab.Last().position.x, 5);
}

TEST(KartLab, HazardSpinsOutAndPadsBoost) {
  Lab lab("pads", R"([{"t": 1}, {"t": 9, "accel": 1}])");
  EXPECT_EQ(lab.log->CountEvents("spinOut"), 1);
  EXPECT_GE(lab.log->CountEvents("boostStart"), 2);  // the one-shot pad and the continuous pad
  bool spun = false;
  float peakReserve = 0;
  // The spin and the reserve come and go during the run, so every sample is searched rather than
  // the last one.
  for (auto& s : lab.log->samples) {
    spun = spun || s.spinningOut;
    peakReserve = std::max(peakReserve, s.boostReserve);
  }
  EXPECT_TRUE(spun);
  EXPECT_GT(peakReserve, 1.2f);  // the continuous pad fills faster than the reserve drains
}

TEST(KartLab, RidesTheMovingPlatform) {
  // The script presses nothing, so the sideways travel can only come from the platform carrying
  // the kart.
  Lab lab("platform", R"([{"t": 4}])");
  const auto& s = lab.Last();
  EXPECT_TRUE(s.grounded);
  EXPECT_NEAR(s.position.x, 12, 1.5f);  // 3 m/s for 4 s
  EXPECT_NEAR(s.velocity.x, 3, 0.3f);
  EXPECT_GT(s.position.y, 0.3f);
}

TEST(KartLab, TerrainLayersChangeGripAndTopSpeed) {
  Lab lab("terrain", R"([{"t": 0.5}, {"t": 14, "accel": 1}])");
  // Asphalt until z = -100, then grass with half the top speed.
  float bestOnAsphalt = 0;
  // Stops 2 m short of the border so that samples taken across it do not count as asphalt.
  for (auto& s : lab.log->samples)
    if (s.position.z < content::LabTerrainLayers::kGrassStartZ - 2)
      bestOnAsphalt = std::max(bestOnAsphalt, s.localVel.z);
  EXPECT_GT(bestOnAsphalt, 25);
  // The kart must be well into the grass, 20 m past the border, before its last speed can stand
  // for the top speed there. At half of 30 that is 15.
  EXPECT_GT(lab.Last().position.z, content::LabTerrainLayers::kGrassStartZ + 20);
  EXPECT_NEAR(lab.Last().localVel.z, 30 * content::LabTerrainLayers::kGrassSpeed, 1.0f);
}

TEST(KartLab, RampJumpLandsOnTheLowerPlane) {
  Lab lab("ramp", R"([{"t": 0.5}, {"t": 8, "accel": 1}])");
  bool airborne = false;
  // A sample counts as airborne only with both ground flags false, and only beyond z = 0, so
  // nothing before that point can satisfy the test.
  for (auto& s : lab.log->samples) airborne = airborne || (!s.grounded && !s.airGrounded && s.position.z > 0);
  EXPECT_TRUE(airborne);
  EXPECT_GE(lab.log->CountEvents("land"), 1);
  // A low final height together with ground contact shows that the kart came down on the lower
  // plane and stayed there.
  EXPECT_LT(lab.Last().position.y, 2);
  EXPECT_TRUE(lab.Last().grounded);
}

TEST(KartLab, SlopeIsTooSteepToHoldStill) {
  // One second at rest, three seconds of throttle up the slope, then three seconds with no input
  // at all.
  Lab lab("slope", R"([{"t": 1}, {"t": 3, "accel": 1}, {"t": 3}])");
  // Driven up the 30 degree slope, then left alone: auto-stop does not hold
  // on ground steeper than its limit, so the kart rolls back down.
  float highest = 0;
  for (auto& s : lab.log->samples) highest = std::max(highest, s.position.y);
  EXPECT_GT(highest, 3);
  // Negative local z is backward motion: the kart still faces uphill while it rolls down.
  EXPECT_LT(lab.Last().localVel.z, -1);
}

TEST(KartLab, SameScriptSameRun) {
  const char* script =
      R"([{"t": 1}, {"t": 2, "accel": 1, "steer": 0.5}, {"t": 2, "accel": 1, "steer": -1, "drift": true}])";
  Lab a("flat", script), b("flat", script);
  // Equal lengths come first, because the loop indexes both lists by the size of the first.
  ASSERT_EQ(a.log->samples.size(), b.log->samples.size());
  for (size_t i = 0; i < a.log->samples.size(); ++i) {
    // Exact equality, not nearness: the simulation must repeat bit for bit. The assertion stops at
    // the first sample that differs, where the two runs part.
    ASSERT_EQ(a.log->samples[i].position, b.log->samples[i].position) << i;
    ASSERT_EQ(a.log->samples[i].velocity, b.log->samples[i].velocity) << i;
  }
}

TEST(KartLab, BadGroundAndScriptsAreRefused) {
  engine::PhysicsWorld physics;
  engine::World world;
  world.AddSystem(&physics);
  KartLabConfig config;
  config.ground = "moon";
  std::string error;
  // Refusal is a false return with the reason in error, and the message quotes the rejected name.
  EXPECT_FALSE(
      content::BuildKartLabScene(world.CurrentScene(), config, std::make_shared<KartLabLog>(), error));
  EXPECT_NE(error.find("unknown ground \"moon\""), std::string::npos) << error;
  // No fixture does this here, so the physics system is taken out by hand before the world and it
  // are destroyed.
  world.RemoveSystem(&physics);

  // Each bad script is paired with a piece of the message it must produce. Messages number
  // segments from 1. A number such as 1e400 overflows a double and so fails as JSON already, while
  // 400 s and 300 s are each allowed but add up to 700, so the second segment is blamed.
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {"{}", "JSON list of segments"},
      {"[]", "no segments"},
      {R"([{"accel": 1}])", "segment 1: needs a time"},
      {R"([{"t": 1}, {"t": 1, "accel": 2}])", "segment 2, \"accel\""},
      {R"([{"t": 1, "steer": "left"}])", "expected a number"},
      {R"([{"t": 1, "drift": 1}])", "expected true or false"},
      {R"([{"t": 1, "spinout": "Sideways"}])", "\"spinout\""},
      {R"([{"t": 1, "nitro": true}])", "unknown control \"nitro\""},
      {"[{", "not valid JSON"},
      {R"([{"t": 1e400}])", "not valid JSON"},
      {R"([{"t": 601}])", "segment 1, \"t\""},
      {R"([{"t": 400}, {"t": 300}])", "segment 2: the script would run past 600 seconds"},
  };
  // The same error string serves all cases, so each failing parse has to put its own message
  // there.
  for (const Case& c : cases) {
    content::DriveScript s;
    EXPECT_FALSE(content::ParseDriveScript(c.text, s, error)) << c.text;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " -> " << error;
  }
  // Thirty hours in short segments is refused by the count before anything grows.
  std::string many = "[";
  for (int i = 0; i < 108000; ++i) many += std::string(i ? "," : "") + R"({"t": 1})";
  content::DriveScript s;
  EXPECT_FALSE(content::ParseDriveScript(many + "]", s, error));
  // This script also runs far past 600 seconds, yet the message must name the count: that limit is
  // applied first.
  EXPECT_NE(error.find("at most 1000"), std::string::npos) << error;
}

// A kart state that stopped being a number fails the run, though the report is written.
TEST(KartLab, NonFiniteStateFailsTheReport) {
  // The process id in the name keeps suites running at the same time from sharing the file.
  const auto path = std::filesystem::temp_directory_path() / ("skidpan-lab-nan-" + std::to_string(::getpid()) + ".json");
  content::KartLabLog log;
  content::LabSample good{};
  content::LabSample bad = good;
  bad.t = 1.5f;
  bad.position.y = std::nanf("");
  // The bad sample is third, and the message counts samples from 0, so it must say "sample 2"
  // along with its time, 1.5.
  log.samples = {good, good, bad};
  std::string error;
  EXPECT_FALSE(log.WriteJson(path.string(), error));
  EXPECT_NE(error.find("1.5"), std::string::npos) << error;
  EXPECT_NE(error.find("sample 2"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::exists(path));
  // The same log without the bad sample writes over the same path and succeeds, so the failure
  // came from the values and not from the file.
  log.samples = {good};
  EXPECT_TRUE(log.WriteJson(path.string(), error)) << error;
  std::filesystem::remove(path);
}

TEST(KartLab, ReportHoldsSamplesAndEvents) {
  Lab lab("pads", R"([{"t": 1}, {"t": 4, "accel": 1}, {"t": 0.5, "spinout": "Pitch"}])");
  nlohmann::json j = nlohmann::json::parse(lab.log->ToJson());
  ASSERT_EQ(j["samples"].size(), lab.log->samples.size());
  // Any sample would do. The run lasts 5.5 s, about 275 samples, so index 10 exists.
  const auto& s = j["samples"][10];
  for (const char* key : {"time", "position", "velocity", "localVel", "forward", "grounded", "airGrounded",
                          "drifting", "driftDir", "boostCount", "boostTime", "boostReserve", "boostAmount",
                          "spinningOut", "airTime", "targetTurnSpeed"})
    EXPECT_TRUE(s.contains(key)) << key;
  bool sawSpin = false;
  // The report stores an event's name under "event", while the struct calls it name.
  for (auto& e : j["events"]) sawSpin = sawSpin || e["event"] == "spinOut";
  EXPECT_TRUE(sawSpin);
}

TEST(KartLab, SceneEntryRunsHeadlessAndWritesTheReport) {
  namespace fs = std::filesystem;
  // Of this process only: two builds' suites may run at once on one machine.
  fs::path dir = fs::temp_directory_path() / ("skidpan_kart_lab_test_" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process id may have left behind.
  fs::remove_all(dir);
  fs::create_directories(dir);
  { std::ofstream(dir / "drive.json") << R"([{"t": 1, "accel": 1}])"; }
  engine::SceneCatalog catalog;
  content::RegisterKartLab(catalog);
  const engine::SceneEntry* entry = catalog.Find("kart-lab");
  ASSERT_NE(entry, nullptr);

  // An empty ground or drive leaves that option out altogether. All output goes below dir, so
  // removing dir at the end cleans up everything.
  auto makeOptions = [&](std::string ground, std::string drive) {
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.report = (dir / "out.json").string();
    if (!ground.empty()) o.extra["ground"] = ground;
    if (!drive.empty()) o.extra["drive"] = drive;
    return o;
  };
  {
    engine::App app(makeOptions("flat", (dir / "drive.json").string()));
    std::string error;
    // Run is only reached after a setup that succeeded; the refused setups below never start the
    // app.
    ASSERT_TRUE(entry->setup(app, error)) << error;
    EXPECT_EQ(app.Run(), 0);
  }
  nlohmann::json report = nlohmann::json::parse(std::ifstream(dir / "out.json"));
  EXPECT_EQ(report["ground"], "flat");
  // One second of script at 0.02 s per sample.
  EXPECT_EQ(report["samples"].size(), 50u);
  {
    engine::App app(makeOptions("lava", (dir / "drive.json").string()));
    std::string error;
    EXPECT_FALSE(entry->setup(app, error));
    EXPECT_NE(error.find("unknown ground \"lava\""), std::string::npos) << error;
  }
  {
    engine::App app(makeOptions("flat", (dir / "missing.json").string()));
    std::string error;
    EXPECT_FALSE(entry->setup(app, error));
    EXPECT_NE(error.find("cannot read the drive script"), std::string::npos) << error;
  }
  {
    engine::AppOptions o = makeOptions("flat", (dir / "drive.json").string());
    // This folder is never created, so the preset option points at nothing.
    o.extra["preset"] = (dir / "nothing").string();
    engine::App app(o);
    std::string error;
    EXPECT_FALSE(entry->setup(app, error));
    EXPECT_NE(error.find("not a folder of kart presets"), std::string::npos) << error;
  }
  fs::remove_all(dir);
}

TEST(KartLab, TwoLabKartsBumpApart) {
  engine::PhysicsWorld physics;
  engine::World world{5};
  world.AddSystem(&physics);
  content::LabGround ground;
  std::string error;
  ASSERT_TRUE(content::BuildLabGround("flat", world.CurrentScene(), ground, error)) << error;
  // The karts start 20 m apart on the z axis. A faces +z, and B is turned by 180 degrees to face
  // it.
  Skidpan::Kart& a = content::BuildDefaultKart(world.CurrentScene(), {0, 0.8f, -10}, {}, nullptr, "kartA");
  Skidpan::Kart& b = content::BuildDefaultKart(world.CurrentScene(), {0, 0.8f, 10},
                                           engine::Quaternion::Euler(0, 180, 0), nullptr, "kartB");
  world.Flush();
  int hitsA = 0, hitsB = 0;
  // The listeners hold references to local counters, so the world must not tick once those are
  // gone.
  a.collisionEvent.AddListener([&](Vector3, Vector3) { ++hitsA; });
  b.collisionEvent.AddListener([&](Vector3, Vector3) { ++hitsB; });
  float closing = 0;
  bool apart = false;
  // At most 300 steps of 0.02 s, or 6 s, and the loop ends as soon as the karts move apart, so a
  // later contact is not counted.
  for (int i = 0; i < 300 && !apart; ++i) {
    for (Skidpan::Kart* k : {&a, &b}) {
      // Throttle is cut at the first hit; otherwise the engines would push against the bump and
      // blur the speeds measured below.
      k->SetAccel(hitsA == 0 ? 0.2f : 0.0f);  // about 6 m/s each, then let go
      k->SetBrake(0);
      k->SetSteer(0);
      k->SetDrift(false);
      k->SetBoost(false);
    }
    // Recorded before each tick until the first hit, so it keeps the last speed before the impact.
    // Negative means approaching: -6 for B less 6 for A gives -12.
    if (hitsA == 0) closing = b.rb->Velocity().z - a.rb->Velocity().z;
    world.Tick(0.02f);
    if (hitsA > 0) {
      float separating = b.rb->Velocity().z - a.rb->Velocity().z;
      // Positive once B moves toward +z faster than A does, so the gap is growing.
      apart = separating > 0;
      if (apart) {
        // Each kart pushed itself away by clamp(closing speed, 2, 5).
        EXPECT_GE(-a.rb->Velocity().z, 1.5f);
        EXPECT_LE(-a.rb->Velocity().z, 5.5f);
        EXPECT_GE(b.rb->Velocity().z, 1.5f);
        EXPECT_LE(b.rb->Velocity().z, 5.5f);
      }
    }
  }
  EXPECT_TRUE(apart);
  // One impact is reported once to each kart, not twice to one of them.
  EXPECT_EQ(hitsA, 1);
  EXPECT_EQ(hitsB, 1);
  EXPECT_LT(closing, -5);  // they met at more than the impact threshold
  world.RemoveSystem(&physics);
}
