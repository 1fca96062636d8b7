#pragma once
// A thrown projectile: a small self-driven body that keeps to the ground with
// its own gravity, drives towards a cruise speed, can home in on a kart,
// bounces off walls and other projectiles, and spins out the first kart it
// touches. Rockets, bombs and bounce shots are this component tuned apart.
// The object carries a non-kinematic rigid body and a solid collider; its first
// child is the visible model.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Events.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "items/ItemCastProperties.h"
#include "kart/Markers.h"
#include "kart/WallCollision.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Skidpan {

class Kart;

class SpawnedProjectileItem : public SpawnedProjectileItemMarker {
 public:
  SpawnedProjectileItem();
  ~SpawnedProjectileItem() override;

  engine::Transform* tr = nullptr;              // own, at creation
  engine::Ref<engine::Rigidbody> rb;            // own, at creation
  engine::Ref<engine::Collider> col;            // own solid collider, at creation
  ItemCastProperties castProps;                 // set by Initialize
  bool grounded = false;
  engine::LayerMask groundMask = 1;
  float groundCheckDistance = 1;                // m
  engine::Vector3 groundNormal{0, 1, 0};
  engine::Vector3 groundPoint{};
  float launchHeight = 0;                       // upward tilt of the launch direction
  float startSpeed = 0;                         // m/s
  float targetSpeed = 0;                        // m/s cruise; <= 0 disables the drive
  bool inheritKartSpeed = true;
  bool maintainKartSpeed = true;
  float accel = 10;                             // 1/s, gain towards the cruise speed
  engine::Vector3 moveDir{0, 0, 1};
  bool moveInAir = false;
  float gravityAdd = -10;                       // m/s^2 along currentGravityDir
  engine::Vector3 gravityDir{0, 1, 0};
  engine::Vector3 currentGravityDir{0, 1, 0};
  bool inheritKartGravity = false;
  bool gravityIsGroundNormal = false;
  bool resetGravityDirInAir = true;
  float forwardFriction = 0;                    // 1/s
  float sideFriction = 10;                      // 1/s
  float maxFallSpeed = 20;                      // m/s
  float fallSpeedDecel = 10;                    // 1/s
  bool wallBounceReflect = true;
  bool itemBounceReflect = true;
  float bounceReflectForce = 1;                 // speed factor per bounce
  int maxBounces = 3;
  int bounces = 0;
  bool destroyOnWallHit = false;
  bool destroyOnItemHit = false;
  std::unique_ptr<WallCollision> wallDetector;  // built at creation
  WallDetectProps wallCollisionProps = WallDetectProps::Default();
  float lifeTime = 0;                           // s, counted in physics steps
  float casterIgnoreTime = 0.5f;                // s
  bool canHitCaster = true;
  engine::Ref<engine::Collider> casterCol;
  std::vector<engine::Ref<Kart>> allKarts;      // homing candidates
  engine::Ref<Kart> targetKart;
  bool fetchKartsDuringSpawn = false;
  float homingAccuracy = 10;                    // 1/s; <= 0 disables homing
  bool prioritizeKartsInFront = true;
  float minHomingAngle = 0;                     // least cosine between moveDir and a candidate
  float maxHomingDist = 30;                     // m
  bool useLineOfSight = true;
  engine::LayerMask lineOfSightMask = 1;
  bool findTargetWhileActive = true;
  SpinAxis kartSpin = SpinAxis::Yaw;
  int kartSpinCount = 1;
  engine::Event<> collideEvent;                 // a kart hit and every allowed bounce
  engine::Event<> destroyEvent;                 // when the game destroys it (not at scene end)
  std::array<engine::ContactPoint, 2> collisionContacts{};
  // Below this height the projectile has fallen off the world and is removed
  // (content sets it under the level's lowest point).
  float worldFloor = -1000;                     // m

  // What the kart lab and effects listen to besides the hooks above.
  engine::Event<engine::Vector3> bounceEvent;   // the contact point of each bounce
  engine::Event<Kart&> hitKartEvent;            // the kart spun out
  enum class EndReason { None, KartHit, WallHit, ItemHit, TooManyBounces, FellOff, Removed };
  EndReason endReason = EndReason::None;

  void OnCreate() override;
  virtual void Initialize(const ItemCastProperties& props);
  virtual void SetHomingTarget(Kart* target);
  virtual void FindHomingTarget();
  void OnPhysicsStep() override;
  void OnContactBegin(const engine::Collision& collision) override;

  // Raises destroyEvent and destroys the object (once).
  void DestroyProjectile(EndReason why = EndReason::Removed);
  bool Destroyed() const { return endReason != EndReason::None; }

 private:
  bool SweepForWalls(engine::Vector3 pos, engine::Vector3 vel, float dt);
  void HandleContact(const engine::ContactPoint& contact);
  engine::Ref<engine::Collider> sweptWall_;
  float sweptWallTime_ = -1;
  void TurnModel(engine::Vector3 dir);
  bool ignoringCaster_ = false;
};

const char* EndReasonName(SpawnedProjectileItem::EndReason r);

}  // namespace Skidpan
