/*
 * Forwards a component's motion calls to its Bullet body while it has one, and otherwise keeps
 * velocities in pending fields and writes poses straight to the transform. Activation finds the
 * physics world and asks it to create the body; deactivation removes the body but keeps the world
 * link, and destruction drops both. Vector and quaternion arguments must pass the finite check
 * before they reach any state. Teleports go through the world at once, while kinematic moves only
 * store a target for the next step.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using bt::FromBt;
using bt::ToBt;

namespace {
// A NaN or infinite value would poison the body for good: refuse it, say so once.
bool Finite(Vector3 v, const Rigidbody& rb, const char* what) {
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
  // One flag serves all bodies and all callers, so after the first report later bad values are
  // refused silently.
  static bool told = false;
  if (!told) {
    told = true;
    LogError("physics", std::string(what) + " on the Rigidbody of '" + rb.Object().name +
                            "' was given a value that is not a finite number; ignored (this is said once)");
  }
  return false;
}
bool Finite(Quaternion q, const Rigidbody& rb, const char* what) {
  return Finite(Vector3{q.x, q.y, q.z}, rb, what) && Finite(Vector3{q.w, 0, 0}, rb, what);
}
}  // namespace

Rigidbody::Rigidbody() = default;

// After OnDestroy world_ is null and nothing is left to do here. Otherwise the body has to leave
// the world before the world forgets the component.
Rigidbody::~Rigidbody() {
  if (world_ && body_) world_->impl_->RemoveBody(*this);
  if (world_) world_->impl_->Forget(*this);
}

void Rigidbody::OnActivate() {
  if (!world_) world_ = PhysicsWorld::Of(GetWorld());
  if (!world_) {
    WarnNoPhysicsWorld(*this);
    return;
  }
  world_->impl_->Remember(*this);
  world_->impl_->AddBody(*this);
}

// world_ stays set and the component stays remembered, so a later OnActivate reuses the same
// world.
void Rigidbody::OnDeactivate() {
  if (world_ && body_) world_->impl_->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
  if (!world_) return;
  if (body_) world_->impl_->RemoveBody(*this);
  world_->impl_->Forget(*this);
  world_ = nullptr;
}

void Rigidbody::FreezeRotation(bool x, bool y, bool z) {
  frozen_[0] = x;
  frozen_[1] = y;
  frozen_[2] = z;
  if (body_) world_->impl_->ApplyBodySettings(*this, true);
}

Vector3 Rigidbody::Velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::SetVelocity(Vector3 v) {
  if (!Finite(v, *this, "SetVelocity")) return;
  if (body_) body_->setLinearVelocity(ToBt(v));
  else pendingVelocity_ = v;
}

Vector3 Rigidbody::AngularVelocity() const {
  return body_ ? FromBt(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (!Finite(w, *this, "SetAngularVelocity")) return;
  // setAngularVelocity takes the value as given, so the angular factor is multiplied in here: (1,
  // 2, 3) with factor (1, 0, 1) becomes (1, 0, 3).
  if (body_) body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
  else pendingAngularVelocity_ = w;
}

Vector3 Rigidbody::PointVelocity(Vector3 worldPoint) const {
  if (!body_) return pendingVelocity_;
  // The lever arm starts at the centre of mass, not the object's origin. Spin (0, 1, 0) at arm (1,
  // 0, 0) adds (0, 0, -1) to the linear velocity.
  btVector3 rel = ToBt(worldPoint) - body_->getCenterOfMassPosition();
  return FromBt(body_->getVelocityInLocalPoint(rel));
}

void Rigidbody::AddForce(Vector3 v, ForceMode mode) {
  if (!Finite(v, *this, "AddForce")) return;
  // Unlike SetVelocity, a push without a body is dropped, not kept for later.
  if (!body_ || isKinematic) return;
  btVector3 f = ToBt(v);
  btScalar invMass = body_->getInvMass();
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(f); break;
    case ForceMode::Acceleration:
      // Bullet multiplies forces by the inverse mass, so dividing first cancels the mass: at mass
      // 2, acceleration 3 is applied as force 6. The test avoids dividing by zero.
      if (invMass > 0) body_->applyCentralForce(f / invMass);
      break;
    case ForceMode::Impulse: body_->setLinearVelocity(body_->getLinearVelocity() + f * invMass); break;
    case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + f); break;
  }
}

void Rigidbody::AddForceAtPosition(Vector3 v, Vector3 worldPoint, ForceMode mode) {
  if (!Finite(v, *this, "AddForceAtPosition") || !Finite(worldPoint, *this, "AddForceAtPosition")) return;
  if (!body_ || isKinematic) return;
  btVector3 f = ToBt(v);
  btVector3 rel = ToBt(worldPoint) - body_->getCenterOfMassPosition();
  btScalar invMass = body_->getInvMass();
  // Two modes below divide by invMass, so a body of infinite mass leaves here.
  if (invMass <= 0) return;
  switch (mode) {
    case ForceMode::Force: body_->applyForce(f, rel); break;
    case ForceMode::Acceleration: body_->applyForce(f / invMass, rel); break;
    case ForceMode::Impulse: body_->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: body_->applyImpulse(f / invMass, rel); break;
  }
}

void Rigidbody::AddTorque(Vector3 v, ForceMode mode) {
  if (!Finite(v, *this, "AddTorque")) return;
  if (!body_ || isKinematic) return;
  btVector3 t = ToBt(v);
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(t); break;
    // Summed in a field instead of being handed to Bullet now, so several calls before a step add
    // up.
    case ForceMode::Acceleration: angularAcceleration_ += v; break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
      break;
  }
}

bool Rigidbody::TransformMovedByGame() const {
  uint32_t v = Object().GetTransform().Version();
  // The transform counts as moved by the game only if its version matches neither the last synced
  // nor the last drawn pose. With synced 7 and drawn 8, version 8 is the blend and 9 is a game
  // move.
  return v != syncedVersion_ && !(drawn_ && v == drawnVersion_);
}

Vector3 Rigidbody::Position() const {
  return body_ && !TransformMovedByGame() ? FromBt(PhysicsWorld::Impl::ObjectPose(*this).getOrigin()) : Object().GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const {
  return body_ && !TransformMovedByGame() ? FromBt(PhysicsWorld::Impl::ObjectPose(*this).getRotation()) : Object().GetTransform().Rotation();
}

void Rigidbody::SetPosition(Vector3 p) {
  if (!Finite(p, *this, "SetPosition")) return;
  if (!body_) {
    GetTransform().SetPosition(p);
    return;
  }
  // Teleport takes a whole pose, so the current rotation is passed along; Rotation() also picks up
  // a turn the game has just written to the transform.
  world_->impl_->Teleport(*this, p, Rotation());
}

void Rigidbody::SetRotation(Quaternion q) {
  if (!Finite(q, *this, "SetRotation")) return;
  if (!body_) {
    GetTransform().SetRotation(q);
    return;
  }
  world_->impl_->Teleport(*this, Position(), q);
}

void Rigidbody::MovePosition(Vector3 p) {
  if (!Finite(p, *this, "MovePosition")) return;
  if (!body_ || !isKinematic) {
    SetPosition(p);
    return;
  }
  // Position and rotation targets have separate flags, so either can be given alone; a second call
  // before the step replaces the first.
  hasMovePos_ = true;
  movePos_ = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
  if (!Finite(q, *this, "MoveRotation")) return;
  if (!body_ || !isKinematic) {
    SetRotation(q);
    return;
  }
  hasMoveRot_ = true;
  moveRot_ = q.Normalized();
}

}  // namespace engine
