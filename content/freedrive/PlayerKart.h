#pragma once
// The player's kart for a drive: the default kart dressed with the kart model,
// with the keyboard/gamepad source and the touch source (whichever the player
// is using drives it), or a waypoint follower on autopilot.
#include <memory>

#include "content/kart_model/KartModel.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "input/InputRecording.h"

namespace Skidpan {
class Kart;
struct KartPresetSet;
class BasicWaypoint;
}  // namespace Skidpan

namespace content {

struct PlayerKartOptions {
  engine::Vector3 position;
  engine::Quaternion rotation;
  bool autopilot = false;
  Skidpan::BasicWaypoint* firstWaypoint = nullptr;  // the autopilot's first target
  bool visuals = true;
  // Replays these controls instead of any live source (autopilot included).
  std::shared_ptr<const Skidpan::InputRecording> replay;
  // Writes down the controls the kart is given, whatever drives it.
  std::shared_ptr<Skidpan::InputRecording> record;
  // A garage car's tuning and model; null: the default kart.
  const Skidpan::KartPresetSet* presets = nullptr;
  std::shared_ptr<const KartModel> model;
};

Skidpan::Kart& BuildPlayerKart(engine::Scene& scene, const PlayerKartOptions& options);

}  // namespace content
