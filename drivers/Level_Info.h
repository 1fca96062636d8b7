#pragma once
// The per-level record on the root object of a level: where the player's car
// and the three computer karts start, and the parent of the level's
// checkpoints in route order. The level root's first child holds the route;
// its first child carries the first waypoint.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "kart/TransformRef.h"

namespace Skidpan {
class BasicWaypoint;
}

class Level_Info : public engine::Component {
 public:
  Skidpan::TransformRef playerSpawnpoint;
  Skidpan::TransformRef AiSpwanPoint1;
  Skidpan::TransformRef AiSpwanPoint2;
  Skidpan::TransformRef AiSpwanPoint3;
  Skidpan::TransformRef chkpointholder;
};

namespace Skidpan {
// The first waypoint of a level's route: the BasicWaypoint on the first child of
// the first child of the level root. Null when the level has no such child.
BasicWaypoint* FirstRouteWaypoint(const Level_Info& level);
}  // namespace Skidpan
