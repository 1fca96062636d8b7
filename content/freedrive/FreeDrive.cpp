/*
 * Registers the free drive and turns its command-line options into a running scene. Setup checks
 * the options and loads the level, item kinds and car into one config, and any failure there
 * returns before the world is touched. The scene builder then makes the track, kart, items, camera
 * and pause from that config, and adds the on-screen display only when there is a window. One
 * DriveLog joins the parts: the recorder and the item events write to it, the display reads the
 * lap from it, and an exit hook saves it if a report was asked for.
 */
#include "content/freedrive/FreeDrive.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "camera/KartCamera.h"
#include "content/freedrive/DrivePause.h"
#include "content/freedrive/DriveReport.h"
#include "content/freedrive/ItemDisplay.h"
#include "content/items/ItemRig.h"
#include "items/Item.h"
#include "items/ItemCaster.h"
#include "items/ItemManager.h"
#include "content/freedrive/Minimap.h"
#include "content/freedrive/PlayerKart.h"
#include "content/freedrive/TouchLayout.h"
#include "content/cars/CarCatalog.h"
#include "content/environment/Environment.h"
#include "content/levels/Levels.h"
#include "content/run_files/RunRecording.h"
#include "content/track/Track.h"
#include "content/track_scene/TrackScene.h"
#include "content/kart_rig/ChaseCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Builder.h"
#include "input/InputManager.h"
#include "input/KartControls.h"
#include "kart/Kart.h"

namespace content {
namespace {

// Filled by setup and copied into the scene builder, which runs after setup's own variables are
// gone. The shared pointers keep the track, car and recordings alive for as long as the builder
// exists.
struct FreeDriveConfig {
  std::shared_ptr<const track::TrackData> track;
  bool autopilot = false;
  bool visuals = true;
  bool touchScreen = false;  // show the on-screen controls from the start
  // At most one of replay and record is set, because setup refuses the two options together.
  std::shared_ptr<const Skidpan::InputRecording> replay;
  std::shared_ptr<Skidpan::InputRecording> record;
  int environment = 0;
  std::shared_ptr<const cars::CarRecord> car;
  std::vector<items::ItemKindDef> itemKinds;
  std::string giveItem;  // a kind the kart starts with (three uses); empty: none
};

const engine::Color kDriftIdle = engine::Color::Hex(0xffffff, 0.75f);
const engine::Color kDriftLit = engine::Color::Hex(0xffc040);

// Speed, lap and the drift charge in the top left corner: the meter fills while
// a drift charges its next boost level, and the levels earned show beside it.
class DriveHud : public engine::Component {
 public:
  engine::Ref<Skidpan::Kart> kart;
  engine::Ref<engine::ui::Label> speed;
  engine::Ref<engine::ui::Slider> charge;
  engine::Ref<engine::ui::Label> chargeName;
  engine::Ref<engine::ui::Label> levels;
  std::shared_ptr<DriveLog> log;

  engine::Ref<DrivePause> pause;
  engine::Ref<engine::ui::Widget> pausedLabel;  // the pause panel, shown while paused

  void OnFrame() override {
    // Handled before the kart check below, so the pause panel still follows the pause when there
    // is no kart to show. The object is switched only when the state differs, not on every frame.
    if (engine::ui::Widget* w = pausedLabel.Get()) {
      DrivePause* p = pause.Get();
      const bool paused = p && p->Paused();
      if (w->Object().ActiveSelf() != paused) w->Object().SetActive(paused);
    }
    Skidpan::Kart* k = kart.Get();
    if (!k) return;
    if (engine::ui::Label* l = speed.Get()) {
      char text[96];
      // Completed laps are cut to a whole number, so 0.4 of a lap shows lap 1 and 2.4 laps show
      // lap 3. Without a log it stays at lap 1.
      int lap = log ? log->LapsCompleted() + 1 : 1;
      // The speed is in metres a second, so 10 shows as 36 km/h. Padding it to three places keeps
      // the text after it from shifting in length as the speed passes 10 or 100.
      std::snprintf(text, sizeof text, "%3.0f km/h   lap %d", double(k->velMag * 3.6f), lap);
      l->SetText(text);
    }
    if (engine::ui::Slider* c = charge.Get()) c->SetValue(k->drifting ? k->GetBoostValue() : 0.0f, false);
    if (engine::ui::Label* l = chargeName.Get()) l->color = k->drifting ? kDriftLit : kDriftIdle;
    if (engine::ui::Label* l = levels.Get()) {
      char text[32];
      // With no levels earned the format is empty and the count is simply left over, which printf
      // allows; the label then goes blank.
      std::snprintf(text, sizeof text, k->boostCount > 0 ? "BOOST x%d" : "", k->boostCount);
      l->SetText(text);
    }
  }

};

// The order matters: the track scene supplies the waypoints and boxes, the kart must exist before
// the caster, camera and recorder are tied to it, and the caster before the item display.
void BuildFreeDrive(engine::Scene& scene, const FreeDriveConfig& config, const std::shared_ptr<DriveLog>& log) {
  engine::World& world = scene.GetWorld();
  track::TrackSceneOptions trackOptions;
  trackOptions.visuals = config.visuals;
  track::TrackObjects level = track::BuildTrackScene(scene, config.track, trackOptions);

  if (auto* input = world.GetSystem<engine::InputSystem>()) Skidpan::DefineKartControls(*input);
  auto& inputManager = scene.CreateObject("InputManager").AddComponent<Skidpan::InputManager>();

  PlayerKartOptions kartOptions;
  kartOptions.position = config.track->grid.player.position;
  kartOptions.rotation = config.track->grid.player.rotation;
  kartOptions.autopilot = config.autopilot;
  // A track without waypoints passes null rather than reading the front of an empty list.
  kartOptions.firstWaypoint = level.waypoints.empty() ? nullptr : level.waypoints.front();
  kartOptions.visuals = config.visuals;
  kartOptions.replay = config.replay;
  kartOptions.record = config.record;
  if (config.car) {
    // A plain pointer into the car record, which the config owns. It stays valid because the
    // builder's copy of the config holds the record.
    kartOptions.presets = &config.car->presets;
    if (config.visuals) kartOptions.model = std::make_shared<const KartModel>(cars::BuildCarModel(config.car->look));
  }
  Skidpan::Kart& kart = BuildPlayerKart(scene, kartOptions);

  // The boxes give items; the item press uses them (on autopilot the kart uses them itself).
  items::ItemRigOptions itemOptions;
  itemOptions.visuals = config.visuals;
  itemOptions.worldFloor = items::WorldFloorBelow(*config.track);
  items::ItemRig itemRig = items::BuildItemKinds(scene, config.itemKinds, itemOptions);
  items::AttachItemBoxes(level, *config.track, *itemRig.manager, itemOptions);
  // A replay takes this from the recording too, so a run recorded on autopilot casts its items the
  // same way even if --autopilot is not given again.
  Skidpan::ItemCaster& caster =
      items::AttachItemCaster(kart, config.autopilot || (config.replay && config.replay->autopilot));
  // The listeners hold the log weakly, so the caster's events do not keep it alive and do nothing
  // once it is gone.
  std::weak_ptr<DriveLog> weakLog = log;
  caster.itemGivenEvent.AddListener([weakLog] {
    if (auto l = weakLog.lock()) l->itemsTaken += 1;
  });
  caster.castEvent.AddListener([weakLog] {
    if (auto l = weakLog.lock()) l->itemsUsed += 1;
  });
  // Comes after the listeners are attached, so an item given at the start counts as taken in the
  // report. Upper and lower case do not matter: turbo finds Turbo.
  for (Skidpan::Item* kind : itemRig.kinds)
    if (!config.giveItem.empty() && Skidpan::EqualsIgnoringCase(kind->itemName, config.giveItem))
      caster.GiveItem(kind, 3);

  auto& chase = BuildChaseCamera(scene);
  chase.targetKart = &kart;
  // The offset is turned by the kart's rotation, so the camera starts 2 up and 6 back along the
  // kart's own axes whichever way the grid faces.
  chase.GetTransform().SetPose(kartOptions.position + kartOptions.rotation * engine::Vector3(0, 2, -6),
                             kartOptions.rotation);

  environment::ApplyLook(environment::GetEnvironment(config.environment), world);

  // Before the display, which shows the pause in the frame it begins.
  auto& pause = scene.CreateObject("DrivePause").AddComponent<DrivePause>();

  // Made with or without visuals, since a headless run has a report to fill as well.
  auto& recorder = scene.CreateObject("DriveRecorder").AddComponent<DriveRecorder>();
  recorder.kart = &kart;
  recorder.data = config.track;
  recorder.log = log;

  if (config.visuals) {
    namespace ui = engine::ui;
    ui::Canvas& hudCanvas = ui::MakeCanvas(scene, "Hud", 5);
    // Filled in from the first frame on; the text here is what the first picture shows.
    auto& label = ui::MakeLabel(hudCanvas.GetTransform(), "Speed", {ui::Anchor::TopLeft, {40, 30}, {700, 80}},
                                "  0 km/h   lap 1", 54, engine::Color::White(), ui::HAlign::Left);
    label.shadow = true;
    // The drift meter: a named gauge on its own dark plate, so it reads as an
    // empty meter over sky or road while not drifting; the name lights up while a
    // drift charges the next boost.
    auto& driftPlate = ui::MakeImage(hudCanvas.GetTransform(), "DriftMeter", {ui::Anchor::TopLeft, {32, 108}, {430, 52}},
                                     engine::Color::Hex(0x0b1220, 0.55f), 14);
    auto& driftName = ui::MakeLabel(driftPlate.GetTransform(), "DriftLabel", {ui::Anchor::Left, {16, 0}, {110, 44}},
                                    "DRIFT", 34, kDriftIdle, ui::HAlign::Left);
    driftName.shadow = true;
    // Starts where the name ends, 16 + 110 = 126, and runs to 126 + 288 = 414. That leaves 16 of
    // the plate's 430 on the right, the same margin as on the left.
    auto& charge = ui::MakeSlider(driftPlate.GetTransform(), "DriftCharge", {ui::Anchor::Left, {126, 0}, {288, 22}},
                                  0, 1, 0, engine::Color::Hex(0xffffff, 0.22f), engine::Color::Hex(0xf5a524), false);
    // The plate ends at 32 + 430 = 462, so 470 puts the earned levels just beside it.
    auto& levels = ui::MakeLabel(hudCanvas.GetTransform(), "BoostLevels", {ui::Anchor::TopLeft, {470, 104}, {300, 60}},
                                 "", 40, engine::Color::Hex(0xffd23f), ui::HAlign::Left);
    levels.shadow = true;
    auto& hud = hudCanvas.Object().AddComponent<DriveHud>();
    hud.kart = &kart;
    hud.speed = &label;
    hud.charge = &charge;
    hud.chargeName = &driftName;
    hud.levels = &levels;
    // Paused: the picture dims and the text sits on a dark panel, readable over any track.
    auto& pauseShade = ui::MakeImage(hudCanvas.GetTransform(), "PauseShade", {ui::Anchor::Stretch, {0, 0}, {0, 0}},
                                     engine::Color::Hex(0x000000, 0.35f));
    auto& pausePanel = ui::MakeImage(pauseShade.GetTransform(), "PausePanel", {ui::Anchor::Center, {0, -60}, {900, 230}},
                                     engine::Color::Hex(0x0b1220, 0.82f), 28);
    auto& paused = ui::MakeLabel(pausePanel.GetTransform(), "Paused", {ui::Anchor::Center, {0, -40}, {860, 100}},
                                 "Paused", 72);
    paused.shadow = true;
    auto& pauseHint = ui::MakeLabel(pausePanel.GetTransform(), "PauseHint", {ui::Anchor::Center, {0, 52}, {860, 60}},
                                    "P to go on, Escape to leave", 40, engine::Color::Hex(0xd8e0ea));
    pauseHint.shadow = true;
    pauseShade.Object().SetActive(false);
    hud.pausedLabel = &pauseShade;
    hud.pause = &pause;
    hud.log = log;
    BuildItemDisplay(hudCanvas.GetTransform(), caster);
    BuildMinimap(scene, kart);
    // An autopilot run gets no touch controls, even with --touch; the item slot and minimap are
    // still shown.
    if (!config.autopilot) BuildTouchLayout(scene, inputManager, config.touchScreen);
  }
}

// The whole text must be a number that fits an int and is not negative: 12 passes, while 12a, +3,
// -1 and an empty text fail. The output may already be changed on failure, as -1 is stored before
// it is refused, so callers must stop on false. Car numbers are read with it too.
bool ParseLevel(const std::string& text, int& level) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
  return ec == std::errc() && p == text.data() + text.size() && level >= 0;
}

}  // namespace

void AddFreeDriveScene(engine::SceneCatalog& catalog) {
  engine::SceneEntry e;
  e.name = "freedrive";
  e.help = "drive the kart alone on a track (--level N, --autopilot)";
  e.options = {{"level", "N", "freedrive: the level to drive (assets/levels/levelNN.json; default 0)"},
               {"autopilot", "", "the player's kart is driven by a computer driver"},
               {"car", "N", "freedrive: drive garage car N (assets/cars/carN.json) instead of the default kart"},
               {"touch", "", "show the on-screen touch controls from the start (else at the first touch)"},
               {"give", "KIND", "freedrive: start holding three of an item kind (Turbo, Rocket, Bomb or Bounce)"},
               {"record", "FILE", "freedrive: write the kart's controls and the frame lengths to FILE", true},
               {"replay", "FILE", "freedrive: drive the kart from a recording (same seed, level and frames)"}};
  e.setup = [](engine::App& app, std::string& error) {
    const engine::AppOptions& o = app.Options();
    int level = 0;
    if (o.Has("level") && !ParseLevel(o.Get("level"), level)) {
      error = "--level wants a level number such as 0, not \"" + o.Get("level") + "\"";
      return false;
    }
    std::shared_ptr<Skidpan::InputRecording> replay;
    if (o.Has("replay")) {
      if (o.Has("record")) {
        error = "--record and --replay cannot be used together";
        return false;
      }
      replay = std::make_shared<Skidpan::InputRecording>();
      if (!Skidpan::InputRecording::Load(o.Get("replay"), *replay, error)) return false;
      // The recording decides the level. An explicit --level may only confirm it: 3 against a
      // recording of level 5 is an error, but leaving the option out is fine and the default 0 is
      // not compared.
      if (o.Has("level") && level != replay->level) {
        error = "the recording was made on level " + std::to_string(replay->level) + ", not " + std::to_string(level);
        return false;
      }
      level = replay->level;
    }
    int carIndex = 0;
    if (o.Has("car") && !ParseLevel(o.Get("car"), carIndex)) {
      error = "--car wants a car number such as 0, not \"" + o.Get("car") + "\"";
      return false;
    }
    track::TrackResult built = levels::LoadLevel(o.assetsDir, level);
    if (!built.ok()) {
      error = "cannot load level " + std::to_string(level) + ":\n" + track::JoinMessages(built.errors);
      return false;
    }
    items::ItemKindsResult kinds = items::LoadItemKinds(items::ItemKindsPath(o.assetsDir));
    if (!kinds.ok()) {
      error = "cannot load the item kinds:\n" + track::JoinMessages(kinds.errors);
      return false;
    }
    FreeDriveConfig config;
    // The loaded list is moved out here, so the --give check below has to look in the config's
    // list.
    config.itemKinds = std::move(kinds.kinds);
    if (o.Has("give")) {
      config.giveItem = o.Get("give");
      bool known = false;
      std::string names;
      // Checked against the kinds actually loaded. The names are gathered in the same pass so that
      // the error can list what would have worked.
      for (const items::ItemKindDef& k : config.itemKinds) {
        known = known || Skidpan::EqualsIgnoringCase(k.name, config.giveItem);
        names += " " + k.name;
      }
      if (!known) {
        error = "--give: no item kind \"" + config.giveItem + "\" (kinds:" + names + ")";
        return false;
      }
    }
    config.track = std::make_shared<const track::TrackData>(std::move(*built.data));
    config.autopilot = o.Has("autopilot");
    config.visuals = !app.Headless();
    config.touchScreen = o.Has("touch");
    config.environment = environment::EnvironmentOfLevel(level);
    if (o.Has("car")) {
      cars::CarCatalog catalog = cars::LoadCarCatalog(o.assetsDir);
      // Problems in the catalog are only printed. The run goes on as long as the wanted number is
      // within the cars that did load.
      for (const std::string& e : catalog.errors) std::fprintf(stderr, "freedrive: %s\n", e.c_str());
      if (carIndex >= static_cast<int>(catalog.cars.size())) {
        error = "--car " + std::to_string(carIndex) + ": there are only " + std::to_string(catalog.cars.size()) +
                " cars (0 to " + std::to_string(catalog.cars.size() - 1) + ")";
        return false;
      }
      // Copied out, because the catalog itself ends with this block.
      config.car = std::make_shared<const cars::CarRecord>(catalog.cars[static_cast<size_t>(carIndex)]);
    }

    auto log = std::make_shared<DriveLog>();
    engine::World& world = app.GetWorld();
    if (replay) {
      // The same seed and the same frame lengths; the run ends with the recording.
      world.SeedRandom(replay->seed);
      config.replay = replay;
      ReplayFrameLengths(app, replay, o.Get("replay"));
    }
    if (o.Has("record")) {
      auto record = std::make_shared<Skidpan::InputRecording>();
      // Seed, level and autopilot flag are what a later replay reads back: it seeds the world,
      // picks the track and decides who uses the items.
      record->seed = o.seed;
      record->level = level;
      record->autopilot = o.Has("autopilot");
      config.record = record;
      RecordFrameLengths(app, record, o.Get("record"), "freedrive");
    }
    // Captured by value, as the builder is kept by the world after setup returns. The log is a
    // shared pointer, so the scene and the exit hook work on the same one.
    world.AddScene("freedrive", [config, log](engine::Scene& scene) { BuildFreeDrive(scene, config, log); });
    world.LoadScene("freedrive");
    if (!o.report.empty()) {
      std::string reportPath = o.report;
      // The report is written on exit, when the log has its final totals. A failed write prints
      // the reason and makes the hook return false.
      app.AddExitHook([log, reportPath](engine::App& run) {
        // Only a run with a window has timed frames to report.
        if (run.Frames().Count() > 0) log->frameTimes = run.Frames().Summarize();
        std::string why;
        if (log->WriteJson(reportPath, why)) return true;
        std::fprintf(stderr, "freedrive: %s\n", why.c_str());
        return false;
      });
    }
    return true;
  };
  catalog.Add(std::move(e));
}

}  // namespace content
