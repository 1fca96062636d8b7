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

 private:
  bool pointsSet_ = false;
};
