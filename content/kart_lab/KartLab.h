#pragma once
// content/kart_lab: the kart lab, a headless scenario runner to test and tune
// karts with:
//   skidpan --headless --scene kart-lab --ground NAME --drive SCRIPT.json
//           --report OUT.json [--preset DIR]
// It builds a ground (LabGrounds.h) and the default kart (content/kart_rig/DefaultKart.h), drives
// the kart by the script (DriveScript.h) and reports every physics step's kart
// state and every kart event. The kart holds items given by the script; the
// report lists each projectile's life (spawned, bounced, hit kart N,
// destroyed) and each target kart's spin-outs.
// Depends on kart, engine/core, engine/physics and engine/app; draws nothing.
#include <memory>
#include <string>
#include <vector>

#include "content/items/ItemKinds.h"
#include "content/kart_lab/DriveScript.h"
#include "content/kart_lab/LabGrounds.h"
#include "content/kart_rig/DefaultKart.h"
#include "engine/app/App.h"
#include "engine/core/World.h"
#include "kart/Kart.h"
#include "content/presets/KartPresetFiles.h"

namespace content {

struct KartLabConfig {
  std::string ground = "flat";
  DriveScript script;
  Skidpan::KartPresetSet presets;  // empty: class defaults
  std::vector<items::ItemKindDef> itemKinds;  // what "give" may name; empty: the kart holds no items
};

struct LabSample {
  float t;
  engine::Vector3 position, velocity, localVel;
  engine::Vector3 forward;  // the rotator's heading
  bool grounded, airGrounded, drifting;
  int driftDir, boostCount;
  float boostTime, boostReserve, boostAmount;
  bool spinningOut;
  float airTime, targetTurnSpeed;
};

struct LabEvent {
  float t;
  std::string name;
  std::vector<engine::Vector3> args;
  std::string detail;  // item kind, end reason, ...; reported when set
  int kart = -1;       // 0 the lab's kart, 1.. a target kart; reported when set
};

// A standing target kart of the arena.
struct LabTarget {
  engine::Vector3 start, position;
  int spinOuts = 0;
};

// What a lab run recorded; shared by the scene's recorder and its owner.
struct KartLabLog {
  std::string ground;
  float dt = 0.02f;
  float duration = 0;
  int steps = 0;
  std::vector<LabSample> samples;
  std::vector<LabEvent> events;
  std::vector<LabTarget> targets;
  Skidpan::Kart* kart = nullptr;  // valid while the lab scene lives
  std::vector<Skidpan::Kart*> targetKarts;  // likewise

  float Elapsed() const { return float(steps) * dt; }
  bool Finished() const { return Elapsed() >= duration - 1e-4f; }
  int CountEvents(std::string_view name) const;
  std::string ToJson() const;
  bool WriteJson(const std::string& path, std::string& error) const;
};

// Builds the lab (ground, driver, kart, recorder) into scene. The ground name
// must be valid (see LabGroundNames); false with error otherwise.
bool BuildKartLabScene(engine::Scene& scene, const KartLabConfig& config,
                       const std::shared_ptr<KartLabLog>& log, std::string& error);

// Adds the "kart-lab" scene and its options (--ground, --drive, --preset) to the catalog.
void RegisterKartLab(engine::SceneCatalog& catalog);

}  // namespace content
