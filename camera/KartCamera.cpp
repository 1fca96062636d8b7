#include "camera/KartCamera.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ActionMap.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "input/InputManager.h"
#include "input/RunTape.h"
#include "kart/Kart.h"

namespace Skidpan {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::math::Clamp;
using engine::math::Clamp01;
using engine::math::Lerp;

void KartCamera::OnCreate() {
  cam = GetComponent<engine::Camera>();
  if (auto* listener = GetComponent<engine::AudioListener>())
    listener->velocityUpdateMode = engine::VelocityUpdateMode::Fixed;
  Initialize(targetKart.Get());
}

void KartCamera::Initialize(Kart* kart) {
  targetKart = kart;
  hasStepPose = false;  // a new target: the first step's pose is drawn as it is, not blended from the old
  if (!kart) return;
  Transform* k = kart->rotator.Get();
  if (!smoothObj) {
    smoothObj = &GetScene().CreateObject("Kart Camera Smoother").GetTransform();
  }
  // A kart without its heading node yet: the frame is placed by the first step.
  if (k) smoothObj->SetPose(k->Position(), k->Rotation());
  if (!tempRot) {
    tempRot = &GetScene().CreateObject("Kart Camera Rotator").GetTransform();
    tempRot->SetParent(smoothObj.Get(), false);
    tempRot->SetLocalPose(Vector3::Zero(), Quaternion::Identity());
  }
  targetBody = kart->Object().GetComponent<engine::Rigidbody>();
}

void KartCamera::OnDestroy() {
  if (Transform* r = tempRot.Get()) GetWorld().Destroy(r->Object());
  if (Transform* s = smoothObj.Get()) GetWorld().Destroy(s->Object());
}

void KartCamera::OnRotate(engine::Vector2 value) { rotateInput = value; }

void KartCamera::OnLookBack(const engine::ActionContext& context) { lookBack = context.ReadButton(); }

void KartCamera::OnRestartPress(const engine::ActionContext& context) {
  const bool pressed = context.control && context.isButton && context.pressedThisFrame;
  // A replay restarts from its recording (through the input manager's poll), not from keys.
  if (pressed && !IsReplaying(GetWorld()) && ChangeRun(GetWorld(), RunEvent::Restart, true))
    RestartScene(*this);
}

float KartCamera::NearClip() const {
  engine::Camera* c = cam.Get();
  return c ? c->nearClip : 0.0f;
}

void KartCamera::OnPhysicsStep() {
  Kart* kart = targetKart.Get();
  Transform* S = smoothObj.Get();
  Transform* R = tempRot.Get();
  Transform* K = kart ? kart->rotator.Get() : nullptr;
  if (!cam || !kart || !targetBody || !S || !R || !K) return;

  const float dt = GetTime().deltaTime;
  // Speed-dependent offsets from the smoothed local velocity.
  smoothVel = SmoothVelocity(smoothVel, kart->localVel, smoothRate, dt);
  const ChaseOffsets offsets = ChaseOffsetsFor(smoothVel, initialDist, initialHeight, maxVelDist);
  distance = offsets.distance;
  height = offsets.height;
  S->SetPosition(K->Position() - K->Right() * offsets.sideShift);
  S->SetRotation(Quaternion::Blend(S->Rotation(), K->Rotation(), smoothRate * dt));

  // Orbit and look-back.
  if (useLegacyInput) {
    rotateInput = InputManager::camRotInput;
    lookBack = InputManager::lookBackButton;
  }
  const float s = lookBack ? -1.0f : 1.0f;  // the look-back read just now counts in this step
  const float angle = OrbitAngle(rotateInput, inputDeadZone);
  localDir = NextOrbitDir(localDir, angle, lookBack);
  R->SetLocalPosition(OrbitLocalPosition(localDir, distance, height, lookBack));

  const Vector3 worldUp = Vector3::Up();
  const Vector3 kartUp = K->Up();
  if (rollWithKart)
    upDirBlend = Lerp(upDirBlend, Clamp01(Vector3::Dot(kartUp, worldUp)), rollSmoothRate * dt);
  else
    upDirBlend = 1;
  R->SetRotation(Quaternion::LookRotation(S->TransformDirection(-localDir),
                                          kartUp + (worldUp - kartUp) * Clamp01(upDirBlend)));

  // Keep the kart in view: a ceiling lowers the high point, anything between
  // it and the orbit point pulls the camera in.
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(GetWorld());
  const Vector3 sPos = S->Position();
  const Vector3 rPos = R->Position();
  Vector3 h = S->TransformPoint(Vector3(0, height, 0));
  engine::RaycastHit hit;
  if (physics && physics->Linecast(sPos, h, hit, castMask, engine::TriggerRule::Ignore))
    h = hit.point + (sPos - h).Normalized() * NearClip();
  highPoint = h;

  if (physics && physics->Linecast(highPoint, rPos, hit, castMask, engine::TriggerRule::Ignore))
    castDist = ObstructionFraction(hit.distance, highPoint, rPos);
  else
    castDist = Lerp(castDist, 0.0f, smoothRate * dt);

  previousPos = targetPos;
  previousRot = targetRot;
  targetPos = rPos + (highPoint - rPos) * castDist;
  const Quaternion rRot = R->Rotation();
  targetRot = Quaternion::LookRotation(rRot * Vector3::Forward() * s, rRot * Vector3::Up());
  if (!hasStepPose || lookBack != lastLookBack) {
    // First pose, or a look-back switch: a cut, not a glide through the kart.
    previousPos = targetPos;
    previousRot = targetRot;
  }
  hasStepPose = true;
  lastLookBack = lookBack;
  GetTransform().SetPose(targetPos, targetRot);
}

void KartCamera::OnFrame() {
  if (!hasStepPose || !targetKart) return;
  const float alpha = GetTime().interpolation;
  GetTransform().SetPose(Vector3::LerpUnclamped(previousPos, targetPos, alpha),
                         Quaternion::Slerp(previousRot, targetRot, alpha));
}

}  // namespace Skidpan
