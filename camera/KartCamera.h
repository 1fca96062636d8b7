#pragma once
// camera/: the chase camera. Follows one kart through a smoothing frame and an
// orbit point, with distance and height that grow with speed, orbit and
// look-back input, roll with the kart, and a pull-in in front of whatever
// blocks the view of the kart.
// Depends on: engine/core, engine/physics (line casts), engine/render (the
// camera's near clip), engine/audio (listener velocity mode), engine/input
// (action callbacks), kart/ (Kart: rotator, localVel), input/ (InputManager's
// shared camera values).
// The pose is worked out in physics steps, where the kart's body moves; between
// steps the camera is drawn blended between its last two step poses by the same
// fraction the engine blends the kart's body with, so the kart sits still on
// screen at any frame rate.
// Does not: draw, or choose which kart to follow (the level play manager does).
#include "camera/ChaseMath.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "kart/TransformRef.h"

namespace engine {
class Camera;
class Rigidbody;
struct ActionContext;
}  // namespace engine

namespace Skidpan {

class Kart;

class KartCamera : public engine::Component {
 public:
  bool useLegacyInput = true;       // take orbit and look-back from InputManager's shared values every step
  engine::Ref<Kart> targetKart;     // the followed kart
  engine::Vector3 targetPos{};      // position given to the camera in the last step
  engine::Quaternion targetRot{};   // rotation given to the camera in the last step
  engine::Vector3 previousPos{};    // the same one step earlier (the blend's start)
  engine::Quaternion previousRot{};
  float initialDist = 6;            // m behind the kart at rest
  float initialHeight = 2;          // m above it at rest
  float maxVelDist = 1;             // m, bound of every speed-dependent offset
  engine::LayerMask castMask = 1;   // layers that block the camera
  float smoothRate = 10;            // 1/s, position, rotation and obstruction smoothing
  bool rollWithKart = true;         // the camera's up follows the kart's tilt
  float rollSmoothRate = 2;         // 1/s
  float inputDeadZone = 0.1f;       // orbit input shorter than this counts as none

  // Creation step: finds the camera, sets the listener to physics-step
  // velocities, then Initialize(targetKart).
  void OnCreate() override;
  // The follow step: the new step pose, which the camera holds during the step.
  void OnPhysicsStep() override;
  // Drawn pose: between the last two step poses by the world's interpolation.
  void OnFrame() override;
  // Destroys the two frames.
  void OnDestroy() override;

  // Follows `kart`, creating the smoothing frame and orbit point on first use
  // and reusing them after. A null kart only clears the target.
  void Initialize(Kart* kart);

  // Input-action callbacks (used when useLegacyInput is false).
  // The orbit action's value as a two-axis vector.
  void OnRotate(engine::Vector2 value);
  void OnLookBack(const engine::ActionContext& context);
  // A button pressed this frame reloads the active scene.
  void OnRestartPress(const engine::ActionContext& context);

  // Read-only views of the follow state (tests, debug display).
  float Distance() const { return distance; }
  float Height() const { return height; }
  engine::Vector3 LocalDir() const { return localDir; }
  engine::Vector3 HighPoint() const { return highPoint; }
  float CastDist() const { return castDist; }
  engine::Vector3 SmoothVel() const { return smoothVel; }
  float UpDirBlend() const { return upDirBlend; }
  engine::Vector2 RotateInput() const { return rotateInput; }
  bool LookingBack() const { return lookBack; }
  engine::Transform* SmoothFrame() const { return smoothObj.Get(); }
  engine::Transform* OrbitPoint() const { return tempRot.Get(); }

 private:
  float NearClip() const;

  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::Rigidbody> targetBody;  // only tested for presence
  float distance = 2;
  float height = 0;
  TransformRef tempRot;    // the orbit point, a child of the smoothing frame
  TransformRef smoothObj;  // the smoothing frame
  engine::Vector3 localDir{0, 0, -1};
  engine::Vector3 highPoint{};
  float castDist = 0;
  engine::Vector3 smoothVel{};
  float upDirBlend = 1;
  engine::Vector2 rotateInput{};
  bool lookBack = false;
  bool hasStepPose = false;
  bool lastLookBack = false;  // a step has placed the camera since it last (re)started following
};

}  // namespace Skidpan
