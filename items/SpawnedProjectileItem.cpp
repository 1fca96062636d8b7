/*
 * Runs a thrown projectile from launch to its end by pushing its own rigid body. OnCreate must
 * find the body and solid collider before Initialize sets the launch velocity and the homing
 * candidates. Each physics step then applies gravity, probes the ground, sweeps for walls, and
 * finally steers and drives. Hits from the sweep and contacts from the physics world share
 * HandleContact, which spins out a kart, ends the projectile or reflects it. DestroyProjectile
 * records the reason in endReason, which later steps and new collisions test before doing
 * anything.
 */
#include "items/SpawnedProjectileItem.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "kart/F.h"
#include "kart/Kart.h"

namespace Skidpan {

using engine::Vector3;

namespace {
// A length near zero gives the zero vector instead of a division by zero, so callers can't assume
// a unit result.
Vector3 Norm(Vector3 v) {
  float m = v.Magnitude();
  return m > 0.00001f ? v / m : Vector3{};
}
// Removes the part of v along n, which must be unit length: (3, 4, 0) against (0, 1, 0) leaves (3,
// 0, 0).
Vector3 Project(Vector3 v, Vector3 n) { return v - n * Vector3::Dot(v, n); }
// Also needs a unit n: (3, -4, 0) off (0, 1, 0) becomes (3, 4, 0), keeping its length.
Vector3 Reflect(Vector3 v, Vector3 n) { return v - n * (2.0f * Vector3::Dot(v, n)); }
}  // namespace

const char* EndReasonName(SpawnedProjectileItem::EndReason r) {
  switch (r) {
    case SpawnedProjectileItem::EndReason::None: return "none";
    case SpawnedProjectileItem::EndReason::KartHit: return "kartHit";
    case SpawnedProjectileItem::EndReason::WallHit: return "wallHit";
    case SpawnedProjectileItem::EndReason::ItemHit: return "itemHit";
    case SpawnedProjectileItem::EndReason::TooManyBounces: return "tooManyBounces";
    case SpawnedProjectileItem::EndReason::FellOff: return "fellOffTheWorld";
    case SpawnedProjectileItem::EndReason::Removed: return "removed";
  }
  // Reached only by a value outside the enumerators.
  return "none";
}

SpawnedProjectileItem::SpawnedProjectileItem() = default;
SpawnedProjectileItem::~SpawnedProjectileItem() = default;

void SpawnedProjectileItem::OnCreate() {
  tr = &GetTransform();
  rb = GetComponent<engine::Rigidbody>();
  col = nullptr;
  std::vector<engine::Collider*> colliders;
  Object().GetComponents<engine::Collider>(colliders);
  // Triggers are passed over. With no solid collider col stays null, and OnPhysicsStep then does
  // nothing.
  for (engine::Collider* c : colliders)
    if (!c->isTrigger) {
      col = c;
      break;
    }
  // The detector is built once from the type, so changing the type later doesn't replace it. The
  // limit, mask and tag are read afresh at each wall test.
  wallDetector = WallCollision::CreateFromType(wallCollisionProps.wallDetectionType);
}

void SpawnedProjectileItem::Initialize(const ItemCastProperties& props) {
  castProps = props;
  casterCol = props.castCollider;
  engine::Quaternion rot = props.castRotation;
  // The tilt is added before normalizing, so launchHeight changes the direction but not the speed.
  // With a level unit cast direction, a launchHeight of 1 launches at 45 degrees.
  moveDir = Norm(props.castDirection + (rot * Vector3{0, 1, 0}) * launchHeight);
  float speed = props.castSpeed + startSpeed;
  Vector3 v = moveDir * speed;
  // The kart's velocity joins only the body's velocity; moveDir keeps the pure launch direction.
  if (inheritKartSpeed) v = v + props.castKartVelocity;
  if (engine::Rigidbody* body = rb.Get()) body->SetVelocity(v);
  if (inheritKartGravity) currentGravityDir = props.castGravity;
  // A targetSpeed of 0 means no drive, so it must not be raised here. The sum is stored in the
  // field itself (40 with a kart at 20 m/s becomes 60), so a second Initialize would add again.
  if (targetSpeed > 0 && maintainKartSpeed) targetSpeed += props.castKartVelocity.Magnitude();
  if (fetchKartsDuringSpawn) {
    std::vector<Kart*> found;
    GetScene().FindObjectsOfType<Kart>(found);
    allKarts.assign(found.begin(), found.end());
  } else {
    allKarts = props.allKarts;
  }
  // Comes after castProps, moveDir and allKarts are set, because the search reads all three.
  if (homingAccuracy > 0) FindHomingTarget();
  TurnModel(moveDir);
}

// Null drops the target; the next physics step may then choose another when findTargetWhileActive
// is set.
void SpawnedProjectileItem::SetHomingTarget(Kart* target) { targetKart = target; }

// One pass over the candidates keeps the best score. When nobody qualifies, the present target is
// left as it is.
void SpawnedProjectileItem::FindHomingTarget() {
  if (!(homingAccuracy > 0) || allKarts.empty()) return;
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(GetWorld());
  Vector3 pos = rb ? rb->Position() : GetTransform().Position();
  Kart* caster = castProps.castKart.Get();
  Kart* best = nullptr;
  float bestScore = 0;
  for (const engine::Ref<Kart>& ref : allKarts) {
    Kart* k = ref.Get();
    if (!k || k == caster) continue;
    Vector3 kp = k->GetTransform().Position();
    float sq = (kp - pos).SqrMagnitude();
    if (sq > maxHomingDist * maxHomingDist) continue;
    float dot = Vector3::Dot(Norm(kp - castProps.castPoint), moveDir);
    // minHomingAngle is a cosine: 0 accepts karts up to 90 degrees off moveDir, 0.5 only up to 60.
    if (dot < minHomingAngle) continue;
    if (useLineOfSight && physics) {
      engine::RaycastHit hit;
      // Anything hit on lineOfSightMask between projectile and kart hides that kart.
      if (physics->Linecast(pos, kp, hit, lineOfSightMask, engine::TriggerRule::Ignore)) continue;
    }
    // Higher dot (straighter ahead) or smaller distance; the earlier wins ties.
    float score = prioritizeKartsInFront ? dot : -sq;
    // The test for no best yet is needed because distance scores are negative: karts 5 m and 10 m
    // away score -25 and -100, both below the initial 0.
    if (!best || score > bestScore) {
      best = k;
      bestScore = score;
    }
  }
  if (best) SetHomingTarget(best);
}

void SpawnedProjectileItem::OnPhysicsStep() {
  engine::Rigidbody* body = rb.Get();
  engine::Collider* own = col.Get();
  // Destruction is deferred, so a step can still arrive after the projectile has ended.
  if (!body || !own || Destroyed()) return;
  const float dt = GetTime().fixedDeltaTime;
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(GetWorld());

  lifeTime += dt;
  // currentGravityDir points up, so a negative gravityAdd pulls down.
  body->AddForce(currentGravityDir * gravityAdd, engine::ForceMode::Acceleration);

  if (engine::Collider* caster = casterCol.Get(); caster && physics) {
    bool ignore = lifeTime <= casterIgnoreTime || !canHitCaster;
    // The physics world is told only when the answer changes, plus once on the first step, where
    // lifeTime equals dt, so that the starting state is set even if it matches ignoringCaster_.
    if (ignore != ignoringCaster_ || lifeTime <= dt * 1.5f) {
      physics->IgnoreCollision(*own, *caster, ignore);
      ignoringCaster_ = ignore;
    }
  }

  Vector3 pos = body->Position();
  // No age limit on the ground, but one that has fallen off the world is gone
  // for good and would fall for ever.
  if (pos.y < worldFloor) {
    DestroyProjectile(EndReason::FellOff);
    return;
  }

  engine::RaycastHit hit;
  if (physics && physics->Raycast(pos, currentGravityDir * -1.0f, hit, groundCheckDistance, groundMask,
                                  engine::TriggerRule::Ignore)) {
    grounded = true;
    groundNormal = hit.normal;
    groundPoint = hit.point;
    // Changes which way is down for the rest of this step too: the wall test, the heading and the
    // drive frame all read it.
    if (gravityIsGroundNormal) currentGravityDir = groundNormal;
  } else {
    grounded = false;
    groundNormal = {0, 1, 0};
    if (resetGravityDirInAir) currentGravityDir = Norm(gravityDir);
  }

  Vector3 vel = body->Velocity();
  if (!grounded) {
    float fall = -Vector3::Dot(vel, currentGravityDir);
    // Above the limit the push grows with the excess: falling at 25 with a limit of 20 and
    // fallSpeedDecel 10 gives 50 m/s^2 upward.
    if (fall > maxFallSpeed)
      body->AddForce(currentGravityDir * ((fall - maxFallSpeed) * fallSpeedDecel), engine::ForceMode::Acceleration);
  }

  if (SweepForWalls(pos, vel, dt)) return;

  if (findTargetWhileActive && homingAccuracy > 0 && !targetKart) FindHomingTarget();

  Kart* target = targetKart.Get();
  if ((grounded || moveInAir) && homingAccuracy > 0 && target) {
    Vector3 toTarget = Norm(target->GetTransform().Position() - pos);
    // Turns a fraction of the remaining angle per step: accuracy 10 at a 0.02 s step closes a
    // fifth of it. The model faces the target at once while moveDir lags behind.
    moveDir = Vector3::Slerp(moveDir, toTarget, homingAccuracy * dt);
    TurnModel(toTarget);
  } else {
    // Without a target the heading is kept level with respect to the current gravity, so it
    // follows the ground.
    moveDir = Norm(Project(moveDir, currentGravityDir));
    TurnModel(moveDir);
  }

  engine::Quaternion frame = engine::Quaternion::LookRotation(moveDir, currentGravityDir);
  Vector3 f = frame.Forward();
  Vector3 r = frame.Right();
  float vF = Vector3::Dot(vel, f);
  float vR = Vector3::Dot(vel, r);
  if (grounded || moveInAir) {
    // Proportional drive: 10 m/s short of targetSpeed with accel 10 gives 100 m/s^2, and it brakes
    // when vF is above the target.
    if (targetSpeed > 0) body->AddForce(f * ((targetSpeed - vF) * accel), engine::ForceMode::Acceleration);
    body->AddForce(f * (-vF * forwardFriction), engine::ForceMode::Acceleration);
    body->AddForce(r * (-vR * sideFriction), engine::ForceMode::Acceleration);
  }
}

// At 40 to 60 m/s a projectile moves about its own width in a step, deep
// enough into a thin wall that the contact the physics world reports points
// the wrong way, or too late to see at all. A sphere swept along this step's
// path meets the wall first and the projectile handles it as a contact there.
bool SpawnedProjectileItem::SweepForWalls(Vector3 pos, Vector3 vel, float dt) {
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(GetWorld());
  auto* sphere = dynamic_cast<engine::SphereCollider*>(col.Get());
  float speed = vel.Magnitude();
  // Steps shorter than 5 cm are left to ordinary contacts. The test also keeps the division by
  // speed below away from zero.
  if (!physics || !sphere || speed * dt < 0.05f) return false;
  float radius = sphere->radius * 0.95f;
  engine::RaycastHit hit;
  if (!physics->SphereCast(pos, radius, vel / speed, hit, speed * dt + 0.05f, groundMask, engine::TriggerRule::Ignore))
    return false;
  if (!hit.collider || hit.collider == col.Get()) return false;
  engine::ContactPoint contact;
  contact.point = hit.point;
  contact.normal = hit.normal;
  contact.thisCollider = col.Get();
  contact.otherCollider = hit.collider;
  const WallDetectProps& w = wallCollisionProps;
  // The sweep uses groundMask and so can meet the floor as well; only what the detector calls a
  // wall goes further.
  if (!wallDetector ||
      !wallDetector->WallTest(WallCollisionProps(contact, currentGravityDir, w.wallDotLimit, w.wallMask, w.wallTag)))
    return false;
  // Already heading away from it (just bounced): nothing to do.
  if (Vector3::Dot(vel, hit.normal) >= 0) return false;
  // Noted before handling so that OnContactBegin can skip the same wall for 0.1 s; otherwise one
  // impact could count as two bounces and reflect the velocity back into the wall.
  sweptWall_ = hit.collider;
  sweptWallTime_ = lifeTime;
  HandleContact(contact);
  // True only if the hit ended the projectile; after a surviving bounce the step goes on.
  return Destroyed();
}

void SpawnedProjectileItem::OnContactBegin(const engine::Collision& collision) {
  if (Destroyed()) return;
  // The wall this step's sweep already bounced off, touched now by the body itself.
  if (collision.collider && collision.collider == sweptWall_.Get() && lifeTime - sweptWallTime_ < 0.1f) return;
  int n = collision.GetContacts(collisionContacts.data(), int(collisionContacts.size()));
  // Destruction waits for the end of the frame, so the second contact of the
  // same collision is still handled.
  for (int i = 0; i < n; ++i) {
    engine::ContactPoint& c = collisionContacts[size_t(i)];
    // HandleContact ignores a contact without an other collider, so it is filled in from the
    // collision.
    if (!c.otherCollider) c.otherCollider = collision.collider;
    HandleContact(c);
  }
}

void SpawnedProjectileItem::HandleContact(const engine::ContactPoint& contact) {
  engine::Collider* other = contact.otherCollider;
  if (!other) return;
  const WallDetectProps& w = wallCollisionProps;
  bool isWall = wallDetector &&
                wallDetector->WallTest(WallCollisionProps(contact, currentGravityDir, w.wallDotLimit, w.wallMask, w.wallTag));
  bool isProjectile = F::IsSpawnedProjectileItem(other->Object());
  if (F::IsKart(other->Object())) {
    bool isCaster = other == casterCol.Get();
    // The caster counts as a kart only after casterIgnoreTime and with canHitCaster set; until
    // then touching it has no effect.
    if (!isCaster || (lifeTime > casterIgnoreTime && canHitCaster)) {
      if (Kart* hitKart = F::GetTopmostParentComponent<Kart>(&other->GetTransform())) {
        hitKart->SpinOut(kartSpin, kartSpinCount);
        hitKartEvent.Invoke(*hitKart);
      }
      collideEvent.Invoke();
      DestroyProjectile(EndReason::KartHit);
    }
    return;
  }
  // Tested before bouncing, so the destroy flags win over the reflect flags. If both kinds match,
  // the wall is given as the reason.
  if ((isWall && destroyOnWallHit) || (isProjectile && destroyOnItemHit)) {
    DestroyProjectile(isWall && destroyOnWallHit ? EndReason::WallHit : EndReason::ItemHit);
    return;
  }
  if ((isWall && wallBounceReflect) || (isProjectile && itemBounceReflect)) {
    // The heading is reflected and flattened, while the velocity keeps its full reflection.
    // bounceReflectForce scales the cruise speed as well, so at 0.5 a cruise of 40 drops to 20,
    // then 10.
    moveDir = Norm(Project(Reflect(moveDir, contact.normal), currentGravityDir));
    if (engine::Rigidbody* body = rb.Get()) body->SetVelocity(Reflect(body->Velocity(), contact.normal) * bounceReflectForce);
    bounces += 1;
    targetSpeed *= bounceReflectForce;
    // With maxBounces 3, three bounces are allowed and the fourth ends it.
    if (bounces <= maxBounces) {
      bounceEvent.Invoke(contact.point);
      collideEvent.Invoke();
    } else {
      DestroyProjectile(EndReason::TooManyBounces);
    }
  }
}

void SpawnedProjectileItem::DestroyProjectile(EndReason why) {
  // Both contacts of one collision may end it; it ends once (its hooks fire once).
  if (endReason != EndReason::None) return;
  // Set before the event, so a listener that calls DestroyProjectile again returns at the guard.
  endReason = why;
  destroyEvent.Invoke();
  GetWorld().Destroy(Object());
}

void SpawnedProjectileItem::TurnModel(Vector3 dir) {
  engine::Transform* model = GetTransform().Child(0);
  // A zero direction defines no rotation, so the model keeps its last one. Only the child turns;
  // the body's rotation is untouched.
  if (!model || dir.SqrMagnitude() < 1e-8f) return;
  model->SetRotation(engine::Quaternion::LookRotation(dir, currentGravityDir));
}

}  // namespace Skidpan
