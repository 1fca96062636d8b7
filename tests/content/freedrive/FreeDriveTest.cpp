// The free drive scene as the command line starts it, run in-process headless.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/freedrive/FreeDrive.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"

namespace {

namespace fs = std::filesystem;

// Runs the free drive scene from setup to exit and judges it by what it leaves behind: the setup
// error, the exit code, the JSON report and the log. Each test fills an AppOptions, passes the
// scene's own options as key and value pairs to Drive, then reads the report file once Drive has
// returned. The folder made here is emptied first and carries the process id, so neither an
// earlier run nor a parallel process can supply a stale report or recording.
fs::path TempDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("skidpan-freedrive-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Both numbers start at -1, meaning not reached. After a failed setup, setupOk is 0, exitCode is
// still -1 and error holds the reason.
struct DriveRun {
  int setupOk = -1;
  int exitCode = -1;
  std::string error;
};

// Takes the options by value, so what is added here doesn't leak into the caller's next run. The
// app lives only for this call; a caller that runs twice gets two separate worlds.
DriveRun Drive(engine::AppOptions o, std::initializer_list<std::pair<const char*, const char*>> extra) {
  engine::SceneCatalog catalog;
  content::AddFreeDriveScene(catalog);
  o.headless = true;
  // Filled in only when empty, which lets a test point the scene at an assets folder of its own.
  if (o.assetsDir.empty()) o.assetsDir = SKIDPAN_SOURCE_DIR "/assets";
  for (auto& [k, v] : extra) o.extra[k] = v;
  engine::App app(o);
  app.AddSystem<engine::InputSystem>();
  app.AddSystem<engine::PhysicsWorld>();
  app.AddSystem<engine::NullRenderer>();
  DriveRun r;
  r.setupOk = catalog.Find("freedrive")->setup(app, r.error);
  // A scene that failed to set up is not run.
  if (r.setupOk) r.exitCode = app.Run();
  return r;
}

}  // namespace

TEST(FreeDrive, AutopilotLapsLevel00OnTheRoad) {
  fs::path dir = TempDir("autopilot");
  engine::AppOptions o;
  o.seconds = 120;
  o.dataDir = dir.string();
  o.report = (dir / "drive.json").string();
  DriveRun r = Drive(o, {{"autopilot", ""}});
  ASSERT_TRUE(r.setupOk) << r.error;
  ASSERT_EQ(r.exitCode, 0);

  std::ifstream in(o.report);
  nlohmann::json report = nlohmann::json::parse(in);
  std::printf("[ measure  ] %d laps, %.0f m in %.0f s, top speed %.1f m/s, off road %.1f s, stuck %.1f s\n",
              report["lapsCompleted"].get<int>(), report["routeMetres"].get<double>(), report["seconds"].get<double>(),
              report["topSpeed"].get<double>(), report["offRoadSeconds"].get<double>(),
              report["stuckSeconds"].get<double>());
  EXPECT_GE(report["lapsCompleted"].get<int>(), 2);
  // Accepts a route of 800 to 1200 m, so small edits to the level don't break the test.
  EXPECT_NEAR(report["routeLength"].get<double>(), 1000, 200);
  EXPECT_LT(report["offRoadSeconds"].get<double>(), 1.0);
  EXPECT_LT(report["stuckSeconds"].get<double>(), 1.0);
  EXPECT_GT(report["topSpeed"].get<double>(), 20.0);
  // On autopilot the kart uses what the boxes give it, a second after taking it.
  std::printf("[ measure  ] items taken %d, used %d\n", report["itemsTaken"].get<int>(), report["itemsUsed"].get<int>());
  EXPECT_GE(report["itemsTaken"].get<int>(), 2);
  // Used can exceed taken because one item may hold several shots: a rocket item counts as one
  // taken and three used.
  EXPECT_GE(report["itemsUsed"].get<int>(), report["itemsTaken"].get<int>());
  // The kart's track every half second.
  EXPECT_NEAR(double(report["track"].size()), 240, 2);
  // The clock counts steps: two minutes read as two minutes, not a float sum that drifts.
  EXPECT_NEAR(report["seconds"].get<double>(), 120.0, 1e-9);
  // Doubling a time on the half-second grid gives a whole number: 119.5 becomes 239. A sample
  // taken one 0.02 s step late, at 119.52, would give 239.04 and fail.
  const double lastSample = report["track"].back()["time"].get<double>();
  EXPECT_NEAR(lastSample * 2, std::round(lastSample * 2), 1e-9) << lastSample;
}

TEST(FreeDrive, GiveNamesAKind) {
  fs::path dir = TempDir("give");
  engine::AppOptions o;
  o.seconds = 2;
  o.dataDir = dir.string();
  o.report = (dir / "drive.json").string();
  DriveRun bad = Drive(o, {{"give", "Banana"}});
  EXPECT_FALSE(bad.setupOk);
  EXPECT_NE(bad.error.find("no item kind \"Banana\""), std::string::npos) << bad.error;
  // Lower case on purpose: the kind is listed as "Rocket", so this also shows that the name is
  // matched without regard to case.
  DriveRun good = Drive(o, {{"give", "rocket"}, {"autopilot", ""}});
  ASSERT_TRUE(good.setupOk) << good.error;
  nlohmann::json report = nlohmann::json::parse(std::ifstream(o.report));
  EXPECT_EQ(report["itemsTaken"].get<int>(), 1);
  EXPECT_EQ(report["itemsUsed"].get<int>(), 3) << "three rockets, used from 1 s on";
}

TEST(FreeDrive, BadLevelsFailWithWhatWasWrong) {
  fs::path dir = TempDir("bad");
  fs::create_directories(dir / "levels");
  // Well-formed JSON with a text where the width belongs, so it is the content that is turned
  // down, not the syntax.
  std::ofstream(dir / "levels" / "level00.json") << R"({"name": "broken", "width": "wide"})";
  struct Case {
    const char* level;
    const char* mentions;
  };
  // Three ways to fail: a level that isn't a number is blamed on the option, level 7 has no file
  // in this folder, and level 0 finds the broken file written above.
  for (const Case& c : {Case{"zero", "--level"}, Case{"7", "level07"}, Case{"0", "level00.json"}}) {
    engine::AppOptions o;
    o.dataDir = dir.string();
    o.assetsDir = dir.string();
    o.frames = 1;
    DriveRun r = Drive(o, {{"level", c.level}});
    EXPECT_FALSE(r.setupOk) << c.level;
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
}

TEST(FreeDrive, SameSeedSameDrive) {
  std::string reports[2];
  for (int i = 0; i < 2; ++i) {
    // Each run gets its own empty data folder, so nothing the first drive stored can influence the
    // second. The reports must match byte for byte, which also means they can't contain the
    // folder's path.
    fs::path dir = TempDir("determinism" + std::to_string(i));
    engine::AppOptions o;
    o.seconds = 30;
    o.seed = 7;
    o.dataDir = dir.string();
    o.report = (dir / "drive.json").string();
    DriveRun r = Drive(o, {{"autopilot", ""}});
    ASSERT_TRUE(r.setupOk) << r.error;
    std::ifstream in(o.report);
    reports[i].assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_FALSE(reports[0].empty());
  EXPECT_EQ(reports[0], reports[1]) << "two drives with the same seed and inputs differ";
}

TEST(FreeDrive, ARecordedDriveReplaysExactly) {
  // One folder for both runs, since the second reads the controls.txt that the first wrote.
  fs::path dir = TempDir("replay");
  std::string reports[2];
  for (int i = 0; i < 2; ++i) {
    engine::AppOptions o;
    o.dataDir = dir.string();
    o.report = (dir / ("drive" + std::to_string(i) + ".json")).string();
    DriveRun r;
    if (i == 0) {
      o.seconds = 15;
      o.seed = 11;
      // The temporary path behind c_str() lives until the end of this statement, which covers the
      // whole Drive call.
      r = Drive(o, {{"autopilot", ""}, {"record", (dir / "controls.txt").c_str()}});
    } else {
      o.seed = 99;  // the recording's seed wins
      // No length is set here; the run has to end where the recording does for the reports to
      // match.
      r = Drive(o, {{"replay", (dir / "controls.txt").c_str()}});
    }
    ASSERT_TRUE(r.setupOk) << r.error;
    EXPECT_EQ(r.exitCode, 0);
    std::ifstream in(o.report);
    reports[i].assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_FALSE(reports[0].empty());
  EXPECT_EQ(reports[0], reports[1]) << "the replay drove differently from the recorded drive";
}

TEST(FreeDrive, ReplayOptionsAreChecked) {
  fs::path dir = TempDir("replayopts");
  std::ofstream(dir / "rec.txt") << "skidpan-input 1 seed 1 level 0\n";
  struct Case {
    std::initializer_list<std::pair<const char*, const char*>> extra;
    const char* mentions;
  };
  // Kept in named strings because the cases below hold bare pointers into them.
  std::string rec = (dir / "rec.txt").string();
  std::string junk = (dir / "junk.txt").string();
  std::ofstream(junk) << "skidpan-input 2 seed 1 level 0\nf 0.1 junk\n";
  // The second case conflicts with the level 0 in the recording's header. The last passes a path
  // that exists but is a folder, which must be told apart from a missing file.
  for (const Case& c : {Case{{{"replay", rec.c_str()}, {"record", "x.txt"}}, "together"},
                        Case{{{"replay", rec.c_str()}, {"level", "1"}}, "level 0, not 1"},
                        Case{{{"replay", "/no/such.txt"}}, "/no/such.txt"},
                        Case{{{"replay", junk.c_str()}}, "junk.txt: line 2: unexpected \"junk\""},
                        Case{{{"replay", dir.c_str()}}, "is a folder"}}) {
    engine::AppOptions o;
    o.dataDir = dir.string();
    o.frames = 1;
    DriveRun r = Drive(o, c.extra);
    EXPECT_FALSE(r.setupOk);
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
}

// Frames longer than one frame's physics are shortened, as they were when
// recorded; the replay says so once, with the count, instead of silently.
TEST(FreeDrive, AReplayCountsItsOverlongFramesInOneLine) {
  fs::path dir = TempDir("longframes");
  {
    std::ofstream rec(dir / "rec.txt");
    rec << "skidpan-input 2 seed 1 level 0\n";
    // Frames 0, 3, 6 and so on up to 297 last 1 s: 100 of the 300. The other 200 last 0.05 s,
    // under the 0.10 s limit, and must not be counted.
    for (int i = 0; i < 300; ++i) rec << (i % 3 ? "f 0.05\n" : "f 1\n");
  }
  std::vector<std::string> lines;
  // The sink is shared by the whole process and writes to a local vector. Other areas' messages
  // are dropped while it is in place.
  engine::LogSink old = engine::SetLogSink([&](engine::LogLevel level, std::string_view area, std::string_view m) {
    if (area == "replay") lines.emplace_back(m);
  });
  engine::AppOptions o;
  o.dataDir = dir.string();
  DriveRun r = Drive(o, {{"replay", (dir / "rec.txt").c_str()}});
  // Put back before the assertions: a failing ASSERT leaves the function at once, and the sink
  // would then keep a reference to the dead vector.
  engine::SetLogSink(std::move(old));
  ASSERT_TRUE(r.setupOk) << r.error;
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("rec.txt: 100 recorded frames are longer than the 0.10 s"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("the longest: 1 s"), std::string::npos) << lines[0];
}
