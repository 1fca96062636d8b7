/*
 * Drives a kart over a test ground by a script and reports the run as JSON. The setup function in
 * RegisterKartLab checks the options, then BuildKartLabScene creates the ground, the karts and the
 * optional items. During the run LabDriver picks the segment by the log's clock and sets the
 * controls, while LabRecorder counts physics steps and stores samples; event listeners add what
 * happens in between. They share one KartLabLog, which a frame hook watches for the end and an
 * exit hook writes out. The scene's objects must be created in the order shown, because that
 * decides who acts first.
 */
#include "content/kart_lab/KartLab.h"

#include <cmath>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/items/ItemRig.h"
#include "engine/physics/Physics.h"
#include "items/ItemCaster.h"
#include "items/ItemManager.h"
#include "items/ProjectileItem.h"
#include "items/SpawnedProjectileItem.h"

namespace content {

using engine::Vector3;

namespace {

// Feeds the kart its controls from the script, every frame, before the kart's frame step.
class LabDriver : public engine::Component {
 public:
  Skidpan::Kart* kart = nullptr;
  DriveScript script;
  std::shared_ptr<KartLabLog> log;
  engine::Ref<Skidpan::ItemCaster> caster;
  engine::Ref<Skidpan::ItemManager> items;

  void OnFrame() override {
    if (!kart || !log) return;
    int index = 0;
    // After the script's end At keeps returning the last segment, so its controls stay held until
    // the app exits.
    const DriveSegment* s = script.At(log->Elapsed(), &index);
    if (!s) return;
    kart->SetAccel(s->accel);
    kart->SetBrake(s->brake);
    kart->SetSteer(s->steer);
    kart->SetDrift(s->drift);
    kart->SetBoost(s->boost);
    // Spin-outs and items happen once per segment, not once per frame. The index is compared, not
    // the contents, so two equal segments in a row each trigger; lastIndex starts at -1 so that
    // segment 0 counts as new.
    if (index != lastIndex) {
      lastIndex = index;
      if (s->spinout) kart->SpinOut(*s->spinout, 1);
      UseItems(*s);
    }
  }

 private:
  // Gives before it casts, so a segment with both uses the item it has just been given. A kind the
  // manager does not find gives nothing and logs nothing, which is why CheckGivenKinds tests the
  // names before the run.
  void UseItems(const DriveSegment& s) {
    Skidpan::ItemCaster* c = caster.Get();
    Skidpan::ItemManager* m = items.Get();
    if (!c || !m) return;
    if (!s.give.empty()) {
      if (Skidpan::Item* kind = m->GetItem(s.give)) {
        c->GiveItem(kind, s.ammo);
        log->events.push_back({log->Elapsed(), "itemGiven", {}, kind->itemName, 0});
      }
    }
    if (s.cast) {
      // Name and ammo are read before Cast, because a drop in ammo is the only sign of success
      // used here: 3 falling to 2 is logged as "cast", 3 staying 3 as "castRefused", both with the
      // name held beforehand.
      std::string held = c->HeldItemName();
      int before = c->Ammo();
      c->Cast();
      // A cast refused (nothing held, too soon, spinning out) is reported too.
      log->events.push_back({log->Elapsed(), c->Ammo() < before ? "cast" : "castRefused",
                             {kart->GetTransform().Position()}, held, 0});
    }
  }

  int lastIndex = -1;
};

// 0 for the lab's kart, i for target kart i, -1 for any other.
int KartIndex(const KartLabLog& log, const Skidpan::Kart* k) {
  if (k == log.kart) return 0;
  for (size_t i = 0; i < log.targetKarts.size(); ++i)
    if (log.targetKarts[i] == k) return int(i) + 1;
  return -1;
}

// Reports a projectile's life from its spawn on.
void FollowProjectile(Skidpan::SpawnedProjectileItem& p, const std::string& kind,
                      const std::shared_ptr<KartLabLog>& log) {
  // The listeners hold the log weakly, so a projectile that outlives the run neither keeps the log
  // alive nor writes to a dead one.
  std::weak_ptr<KartLabLog> weak = log;
  engine::Ref<Skidpan::SpawnedProjectileItem> ref(&p);
  log->events.push_back({log->Elapsed(), "projectileSpawned", {p.GetTransform().Position()}, kind, -1});
  if (Skidpan::Kart* target = p.targetKart.Get())
    log->events.push_back({log->Elapsed(), "projectileTarget", {}, kind, KartIndex(*log, target)});
  p.bounceEvent.AddListener([weak, kind](Vector3 point) {
    if (auto l = weak.lock()) l->events.push_back({l->Elapsed(), "projectileBounced", {point}, kind, -1});
  });
  p.hitKartEvent.AddListener([weak, ref, kind](Skidpan::Kart& k) {
    auto l = weak.lock();
    if (!l) return;
    Vector3 at = k.GetTransform().Position();
    l->events.push_back({l->Elapsed(), "projectileHitKart", {at}, kind, KartIndex(*l, &k)});
  });
  p.destroyEvent.AddListener([weak, ref, kind] {
    auto l = weak.lock();
    // The projectile is needed for its end position and reason, so nothing is logged if the
    // reference no longer resolves. The body's position is preferred to the transform's when there
    // is a body.
    Skidpan::SpawnedProjectileItem* q = ref.Get();
    if (!l || !q) return;
    l->events.push_back({l->Elapsed(), "projectileDestroyed", {q->rb ? q->rb->Position() : q->GetTransform().Position()},
                         std::string(kind) + ": " + Skidpan::EndReasonName(q->endReason), -1});
  });
}

// Samples the kart after its physics step, every step.
class LabRecorder : public engine::Component {
 public:
  std::shared_ptr<KartLabLog> log;

  void OnPhysicsStep() override {
    if (!log || !log->kart || log->Finished()) return;
    const Skidpan::Kart& k = *log->kart;
    log->steps += 1;
    LabSample s{};
    s.t = log->Elapsed();
    s.position = k.GetTransform().Position();
    // A kart without a body reports zero velocity, and one without a rotator faces +Z, so a
    // missing part does not trip the finite check in WriteJson.
    s.velocity = k.rb ? k.rb->Velocity() : Vector3{};
    s.localVel = k.localVel;
    s.forward = k.rotator ? k.rotator->Forward() : Vector3{0, 0, 1};
    s.grounded = k.grounded;
    s.airGrounded = k.airGrounded;
    s.drifting = k.drifting;
    s.driftDir = k.driftDir;
    s.boostCount = k.boostCount;
    s.boostTime = k.boostTime;
    s.boostReserve = k.boostReserve;
    s.boostAmount = k.boostAmount;
    s.spinningOut = k.spinningOut;
    s.airTime = k.AirTime();
    s.targetTurnSpeed = k.TargetTurnSpeed();
    log->samples.push_back(s);
    for (size_t i = 0; i < log->targetKarts.size() && i < log->targets.size(); ++i)
      log->targets[i].position = log->targetKarts[i]->GetTransform().Position();
  }
};

// The name is kept as a bare pointer until the event fires, so pass a string literal or other text
// that lives as long as the listener.
void Listen(Skidpan::KartEvent& ev, const std::shared_ptr<KartLabLog>& log, const char* name) {
  std::weak_ptr<KartLabLog> weak = log;
  ev.AddListener([weak, name] {
    if (auto l = weak.lock()) l->events.push_back({l->Elapsed(), name, {}});
  });
}

nlohmann::json V(Vector3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

}  // namespace

int KartLabLog::CountEvents(std::string_view name) const {
  int n = 0;
  for (auto& e : events) n += e.name == name ? 1 : 0;
  return n;
}

std::string KartLabLog::ToJson() const {
  nlohmann::json j;
  j["ground"] = ground;
  j["dt"] = dt;
  j["duration"] = duration;
  nlohmann::json samplesJson = nlohmann::json::array();
  for (const LabSample& s : samples) {
    samplesJson.push_back({{"time", s.t},
                           {"position", V(s.position)},
                           {"velocity", V(s.velocity)},
                           {"localVel", V(s.localVel)},
                           {"forward", V(s.forward)},
                           {"grounded", s.grounded},
                           {"airGrounded", s.airGrounded},
                           {"drifting", s.drifting},
                           {"driftDir", s.driftDir},
                           {"boostCount", s.boostCount},
                           {"boostTime", s.boostTime},
                           {"boostReserve", s.boostReserve},
                           {"boostAmount", s.boostAmount},
                           {"spinningOut", s.spinningOut},
                           {"airTime", s.airTime},
                           {"targetTurnSpeed", s.targetTurnSpeed}});
  }
  j["samples"] = std::move(samplesJson);
  nlohmann::json eventsJson = nlohmann::json::array();
  for (const LabEvent& e : events) {
    nlohmann::json args = nlohmann::json::array();
    for (auto& a : e.args) args.push_back(V(a));
    nlohmann::json ej = {{"time", e.t}, {"event", e.name}, {"args", args}};
    if (!e.detail.empty()) ej["detail"] = e.detail;
    // 0 is a real value here, the lab's kart, so only a negative number means no kart and leaves
    // the field out.
    if (e.kart >= 0) ej["kart"] = e.kart;
    eventsJson.push_back(std::move(ej));
  }
  j["events"] = std::move(eventsJson);
  nlohmann::json targetsJson = nlohmann::json::array();
  for (size_t i = 0; i < targets.size(); ++i)
    targetsJson.push_back({{"kart", int(i) + 1},
                           {"start", V(targets[i].start)},
                           {"position", V(targets[i].position)},
                           {"spinOuts", targets[i].spinOuts}});
  j["targets"] = std::move(targetsJson);
  return j.dump(1);
}

// Writes first and judges after, so a drive that went wrong still leaves its report to look at.
// False can therefore mean either a failed write or a written report with broken numbers; error
// tells which.
bool KartLabLog::WriteJson(const std::string& path, std::string& error) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << ToJson() << "\n";
  if (!out) {
    error = "cannot write the report " + path + "; check the folder exists and is writable";
    return false;
  }
  // A state that stopped being a number shows as null in the report: the run failed.
  auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  for (size_t i = 0; i < samples.size(); ++i) {
    const LabSample& s = samples[i];
    if (finite(s.position) && finite(s.velocity) && finite(s.localVel) && finite(s.forward)) continue;
    error = "the kart's position or velocity stopped being a number at " + std::to_string(s.t) + " s (sample " +
            std::to_string(i) + "); the report " + path + " is written but the drive is broken: check the presets";
    return false;
  }
  return true;
}

// Returns false only when the ground cannot be built, and then before log is touched. The log must
// exist: it is filled in here and shared with the driver, the recorder and the listeners.
bool BuildKartLabScene(engine::Scene& scene, const KartLabConfig& config,
                       const std::shared_ptr<KartLabLog>& log, std::string& error) {
  LabGround ground;
  if (!BuildLabGround(config.ground, scene, ground, error)) return false;
  log->ground = config.ground;
  log->dt = scene.GetWorld().time.fixedDeltaTime;
  log->duration = config.script.Duration();
  // Reserved up front so that adding a sample each step need not regrow the list: 5.5 s at a step
  // of 0.02 s is about 275 samples, and the 2 extra make up for the fraction the cast cuts off and
  // a last step at the end.
  log->samples.reserve(size_t(log->duration / log->dt) + 2);

  // The driver comes first so its controls reach the kart before the kart's frame step.
  engine::SceneObject& driverObj = scene.CreateObject("labDriver");
  auto& driver = driverObj.AddComponent<LabDriver>();
  // Loaded presets go to this kart alone; with none loaded it gets a null pointer, as the targets
  // below do, so a preset run faces the same targets as a plain one.
  Skidpan::Kart& kart = BuildDefaultKart(scene, ground.start, ground.startRotation,
                                     config.presets.Count() > 0 ? &config.presets : nullptr);
  driver.kart = &kart;
  driver.script = config.script;
  driver.log = log;
  log->kart = &kart;
  Listen(kart.jumpEvent, log, "jump");
  Listen(kart.landEvent, log, "land");
  Listen(kart.boostStartEvent, log, "boostStart");
  Listen(kart.boostFailEvent, log, "boostFail");
  Listen(kart.spinOutEvent, log, "spinOut");
  std::weak_ptr<KartLabLog> weak = log;
  kart.collisionEvent.AddListener([weak](Vector3 point, Vector3 relVel) {
    if (auto l = weak.lock()) l->events.push_back({l->Elapsed(), "collision", {point, relVel}});
  });

  // Standing targets, then the item kinds (made after every kart, so they know them all).
  for (size_t i = 0; i < ground.targets.size(); ++i) {
    std::string name = "Target" + std::to_string(i + 1);
    Skidpan::Kart& target = BuildDefaultKart(scene, ground.targets[i], ground.startRotation, nullptr, name.c_str());
    // targetKarts and targets grow together, so index i means the same kart in both; the recorder
    // and the spin-out listener rely on this.
    log->targetKarts.push_back(&target);
    log->targets.push_back({ground.targets[i], ground.targets[i], 0});
    target.spinOutEvent.AddListener([weak, i] {
      auto l = weak.lock();
      if (!l || i >= l->targets.size()) return;
      l->targets[i].spinOuts += 1;
      l->events.push_back({l->Elapsed(), "targetSpinOut", {}, "", int(i) + 1});
    });
  }
  if (!config.itemKinds.empty()) {
    items::ItemRigOptions itemOptions;
    itemOptions.visuals = false;
    itemOptions.worldFloor = -100;
    items::ItemRig rig = items::BuildItemKinds(scene, config.itemKinds, itemOptions);
    driver.items = rig.manager;
    driver.caster = &items::AttachItemCaster(kart, false);
    // Listening on the kind catches each projectile as it spawns, and FollowProjectile then
    // attaches to that one projectile. The name is copied so the listener does not depend on the
    // kind.
    for (Skidpan::ProjectileItem* kind : rig.projectileKinds) {
      std::string name = kind->itemName;
      kind->spawnEvent.AddListener([weak, name](Skidpan::SpawnedProjectileItem& p) {
        if (auto l = weak.lock()) FollowProjectile(p, name, l);
      });
    }
  }
  // The recorder comes after the kart so it samples the state the kart's step left.
  scene.CreateObject("labRecorder").AddComponent<LabRecorder>().log = log;
  return true;
}

// Names match whatever their case, so "rocket" finds Rocket. The error names the first segment
// that asks for a missing kind and lists the known ones.
static bool CheckGivenKinds(const DriveScript& script, const std::vector<items::ItemKindDef>& kinds, std::string& error) {
  for (size_t i = 0; i < script.segments.size(); ++i) {
    const std::string& give = script.segments[i].give;
    if (give.empty()) continue;
    bool known = false;
    for (const items::ItemKindDef& k : kinds) known = known || Skidpan::EqualsIgnoringCase(k.name, give);
    if (known) continue;
    error = "segment " + std::to_string(i + 1) + ", \"give\": no item kind \"" + give + "\" (kinds:";
    for (const items::ItemKindDef& k : kinds) error += " " + k.name;
    error += ")";
    return false;
  }
  return true;
}

// Only adds a catalogue entry; the work is done when setup is called. Setup checks ground, script,
// items and presets before it touches the world, so a bad option returns false with no system,
// scene or hook added.
void RegisterKartLab(engine::SceneCatalog& catalog) {
  engine::SceneEntry e;
  e.name = "kart-lab";
  e.help = "drives the default kart on a test ground by a script and reports what it did";
  e.options = {{"ground", "NAME", "kart-lab ground: flat, slope, ramp, platform, terrain, walls, pads or arena"},
               {"drive", "SCRIPT.json",
                "kart-lab drive script: [{\"t\": 3, \"accel\": 1}, ...]; segment keys t, accel, brake, steer, drift,"
                " boost, spinout, and for items give (a kind: Turbo, Rocket, Bomb, Bounce), ammo (1-10), cast (true)"},
               {"preset", "DIR", "kart-lab: load kart presets (dimensions.json ... walls.json) from DIR"}};
  e.setup = [](engine::App& app, std::string& error) {
    const engine::AppOptions& o = app.Options();
    KartLabConfig config;
    config.ground = o.Get("ground", "");
    if (config.ground.empty()) {
      error = "--ground NAME is required (flat, slope, ramp, platform, terrain, walls, pads or arena)";
      return false;
    }
    // Checked here although BuildLabGround can fail too, because a failure while the scene is
    // built is only printed, whereas this one makes the setup fail.
    bool known = false;
    for (auto& n : LabGroundNames()) known = known || n == config.ground;
    if (!known) {
      error = "unknown ground \"" + config.ground + "\"; choose one of";
      for (auto& n : LabGroundNames()) error += " " + n;
      return false;
    }
    std::string drive = o.Get("drive", "");
    if (drive.empty()) {
      error = "--drive SCRIPT.json is required";
      return false;
    }
    if (!LoadDriveScript(drive, config.script, error)) return false;
    // Items only for scripts that give some: other runs need no item data.
    bool gives = false;
    for (const DriveSegment& seg : config.script.segments) gives = gives || !seg.give.empty();
    if (gives) {
      items::ItemKindsResult kinds = items::LoadItemKinds(items::ItemKindsPath(o.assetsDir));
      if (!kinds.ok()) {
        error = "cannot load the item kinds:\n" + track::JoinMessages(kinds.errors);
        return false;
      }
      config.itemKinds = std::move(kinds.kinds);
      if (!CheckGivenKinds(config.script, config.itemKinds, error)) return false;
    }
    if (o.Has("preset") && !content::LoadKartPresetDir(o.Get("preset"), config.presets, error)) return false;

    engine::World& world = app.GetWorld();
    // Adds physics only if the world has none, so an app that already brought its own does not get
    // a second.
    if (!engine::PhysicsWorld::Of(world)) app.AddSystem<engine::PhysicsWorld>();
    auto log = std::make_shared<KartLabLog>();
    // config is copied because it is local to this setup call, while the world keeps the builder.
    // The log is shared, so the scene fills the same one that the hooks read.
    world.AddScene("kart-lab", [config, log](engine::Scene& scene) {
      std::string why;
      if (!BuildKartLabScene(scene, config, log, why)) std::fprintf(stderr, "kart-lab: %s\n", why.c_str());
    });
    world.LoadScene("kart-lab");
    app.AddFrameHook([log](engine::App& a) {
      if (log->Finished()) a.Exit(0);
    });
    // The report is written when the run ends, whether the script finished or the run was cut short.
    if (!o.report.empty()) {
      std::string reportPath = o.report;
      // Passes on WriteJson's verdict, so a written report with broken numbers also ends in false.
      app.AddExitHook([log, reportPath](engine::App&) {
        std::string why;
        if (log->WriteJson(reportPath, why)) return true;
        std::fprintf(stderr, "kart-lab: %s\n", why.c_str());
        return false;
      });
    }
    return true;
  };
  catalog.Add(std::move(e));
}

}  // namespace content
