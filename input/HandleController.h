#pragma once
// Turns a handlebar model and a front tyre with the steering axis: up to 100
// degrees a second while held, clamped to +-45, straight at once on release.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SceneObject;
}

class HandleController : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> handlebars;
  engine::Ref<engine::SceneObject> FrontTyre;

  void OnFrame() override;
  // The step with the axis value given (the frame step reads "Horizontal").
  void Turn(float h, float frameSeconds);
  float HandleRotation() const { return handleRotation; }

 private:
  float handleRotation = 0;
  float tyreRotation = 0;
};
