#pragma once
// The per-level record on the root object of a level: where the player's car
// and the three computer karts start, and the parent of the level's
// checkpoints in route order. The level root's first child holds the route;
// its first child carries the first waypoint.
#include "engine/core/Component.h"
#include "kart/TransformRef.h"

class Level_Info : public engine::Component {
 public:
  Skidpan::TransformRef playerSpawnpoint;
  Skidpan::TransformRef AiSpwanPoint1;
  Skidpan::TransformRef AiSpwanPoint2;
  Skidpan::TransformRef AiSpwanPoint3;
  Skidpan::TransformRef chkpointholder;
};
