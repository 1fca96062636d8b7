#pragma once
// One wheel of a kart: the contact that ground detection writes into it, the
// surface under it, and every frame the pose of its visual model (drop, roll,
// steer, compression tilt) and whether it slides.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "kart/GroundSurface.h"
#include "kart/TransformRef.h"

namespace engine {
class Transform;
}

namespace Skidpan {

class Kart;
class TerrainSurface;

class KartWheel : public engine::Component {
 public:
  float suspensionDistance = 1;     // ground ray length from the pivot and full travel, m
  float maxExtension = 1;           // fraction (0..1) of the computed drop shown on the model
  float airExtendRate = 20;         // per second, airborne extension towards full travel
  float compressionTiltAmount = 0;  // axle tilt with compression
  float radius = 1;                 // m
  float width = 1;                  // m
  float steerAmount = 0;            // how far the model turns with the kart's visual steer
  bool driven = false;              // spins and slides during a burnout
  TransformRef visualWheel;         // the posed model, optional
  // Off where nobody sees or hears the wheel (a headless race): the frame step's
  // spin, steer, extension and sliding, which only the model, tyre marks and
  // sound read, are left alone.
  bool presented = true;
  bool grounded = false;            // written by ground detection
  float rotationRate = 0;           // degrees per second, signed by side
  float burnoutRotateSpeed = 1000;  // degrees per second
  engine::Vector3 localVel{};       // velocity at the wheel in its frame
  int flippedSideFactor = 1;        // -1 on the kart's left
  engine::Vector3 contactNormal{};  // world
  float contactDistance = 0;
  TransformRef contactTr;               // what the ground ray hit (reads null once destroyed)
  GroundSurfacePresetRef surfaceProps;  // surface under the wheel, possibly none
  float surfaceFriction = 1;
  float surfaceSpeed = 1;
  bool sliding = false;

  void OnCreate() override;
  void OnFrame() override;

  // The contact is kept in the wheel's own frame so it moves with the kart.
  engine::Vector3 ContactPoint() const;
  void SetContactPoint(engine::Vector3 world);

  // Records the surface the ground ray hit (nullptr: none).
  void SetSurface(GroundSurface* surface);
  // The same, told whether the surface is a terrain (`terrain` is the surface then, or null).
  void SetSurface(GroundSurface* surface, TerrainSurface* terrain);

  Kart* KartParent() const { return kartParent; }
  float ExtendDistance() const { return extendDistance; }
  float RotAngle() const { return rotAngle; }

 private:
  engine::Transform* tr = nullptr;
  Kart* kartParent = nullptr;
  float extendDistance = 0;
  engine::Vector3 localContactPoint{};
  float rotAngle = 0;
  engine::Vector3 steerAngle{};
};

}  // namespace Skidpan
