#pragma once
// RaceManager: the standings keeper. Gives the level's checkpoints their route
// distances and every 0.1 s orders the karts by laps, then distance, writing
// each kart's place into its carPosition.
#include <vector>

#include "drivers/BasicWaypoint.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kart/TransformRef.h"
#include "race/CarCpmanager.h"
#include "race/RaceFlow.h"

class RaceManager : public engine::Component {
 public:
  static RaceManager* instance;
  static int CarIndex;  // the player's car in the level play manager's list

  Skidpan::TransformRef checkPointHolder;               // parent of the checkpoints, route order
  std::vector<Skidpan::TransformRef> checkPointPositions;
  std::vector<engine::Ref<Skidpan::BasicWaypoint>> waypoints;
  int totalCheckpoints = 0;
  std::vector<float> aicarsdistance;                    // values Cardiszero copies into the karts
  std::vector<engine::Ref<CarCpmanager>> carfordistance;  // the karts; element 0 becomes the player's
  engine::Ref<RaceFlow> gm;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void SetCheckPoints();
  void distancetotal();
  void Checker();
  void Cardiszero();
  // Every kart's progress starts as its signed distance from the first checkpoint
  // along the route there (the checkpoints face along it): the grid spreads the
  // karts over some 20 m on both sides of that checkpoint, and a progress of 0 for
  // all would rank the back of the grid level with the pole until the next
  // checkpoint. Copied in through aicarsdistance and Cardiszero before the first ranking.
  void ProgressFromGrid();

 private:
  bool pointsSet_ = false;
  bool progressFromGrid_ = false;
};
