/*
 * Creates the "Main Camera" object with its lens, sound listener and chase component, and returns
 * that component so the caller can give it a kart to follow.
 */
#include "content/kart_rig/ChaseCamera.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace content {

Skidpan::KartCamera& BuildChaseCamera(engine::Scene& scene) {
  engine::SceneObject& cam = scene.CreateObject("Main Camera");
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.fieldOfView = 62;
  camera.nearClip = 0.2f;
  camera.farClip = 900;
  cam.AddComponent<engine::AudioListener>();
  return cam.AddComponent<Skidpan::KartCamera>();
}

}  // namespace content
