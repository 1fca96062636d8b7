/*
 * Adds up the steering axis over time into an angle and sets it as the yaw of both parts.
 */
#include "input/HandleController.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "input/ControlSource.h"

void HandleController::OnFrame() {
  Turn(Skidpan::EngineControls(GetWorld()).Axis("Horizontal"), GetTime().deltaTime);
}

void HandleController::Turn(float h, float frameSeconds) {
  auto pose = [](engine::Ref<engine::SceneObject>& part, float degrees) {
    if (engine::SceneObject* o = part.Get())
      o->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, degrees, 0));
  };
  // Only the parts are straightened: handleRotation keeps its angle. NaN is stopped here so it
  // cannot enter the running sum.
  if (h == 0.0f || std::isnan(h)) {
    pose(handlebars, 0);
    pose(FrontTyre, 0);
    return;
  }
  // A full axis for 0.02 s adds 2 degrees; from 0 the limit is reached in 0.45 s.
  handleRotation = engine::math::Clamp(handleRotation + h * frameSeconds * 100.0f, -45.0f, 45.0f);
  tyreRotation = handleRotation;
  pose(handlebars, handleRotation);
  pose(FrontTyre, tyreRotation);
}
