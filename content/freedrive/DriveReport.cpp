/*
 * Measures a drive one physics step at a time and writes the totals as JSON. The recorder places
 * the kart on the road line each step and adds to a shared log; the log turns its step counts into
 * seconds when asked.
 */
#include "content/freedrive/DriveReport.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "content/run_files/ReportFile.h"
#include "engine/core/SceneObject.h"
#include "kart/Kart.h"

namespace content {

void DriveRecorder::OnPhysicsStep() {
  Skidpan::Kart* k = kart.Get();
  if (!k || !data || !data->line || !log) return;
  const float dt = GetTime().deltaTime;
  const engine::Vector3 p = k->GetTransform().Position();
  const track::RoadLocation loc = data->line->Locate(p);
  const float length = data->line->Length();
  log->routeLength = length;
  // The first step only fixes the reference point, so a kart that starts partway round the route
  // begins with 0 metres driven.
  if (!started_) {
    started_ = true;
    lastDistance_ = loc.distance;
  }
  // Unwrap the distance across the start line; a jump of more than half a lap is a wrap.
  float delta = loc.distance - lastDistance_;
  // On a 1000 m route, going from 990 to 5 gives -985, corrected to 15 m forwards; reversing from
  // 5 to 990 gives 985, corrected to -15.
  if (delta < -length * 0.5f) delta += length;
  if (delta > length * 0.5f) delta -= length;
  lastDistance_ = loc.distance;
  log->routeMetres += delta;
  log->stepSeconds = std::round(double(dt) * 1e9) / 1e9;  // 0.02f reads as 0.02
  ++log->steps;
  log->topSpeed = std::max(log->topSpeed, k->velMag);
  const bool onRoad = loc.OnRoad(1.5f);
  if (!onRoad) ++log->offRoadSteps;
  if (log->Seconds() > 3.0 && k->velMag < 1.0f) ++log->stuckSteps;
  if (log->steps >= nextSampleStep_) {
    // A sample every half second of steps.
    const long period = std::max(1L, std::lround(0.5 / log->stepSeconds));
    // At 0.02 s a step the period is 25. The first sample falls on step 1, and the next on steps
    // 25, 50 and so on.
    nextSampleStep_ = (log->steps / period + 1) * period;
    log->track.push_back({log->Seconds(), p, k->velMag, log->routeMetres, onRoad});
  }
}

bool DriveLog::WriteJson(const std::string& path, std::string& error) const {
  nlohmann::json j;
  j["seconds"] = Seconds();
  j["routeLength"] = routeLength;
  j["routeMetres"] = routeMetres;
  j["lapsCompleted"] = LapsCompleted();
  j["topSpeed"] = topSpeed;
  j["itemsTaken"] = itemsTaken;
  j["itemsUsed"] = itemsUsed;
  j["stuckSeconds"] = StuckSeconds();
  j["offRoadSeconds"] = OffRoadSeconds();
  if (frameTimes)
    j["frameTimes"] = {{"frames", frameTimes->frames},     {"medianMs", frameTimes->medianMs},
                       {"p99Ms", frameTimes->p99Ms},       {"worstMs", frameTimes->worstMs},
                       {"over50Ms", frameTimes->over50Ms}};
  auto& t = j["track"] = nlohmann::json::array();
  for (const DriveSample& s : track)
    t.push_back({{"time", s.time},
                 {"position", {s.position.x, s.position.y, s.position.z}},
                 {"speed", s.speed},
                 {"routeMetres", s.routeMetres},
                 {"onRoad", s.onRoad}});
  return WriteJsonReport(path, j, error);
}

}  // namespace content
