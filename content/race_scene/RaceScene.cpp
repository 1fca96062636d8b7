#include "content/race_scene/RaceScene.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <limits>

#include "camera/KartCamera.h"
#include "content/cars/CarCatalog.h"
#include "content/environment/Environment.h"
#include "content/freedrive/Minimap.h"
#include "content/items/ItemKinds.h"
#include "content/items/ItemRig.h"
#include "content/freedrive/TouchLayout.h"
#include "content/game_audio/GameAudio.h"
#include "content/race_scene/RaceHud.h"
#include "content/race_scene/RaceKarts.h"
#include "content/race_scene/RaceLevels.h"
#include "content/race_scene/RaceResultLog.h"
#include "content/run_files/RunRecording.h"
#include "content/track/Track.h"
#include "content/kart_rig/ChaseCamera.h"
#include "drivers/BasicWaypointFollowerPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "input/InputManager.h"
#include "input/InputRecording.h"
#include "input/KartControls.h"
#include "kart/Kart.h"
#include "race/CarCpmanager.h"
#include "race/RaceManager.h"
#include "race/UIControl.h"

namespace content {

namespace {

// Keeps the race's result log up to date; in a headless report run it lets the
// other karts finish behind the result panel, then says the run is over.
class RaceReporter : public engine::Component {
 public:
  engine::Ref<GameManager> gm;
  std::vector<engine::Ref<CarCpmanager>> karts;  // player's car first
  std::shared_ptr<RaceResultLog> log;
  bool finishField = false;      // headless: the field races on behind the panel
  float fieldSeconds = 120;      // s after the panel at most
  float maxSeconds = 1200;       // s of game time before a stuck run gives up

  void OnFrame() override {
    if (!log || log->complete) return;
    GameManager* g = gm.Get();
    WatchStuck(g);
    Fill();
    const float now = GetTime().TimeSinceLevelLoad();
    if (g && g->LevelCompleteShown() && !log->resultShown) {
      log->resultShown = true;
      log->resultShownAt = now;
    }
    bool allDone = true;
    for (auto& k : karts)
      if (auto* c = k.Get(); c && c->Object().ActiveInHierarchy()) allDone = allDone && c->Finished();
    if (log->resultShown) {
      if (!finishField || allDone || now - log->resultShownAt > fieldSeconds) {
        log->complete = true;
      } else {
        GetWorld().time.timeScale = 1;  // only in a report run: the rest of the field finishes
      }
    }
    if (now > maxSeconds && !log->complete) {
      engine::LogWarning("race", "the race has run " + std::to_string(int(maxSeconds)) +
                                     " s without a result; ending the run (is anyone driving the player's kart?)");
      log->complete = true;
    }
  }

 private:
  // How long each kart has stood (below 1 m/s) once it got going and until it
  // finishes; the report keeps each kart's longest stand.
  void WatchStuck(GameManager* g) {
    if (!g || g->raceStartTime <= 0) return;
    stuckFor_.resize(karts.size(), 0.0f);
    longest_.resize(karts.size(), 0.0f);
    moving_.resize(karts.size(), false);
    const float dt = GetTime().deltaTime;
    for (size_t i = 0; i < karts.size(); ++i) {
      CarCpmanager* c = karts[i].Get();
      if (!c || c->Finished() || !c->Object().ActiveInHierarchy()) continue;
      const auto* k = KartOf(i, *c);
      if (!k) continue;
      moving_[i] = moving_[i] || k->velMag > 3.0f;
      stuckFor_[i] = moving_[i] && k->velMag < 1.0f ? stuckFor_[i] + dt : 0.0f;
      longest_[i] = std::max(longest_[i], stuckFor_[i]);
    }
  }
  // Each car's kart, found once rather than searched for by type every frame.
  Skidpan::Kart* KartOf(size_t i, CarCpmanager& c) {
    if (bodies_.size() < karts.size()) bodies_.resize(karts.size());
    Skidpan::Kart* k = bodies_[i].Get();
    if (!k || k->IsDestroyed()) {
      k = c.Object().GetComponent<Skidpan::Kart>();
      bodies_[i] = k;
    }
    return k;
  }
  std::vector<engine::Ref<Skidpan::Kart>> bodies_;
  std::vector<float> stuckFor_;
  std::vector<float> longest_;  // per kart, written into the log by Fill
  std::vector<bool> moving_;

  void Fill() {
    log->raceSeconds = GetTime().TimeSinceLevelLoad();
    // The racing karts: the player's chosen car (the others stay switched off) and the computer karts.
    // Refilled every frame in place: the entries and their names are kept.
    size_t n = 0;
    for (size_t i = 0; i < karts.size(); ++i) {
      CarCpmanager* c = karts[i].Get();
      if (!c || !c->Object().ActiveInHierarchy()) continue;
      if (n == log->karts.size()) log->karts.emplace_back();
      KartResult& r = log->karts[n++];
      if (r.name != c->Object().name) r.name = c->Object().name;
      r.player = c->player;
      r.laps = c->laps;
      r.finished = c->Finished();
      r.place = c->FinishPlace();
      r.standing = c->carPosition;
      for (int l = 0; l < 3; ++l) r.lapTimes[l] = c->LapTime(l);
      r.totalTime = c->Finished() && gm ? c->FinishTime() - gm->raceStartTime : 0;
      r.distance = c->distance;
      r.respawns = c->Respawns();
      r.longestStuck = i < longest_.size() ? longest_[i] : 0.0f;
      const engine::Vector3 p = c->GetTransform().Position();
      r.position[0] = p.x;
      r.position[1] = p.y;
      r.position[2] = p.z;
      r.speed = 0;
      if (auto* k = KartOf(i, *c)) r.speed = k->velMag;
      if (c->player && c->Finished()) {
        log->playerPlace = c->FinishStanding();
        log->stars = c->star;
        log->coinsEarned = c->CoinsEarned();
      }
    }
    log->karts.resize(n);
  }
};

void BuildGamePlay(engine::Scene& scene, const GamePlayConfig& c) {
  engine::World& world = scene.GetWorld();
  const int levelCount = std::max(1, CountLevels(c.assetsDir));

  // The manager first: its set-up runs before anything else's start step.
  engine::SceneObject& mgr = scene.CreateObject("GameManager");
  auto& gm = mgr.AddComponent<GameManager>();
  auto& rm = mgr.AddComponent<RaceManager>();
  gm.rm = &rm;
  AddGameAudio(scene.CreateObject("AudioManager"), nullptr, nullptr, c.visuals);
  if (auto* input = world.GetSystem<engine::InputSystem>()) Skidpan::DefineKartControls(*input);
  auto& inputManager = scene.CreateObject("InputManager").AddComponent<Skidpan::InputManager>();

  // Every level as a switched-off root; only the raced one is built, when switched on.
  engine::Scene* sp = &scene;
  items::ItemRigOptions itemOptions;
  itemOptions.visuals = c.visuals;
  items::ItemKindsResult kinds = items::LoadItemKinds(items::ItemKindsPath(c.assetsDir));
  if (!kinds.ok()) engine::LogWarning("items", "item kinds: " + track::JoinMessages(kinds.errors));
  items::ItemRig itemRig = items::BuildItemKinds(scene, kinds.kinds, itemOptions);
  // Item boxes hand out items unless the race is asked for pure driving (--no-items).
  RaceLevelOptions levelOptions{c.assetsDir, c.visuals, c.itemBoxes ? itemRig.manager : nullptr};
  std::vector<engine::Ref<Level_Info>> levelInfos;
  for (int i = 0; i < levelCount; ++i) {
    engine::SceneObject& lv = scene.CreateObject("Level" + std::to_string(i));
    auto& info = lv.AddComponent<Level_Info>();
    lv.SetActive(false);
    levelInfos.push_back(&info);
  }
  gm.levels = levelInfos;
  gm.buildLevel = [sp, levelOptions](int index, Level_Info& info) {
    BuildRaceLevel(*sp, index, info, levelOptions);
  };

  // The four environment variants: switching one on gives the renderer its sky,
  // fog and sun (its ground colours and props come with the level, LoadLevel).
  engine::Ref<engine::SceneObject>* env[4] = {&gm.level1, &gm.level2, &gm.level3, &gm.level4};
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject& o = scene.CreateObject(std::string("Environment ") + environment::EnvironmentName(i));
    o.AddComponent<environment::EnvironmentSwitch>().variant = i;
    o.SetActive(false);
    *env[i] = &o;
  }
  gm.bg = &scene.CreateObject("bg");
  scene.CreateObject("All Audio Sources");

  // The player's cars (one per garage car) and the three computer karts.
  std::vector<CarCpmanager*> playerLaps;
  std::vector<Skidpan::BasicWaypointFollowerPlayer*> watches;
  // Garage cars and the computer karts from assets/cars; the computer karts'
  // tuning follows the level being raced (the game's difficulty curve).
  const cars::CarCatalog catalog = cars::LoadCarCatalog(c.assetsDir);
  for (const std::string& e : catalog.errors) engine::LogWarning("race", e);
  // Brought into range here already: the computer karts' tuning is chosen by it.
  const int raceLevel = progress::ClampedLevel(progress::Store(world), levelCount);
  for (size_t i = 0; i < catalog.cars.size(); ++i) {
    RaceKartOptions o;
    o.visuals = c.visuals;
    o.presets = &catalog.cars[i].presets;
    if (c.visuals) o.model = std::make_shared<const KartModel>(cars::BuildCarModel(catalog.cars[i].look));
    o.player = true;
    o.autopilot = c.autopilot;
    o.replay = c.replay;
    o.record = c.record;
    RaceKart k = BuildRaceKart(scene, ("PlayerCar" + std::to_string(i)).c_str(), o);
    gm.player.push_back(&k.kart->Object());
    gm.PlayerAudio.push_back(k.sounds);
    playerLaps.push_back(k.laps);
    if (auto* w = k.kart->GetComponent<Skidpan::BasicWaypointFollowerPlayer>()) {
      w->levels = levelInfos;
      watches.push_back(w);
    }
  }
  std::vector<engine::Ref<CarCpmanager>> ranked = {playerLaps.front()};
  for (int i = 0; i < 3; ++i) {
    RaceKartOptions o;
    o.visuals = c.visuals;
    o.look = i + 1;
    o.presets = &catalog.RivalPresets(raceLevel, i);
    if (c.visuals) o.model = std::make_shared<const KartModel>(cars::BuildCarModel(catalog.rivalLooks[i]));
    RaceKart k = BuildRaceKart(scene, catalog.rivalLooks[i].name.c_str(), o);
    gm.Ai.push_back(&k.kart->Object());
    ranked.push_back(k.laps);
  }
  rm.carfordistance = ranked;

  // The chase camera, where there is a picture or screens; it is pointed at the
  // player's kart by the set-up. A plain headless race has none: it only
  // watches (its obstruction rays were a twentieth of such a race's work).
  if (c.visuals || c.screens) {
    gm.kc = &BuildChaseCamera(scene);
    // The scene's camera names the first car, so its creation step finds a body and
    // the set-up's later choice of car is followed.
    if (!gm.player.empty())
      if (auto* o = gm.player.front().Get()) gm.kc->targetKart = o->GetComponent<Skidpan::Kart>();
  }

  if (c.visuals || c.screens) {
    RaceHud hud = BuildRaceHud(scene, gm, *playerLaps.front());
    for (size_t i = 1; i < playerLaps.size(); ++i) {
      playerLaps[i]->posText = playerLaps.front()->posText;
      playerLaps[i]->LapText = playerLaps.front()->LapText;
    }
    for (auto* w : watches) w->WrongText = hud.wrongText;
    gm.UI = hud.ui;
    gm.canvas = hud.canvas;
    gm.minimaprenderer = [sp](engine::SceneObject& car) {
      if (auto* k = car.GetComponent<Skidpan::Kart>()) BuildMinimap(*sp, *k);
    };
    if (c.visuals && !c.autopilot && !c.replay) BuildTouchLayout(scene, inputManager, c.touchScreen);
  }

  if (c.log) {
    auto& rep = scene.CreateObject("RaceReporter").AddComponent<RaceReporter>();
    rep.gm = &gm;
    rep.log = c.log;
    rep.finishField = !c.visuals;
    for (auto* l : playerLaps) rep.karts.push_back(l);
    for (size_t i = 1; i < ranked.size(); ++i) rep.karts.push_back(ranked[i]);
  }
}

bool ParseIndex(const std::string& text, int& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

}  // namespace

int CountLevels(const std::filesystem::path& assetsDir) {
  int n = 0;
  std::error_code ec;
  while (n < 1000 && std::filesystem::exists(track::LevelPath(assetsDir, n), ec)) ++n;
  return n;
}

void RegisterGamePlayScene(engine::World& world, const GamePlayConfig& config) {
  world.AddScene("GamePlay", [config](engine::Scene& scene) { BuildGamePlay(scene, config); });
}

void AddRaceScene(engine::SceneCatalog& catalog) {
  engine::SceneEntry e;
  e.name = "race";
  e.help = "a race against three computer karts (--race LEVEL, --car N, --autopilot)";
  e.options = {{"race", "LEVEL", "go straight into the race on LEVEL (0 = the first), as the level selection would"},
               {"car", "N", "race: the car to drive, 0 = the first garage car (default: the one selected)"},
               {"autopilot", "", "the player's kart is driven by a computer driver"},
               {"touch", "", "show the on-screen touch controls from the start (else at the first touch)"},
               {"items", "", "race: the item boxes hand out items (the default)"},
               {"no-items", "", "race: the item boxes hand out nothing (a race of pure driving)"},
               {"record", "FILE", "write the kart's controls and the frame lengths to FILE"},
               {"replay", "FILE", "drive the kart from a recording (same seed, level and frames)"}};
  e.setup = [](engine::App& app, std::string& error) {
    const engine::AppOptions& o = app.Options();
    engine::SettingsStore& store = app.Settings();
    const int levelCount = CountLevels(o.assetsDir);
    if (levelCount == 0) {
      error = "there are no levels in " + (std::filesystem::path(o.assetsDir) / "levels").string() +
              " (level00.json is the first); check the game's data folder";
      return false;
    }
    if (o.Has("race")) {
      int level = -1;
      if (!ParseIndex(o.Get("race"), level) || level < 0 || level >= levelCount) {
        error = "--race wants a level number from 0 to " + std::to_string(levelCount - 1) + ", not \"" +
                o.Get("race") + "\"";
        return false;
      }
      store.SetInt(progress::kLevel, level);
    }
    if (o.Has("car")) {
      int car = -1;
      const int carCount = static_cast<int>(cars::LoadCarCatalog(o.assetsDir).cars.size());
      if (!ParseIndex(o.Get("car"), car) || car < 0 || car >= carCount) {
        error = "--car wants a car number from 0 to " + std::to_string(carCount - 1) + ", not \"" + o.Get("car") +
                "\"";
        return false;
      }
      store.SetInt(progress::kSelectedBike, car + 1);
    } else if (store.GetInt(progress::kSelectedBike) == 0) {
      store.SetInt(progress::kSelectedBike, 1);  // a fresh store: the first car, as the garage would select it
    }

    GamePlayConfig config;
    config.assetsDir = o.assetsDir;
    config.visuals = !app.Headless();
    config.autopilot = o.Has("autopilot");
    config.touchScreen = o.Has("touch");
    if (o.Has("items") && o.Has("no-items")) {
      error = "--items and --no-items cannot be used together";
      return false;
    }
    config.itemBoxes = !o.Has("no-items");
    engine::World& world = app.GetWorld();
    if (o.Has("replay")) {
      if (o.Has("record")) {
        error = "--record and --replay cannot be used together";
        return false;
      }
      auto replay = std::make_shared<Skidpan::InputRecording>();
      if (!Skidpan::InputRecording::Load(o.Get("replay"), *replay, error)) return false;
      if (replay->level < 0 || replay->level >= levelCount) {
        error = "the recording names level " + std::to_string(replay->level) + ", which this game does not have";
        return false;
      }
      if (o.Has("race") && store.GetInt(progress::kLevel) != replay->level) {
        error = "the recording was made on level " + std::to_string(replay->level) + ", not " + o.Get("race");
        return false;
      }
      store.SetInt(progress::kLevel, replay->level);
      world.random.Seed(replay->seed);
      config.replay = replay;
      ReplayFrameLengths(app, replay, o.Get("replay"));
    }
    if (o.Has("record")) {
      auto record = std::make_shared<Skidpan::InputRecording>();
      record->seed = o.seed;
      record->level = store.GetInt(progress::kLevel);
      config.record = record;
      RecordFrameLengths(app, record, o.Get("record"), "race");
    }

    auto log = std::make_shared<RaceResultLog>();
    log->seed = o.seed;
    config.log = log;
    RegisterGamePlayScene(world, config);
    world.LoadScene("GamePlay");
    // Wall-clock frame lengths for the report's frame-time figures (the first
    // frames, which build the scene, are left out).
    if (!o.report.empty()) {
      auto last = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
      auto frame = std::make_shared<int>(0);
      app.AddFrameHook([log, last, frame](engine::App&) {
        const auto now = std::chrono::steady_clock::now();
        if (++*frame > 10) log->frameMs.push_back(std::chrono::duration<float, std::milli>(now - *last).count());
        *last = now;
      });
    }
    // A headless run ends with the result (a window stays on the result panel).
    if (app.Headless())
      app.AddFrameHook([log](engine::App& a) {
        if (log->complete) a.Exit(0);
      });
    if (!o.report.empty()) {
      std::string reportPath = o.report;
      app.AddExitHook([log, reportPath](engine::App& a) {
        engine::SettingsStore& s = a.Settings();
        log->level = s.GetInt(progress::kLevel);
        log->car = s.GetInt(progress::kSelectedBike) - 1;
        log->totalEarning = s.GetInt(progress::kTotalEarning);
        log->levelKey = s.GetInt(progress::kLevel);
        log->unlockedLevel = s.GetInt(progress::kUnlockedLevel);
        log->selectedBike = s.GetInt(progress::kSelectedBike);
        log->starRecord = s.GetInt(progress::StarRecordKey(log->level));
        std::string why;
        if (log->WriteJson(reportPath, why)) return true;
        std::fprintf(stderr, "race: %s\n", why.c_str());
        return false;
      });
    }
    return true;
  };
  catalog.Add(std::move(e));
}

}  // namespace content
