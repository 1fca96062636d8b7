#pragma once
// The player's input source: the player's controls go to the kart as with
// KartInputPlayer (the on-screen controls too, while any of them is held), and
// alongside it follows the level's route to tell whether the player drives the
// wrong way: `wrong` is raised when the kart faces away from its aim point and
// stays up, with WrongText shown, while the kart is more than 40 m from it.
#include <vector>

#include "drivers/BasicWaypoint.h"
#include "drivers/Level_Info.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "input/KartInput.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace Skidpan {

class BasicWaypointFollowerPlayer : public KartInputPlayer {
 public:
  // Creation step: base lookups; currentLevel from the settings store ("level");
  // targetPoint = the first waypoint of that level's route.
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  engine::Ref<BasicWaypoint> targetPoint;
  engine::Ref<BasicWaypoint> nextPoint;
  float distanceAdvanceFactor = 0.05f;  // per m
  int currentLevel = 0;
  std::vector<engine::Ref<Level_Info>> levels;  // one per level
  engine::Ref<engine::SceneObject> WrongText;   // the wrong-way message
  bool wrong = false;

  // False: only the wrong-way watch runs (a replay or the autopilot drives the kart).
  bool applyControls = true;
  float wrongDistance = 40;  // m from the aim point beyond which a wrong heading stays flagged

 protected:
  engine::Transform* tr = nullptr;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<Kart> kart;
};

// The wrong-way rule of one frame: facing (F = dot of the unit direction to the
// aim point with the kart's forward axis) and the distance to the aim point.
// Returns the new flag; `show` says whether the message is shown.
bool WrongWay(bool wrong, float facing, float distanceToAim, float wrongDistance, bool& show, bool& logged);

}  // namespace Skidpan
