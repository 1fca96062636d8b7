#pragma once
// The karts of a race: the player's car (one per garage car) and the computer
// karts, each with its lap counter, item holder and driver.
#include <memory>

#include "content/kart_model/KartModel.h"
#include "engine/core/Scene.h"
#include "engine/render/Color.h"

namespace Skidpan {
class Kart;
struct KartPresetSet;
struct InputRecording;
}  // namespace Skidpan
class CarCpmanager;

namespace content {

struct RaceKartOptions {
  bool visuals = true;
  bool player = false;
  bool autopilot = false;  // player only: drives with the computer karts' driver
  int look = 0;            // 0: the player's colours, 1..3: the computer karts'
  // A garage car's or a computer kart's tuning and model (content/cars); null:
  // the default kart's tuning and the colours of `look`.
  const Skidpan::KartPresetSet* presets = nullptr;
  std::shared_ptr<const KartModel> model;
  std::shared_ptr<const Skidpan::InputRecording> replay;
  std::shared_ptr<Skidpan::InputRecording> record;
};

struct RaceKart {
  Skidpan::Kart* kart = nullptr;
  CarCpmanager* laps = nullptr;
  engine::SceneObject* sounds = nullptr;  // parent of the kart's sound players (null without sound)
};

// Built switched off; the race set-up places it and switches it on.
RaceKart BuildRaceKart(engine::Scene& scene, const char* name, const RaceKartOptions& options);

}  // namespace content
