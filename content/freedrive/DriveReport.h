#pragma once
// What a free drive did: progress along the route, top speed, time stuck or
// off the road, items taken and used, and the kart's track every half second.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/track/TrackData.h"
#include "engine/app/FrameTimes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Skidpan {
class Kart;
}

namespace content {

struct DriveSample {
  double time;
  engine::Vector3 position;
  float speed;
  float routeMetres;
  bool onRoad;
};

struct DriveLog {
  float routeLength = 0;
  float routeMetres = 0;  // along the route since the start, backwards counted off
  float topSpeed = 0;
  // The clock counts physics steps, so hours of driving report their time exactly.
  long steps = 0;
  long stuckSteps = 0;    // slower than 1 m/s after the first 3 s
  long offRoadSteps = 0;  // more than 1.5 m past the road's edge
  double stepSeconds = 0.02;
  int itemsTaken = 0;  // items a box (or --give) put in the kart's holder
  int itemsUsed = 0;   // casts
  std::vector<DriveSample> track;
  // Set by a windowed run (headless runs draw no frames): how long frames took.
  std::optional<engine::FrameTimeSummary> frameTimes;

  double Seconds() const { return double(steps) * stepSeconds; }
  double StuckSeconds() const { return double(stuckSteps) * stepSeconds; }
  double OffRoadSeconds() const { return double(offRoadSteps) * stepSeconds; }

  int LapsCompleted() const { return routeLength > 0 ? int(routeMetres / routeLength) : 0; }
  bool WriteJson(const std::string& path, std::string& error) const;
};

// Samples the kart every physics step.
class DriveRecorder : public engine::Component {
 public:
  engine::Ref<Skidpan::Kart> kart;
  std::shared_ptr<const track::TrackData> data;
  std::shared_ptr<DriveLog> log;

  void OnPhysicsStep() override;

 private:
  bool started_ = false;
  float lastDistance_ = 0;
  long nextSampleStep_ = 0;
};

}  // namespace content
