// Bodies and colliders entering and leaving the Bullet world, and the poses
// passed between transforms and bodies around each step.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/EdgeJobs.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bt::FromBt;
using bt::Pose;
using bt::ToBt;

// Builds and tears down the Bullet objects behind bodies and colliders, and carries poses both
// ways around a step. RestoreDrawnPoses has to run before SyncFromTransforms, or an interpolated
// pose would be taken for a move by game code; PrepareBodies then feeds the step, WriteBackPoses
// collects its result and DrawPoses blends for display. Transform versions tell the code's own
// writes from outside ones. A body's Bullet frame may sit at an offset from its object, and
// ObjectPose and BodyPoseFor convert between the two. Adding and removing objects raises both
// queryEpoch and worldEpoch, while a body's teleport raises just queryEpoch.
Vector3 AbsScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

namespace {

// Given explicitly because Bullet would otherwise put kinematic bodies in its static group, whose
// mask shuts out other static ones. Which pairs interact is left to the rules in PhysicsRules.
constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;

// The nearest body above the collider that is in the world, or null.
Rigidbody* FindBody(const Collider& c) {
  Rigidbody* rb = c.Object().GetComponentInParent<Rigidbody>();
  return rb && rb->InWorld() ? rb : nullptr;
}

template <class T>
void EraseValue(std::vector<T*>& v, const T* x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it != v.end()) v.erase(it);
}

}  // namespace

// ---------------------------------------------------------------- bodies

void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
  if (rb.body_) return;
  ++queryEpoch;
  ++worldEpoch;
  Transform& t = rb.GetTransform();
  Vector3 pos = t.Position();
  Quaternion rot = t.Rotation().Normalized();
  // No child tree: queries into compound shapes stay free of allocation.
  rb.shape_ = new btCompoundShape(false);
  // A mass of 0 would make Bullet build a static body, so it starts at 1 until ApplyBodySettings
  // puts in the real mass.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, rb.shape_, btVector3(0, 0, 0));
  rb.body_ = new btRigidBody(info);
  btRigidBody* body = rb.body_;
  body->setUserPointer(&rb);
  body->setUserIndex(kOwnerBody);
  body->setWorldTransform(Pose(pos, rot));
  body->setInterpolationWorldTransform(Pose(pos, rot));
  body->setActivationState(DISABLE_DEACTIVATION);
  // Otherwise addRigidBody would overwrite the body's gravity with the world's; PrepareBodies sets
  // it per body from useGravity.
  body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  body->setSleepingThresholds(0, 0);
  if (!rb.id_) rb.id_ = nextId++;
  rb.offsetPos_ = {};
  rb.offsetRot_ = {};
  rb.prevPos_ = rb.currPos_ = pos;
  rb.prevRot_ = rb.currRot_ = rot;
  rb.syncedVersion_ = t.Version();
  rb.drawn_ = false;
  rb.hasMovePos_ = rb.hasMoveRot_ = false;
  rb.appliedMass_ = -1;
  rb.appliedKinematic_ = -1;
  ApplyBodySettings(rb, true);
  body->setLinearVelocity(ToBt(rb.pendingVelocity_));
  // Comes after ApplyBodySettings, which sets the angular factor read here; spin about a frozen
  // axis is multiplied by 0.
  body->setAngularVelocity(ToBt(rb.pendingAngularVelocity_) * body->getAngularFactor());
  bodies.push_back(&rb);

  // Colliders already in the world below this body become its parts.
  std::vector<Collider*> found;
  rb.Object().GetComponentsInChildren<Collider>(found, false);
  for (Collider* c : found) {
    // The search above also finds colliders that sit under a nearer body; FindBody leaves those
    // with their own.
    if (!c->inWorld_ || c->body_ == &rb || FindBody(*c) != &rb) continue;
    RemoveCollider(*c);
    AddCollider(*c);
  }
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
  if (!rb.body_) return;
  ++queryEpoch;
  ++worldEpoch;
  // A copy, since RemoveCollider erases from solids_ and triggers_ while the loop runs.
  std::vector<Collider*> parts = rb.solids_;
  parts.insert(parts.end(), rb.triggers_.begin(), rb.triggers_.end());
  for (Collider* c : parts) RemoveCollider(*c);
  // Kept so that AddBody can give the velocities back if the body returns.
  rb.pendingVelocity_ = FromBt(rb.body_->getLinearVelocity());
  rb.pendingAngularVelocity_ = FromBt(rb.body_->getAngularVelocity());
  if (rb.body_->isInWorld()) world->removeRigidBody(rb.body_);
  delete rb.body_;
  delete rb.shape_;
  rb.body_ = nullptr;
  rb.shape_ = nullptr;
  rb.solids_.clear();
  rb.triggers_.clear();
  EraseValue(bodies, &rb);
  // Parts still switched on carry on as static geometry (or join a body above).
  for (Collider* c : parts)
    if (c->IsActiveAndEnabled()) AddCollider(*c);
}

// Zero, negative, NaN and infinite masses become 0.0001, as do positive ones below that. Bullet
// reads a mass of 0 as immovable, so a dynamic body must not reach it with one.
float UsableMass(float mass) { return std::isfinite(mass) && mass > 0.0001f ? mass : 0.0001f; }

void PhysicsWorld::Impl::UpdateMassProps(Rigidbody& rb) {
  btRigidBody* body = rb.body_;
  bool kinematic = rb.isKinematic;
  float mass = UsableMass(rb.mass);
  bool allFrozen = rb.frozen_[0] && rb.frozen_[1] && rb.frozen_[2];
  int flags = body->getCollisionFlags();
  if (kinematic) {
    body->setMassProps(0, btVector3(0, 0, 0));
    // Kinematic, not static: Bullet then derives its velocity from its moves.
    flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
  } else {
    // Bullet turns a zero inertia into a zero inverse, so a body with no solids or with all axes
    // frozen cannot be spun by torque.
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = body->getCollisionShape();
    bool empty = rb.solids_.empty();
    if (!allFrozen && !empty) shape->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  }
  // Written after setMassProps, which raises the static flag for a mass of 0; the flags read
  // earlier replace its choice.
  body->setCollisionFlags(flags);
  btVector3 factor(rb.frozen_[0] ? 0 : 1, rb.frozen_[1] ? 0 : 1, rb.frozen_[2] ? 0 : 1);
  body->setAngularFactor(factor);
  if (allFrozen) body->setInvInertiaDiagLocal(btVector3(0, 0, 0));
  body->updateInertiaTensor();
  if (allFrozen) body->setAngularVelocity(btVector3(0, 0, 0));
  if (kinematic) {
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::Impl::ApplyBodySettings(Rigidbody& rb, bool force) {
  btRigidBody* body = rb.body_;
  float mass = UsableMass(rb.mass);
  int kinematic = rb.isKinematic ? 1 : 0;
  bool kindChanged = kinematic != rb.appliedKinematic_;
  if (!force && !kindChanged && mass == rb.appliedMass_) return;
  ++queryEpoch;
  ++worldEpoch;
  // Warns once and then stays quiet: a mass of -5 becomes 0.0001, and on the next call that equals
  // appliedMass_. NaN gets here too, as it differs from everything.
  if (mass != rb.mass && mass != rb.appliedMass_)
    LogWarning("physics", "Rigidbody on '" + rb.Object().name + "': mass " + std::to_string(rb.mass) +
                              " is not a positive number of kg; using 0.0001 kg");
  bool wasIn = body->isInWorld();
  // A change of kind moves the body between Bullet's lists: leave and re-enter.
  if (wasIn && kindChanged) world->removeRigidBody(body);
  UpdateMassProps(rb);
  if (!body->isInWorld()) world->addRigidBody(body, kGroup, kMask);
  rb.appliedMass_ = mass;
  rb.appliedKinematic_ = kinematic;
}

// Moves a body without sweeping through the space between and leaves its velocity alone. Previous
// and current pose both become the target, so DrawPoses does not blend across the jump.
void PhysicsWorld::Impl::Teleport(Rigidbody& rb, Vector3 p, Quaternion q) {
  ++queryEpoch;
  q = q.Normalized();
  btTransform pose = BodyPoseFor(rb, Pose(p, q));
  rb.body_->setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the gap between this pose and the world pose,
  // so both are set together.
  rb.body_->setInterpolationWorldTransform(pose);
  rb.prevPos_ = rb.currPos_ = p;
  rb.prevRot_ = rb.currRot_ = q;
  rb.drawn_ = false;
  Transform& t = rb.GetTransform();
  t.SetPose(p, q);
  // Read after SetPose, so SyncFromTransforms does not take this write for a move by game code.
  rb.syncedVersion_ = t.Version();
  world->updateSingleAabb(rb.body_);
  PlaceTriggers(rb);
}

// Undoes BodyPoseFor: with an offset of (0, 1, 0), no rotation and the body at (0, 6, 0), the
// object is at (0, 5, 0).
btTransform PhysicsWorld::Impl::ObjectPose(const Rigidbody& rb) {
  return rb.body_->getWorldTransform() * Pose(rb.offsetPos_, rb.offsetRot_).inverse();
}

btTransform PhysicsWorld::Impl::BodyPoseFor(const Rigidbody& rb, const btTransform& objectPose) {
  return objectPose * Pose(rb.offsetPos_, rb.offsetRot_);
}

void PhysicsWorld::Impl::RebuildBodyShape(Rigidbody& rb) {
  ++queryEpoch;
  ++worldEpoch;
  btRigidBody* body = rb.body_;
  // Taken with the old offset, before it changes below. If the offset goes from zero to (0, 1, 0)
  // while an unrotated object stands at (0, 5, 0), the body frame moves to (0, 6, 0) and the
  // object stays put.
  btTransform objectPose = ObjectPose(rb);
  btTransform objectInterp = body->getInterpolationWorldTransform() * Pose(rb.offsetPos_, rb.offsetRot_).inverse();
  // One solid: its own shape, the body frame at its pose. A compound would lose
  // resting contacts: Bullet drops a compound part whose bounds only touch.
  btCompoundShape* compound = rb.shape_;
  // From the back, so the indices still to come stay valid. The compound does not own its
  // children; each collider keeps its shape.
  for (int i = compound->getNumChildShapes() - 1; i >= 0; --i) compound->removeChildShapeByIndex(i);
  btCollisionShape* shape = compound;
  if (rb.solids_.size() == 1) {
    Collider* only = rb.solids_[0];
    rb.offsetPos_ = only->localPos_;
    rb.offsetRot_ = only->localRot_;
    shape = only->shape_;
  } else {
    rb.offsetPos_ = {};
    rb.offsetRot_ = {};
    for (Collider* c : rb.solids_) compound->addChildShape(Pose(c->localPos_, c->localRot_), c->shape_);
  }
  compound->recalculateLocalAabb();
  // A Bullet body has a single friction and restitution, so the first solid's material serves;
  // with no solids the old values remain.
  if (!rb.solids_.empty()) {
    body->setFriction(rb.solids_[0]->material.dynamicFriction);
    body->setRestitution(rb.solids_[0]->material.bounciness);
  }
  bool wasIn = body->isInWorld();
  if (wasIn) world->removeRigidBody(body);
  body->setCollisionShape(shape);
  body->setWorldTransform(BodyPoseFor(rb, objectPose));
  body->setInterpolationWorldTransform(BodyPoseFor(rb, objectInterp));
  // Needs the new shape for the inertia, and comes before re-entry because addRigidBody sorts
  // bodies by their flags.
  UpdateMassProps(rb);
  if (wasIn) world->addRigidBody(body, kGroup, kMask);
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::Impl::AddCollider(Collider& c) {
  if (c.inWorld_) return;
  ++queryEpoch;
  ++worldEpoch;
  if (!c.id_) c.id_ = nextId++;
  Transform& t = c.GetTransform();
  Vector3 lossy = t.LossyScale();
  // The shape is sized with the absolute scale, while ScaledCenter gets the signed one, mirror
  // included: a scale of (-2, 1, 1) sizes as (2, 1, 1).
  Vector3 scale = AbsScale(lossy);
  Rigidbody* rb = FindBody(c);
  if (rb && !c.isTrigger && !c.CanBeDynamic() && !rb->isKinematic) {
    LogError("physics", "'" + c.Object().name + "': a mesh or terrain collider cannot be part of the moving body on '" +
                            rb->Object().name + "'; make that body kinematic or move the collider out from under it");
    return;
  }
  btCollisionShape* shape = c.CreateShape(scale);
  if (!shape) return;
  c.shape_ = shape;
  Quaternion wrot = t.Rotation().Normalized();
  Vector3 wpos = t.Position() + wrot * c.ScaledCenter(lossy);
  const PhysicsMaterial& mat = c.material;

  if (rb && !c.isTrigger) {
    Quaternion brot = rb->Rotation();
    Quaternion inv = brot.Inverse();
    c.localRot_ = (inv * wrot).Normalized();
    c.localPos_ = inv * (wpos - rb->Position());
    c.body_ = rb;
    rb->solids_.push_back(&c);
    RebuildBodyShape(*rb);
  } else {
    auto* obj = new btCollisionObject();
    obj->setCollisionShape(shape);
    obj->setUserPointer(&c);
    obj->setUserIndex(kOwnerCollider);
    obj->setFriction(mat.dynamicFriction);
    obj->setRestitution(mat.bounciness);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (rb) {
      // A trigger carried by a body: its own object, placed after every step.
      Quaternion inv = rb->Rotation().Inverse();
      c.localRot_ = (inv * wrot).Normalized();
      c.localPos_ = inv * (wpos - rb->Position());
      c.body_ = rb;
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      obj->setActivationState(DISABLE_DEACTIVATION);
      rb->triggers_.push_back(&c);
    } else {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      // Static objects are not refreshed every step; SyncFromTransforms moves them.
      obj->setActivationState(ISLAND_SLEEPING);
      c.syncedVersion_ = t.Version();
      obj->setWorldTransform(Pose(wpos, wrot));
    }
    obj->setCollisionFlags(flags);
    c.object_ = obj;
    if (rb) {
      c.inWorld_ = true;  // PlaceTriggers only moves colliders in the world
      obj->setWorldTransform(ObjectPose(*rb) * Pose(c.localPos_, c.localRot_));
    }
    // The pose is set first, since Bullet computes the broadphase bounds on entry.
    world->addCollisionObject(obj, kGroup, kMask);
    if (!rb) StartTriangleGrid(*shape);
  }
  c.inWorld_ = true;
  colliders.push_back(&c);
  staticPlacesStale = true;
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
  if (!c.inWorld_) return;
  ++queryEpoch;
  ++worldEpoch;
  Rigidbody* rb = c.body_;
  // A collider has its own Bullet object when it is a trigger or has no body; otherwise it lives
  // inside its body's shape.
  if (c.object_) {
    world->removeCollisionObject(c.object_);
    delete c.object_;
    c.object_ = nullptr;
    if (rb) EraseValue(rb->triggers_, &c);
  } else if (rb) {
    auto it = std::find(rb->solids_.begin(), rb->solids_.end(), &c);
    if (it != rb->solids_.end()) {
      rb->solids_.erase(it);
      RebuildBodyShape(*rb);  // before the collider's shape goes
    }
  }
  c.FinishShapeWork();
  if (triangleGrids.count(c.shape_)) {
    edge_jobs::WaitAll();  // its grid may still be in the making
    triangleGrids.erase(c.shape_);
  }
  // Goes before ReleaseShapeData: Bullet's triangle mesh and heightfield shapes refer to their
  // source data without copying it.
  delete c.shape_;
  c.shape_ = nullptr;
  c.ReleaseShapeData();
  c.body_ = nullptr;
  c.inWorld_ = false;
  EraseValue(colliders, &c);
  staticPlacesStale = true;
  MarkPairsDead(c);
}

void PhysicsWorld::Impl::MarkPairsDead(const Collider& c) {
  for (PairRecord& p : pairs)
    if (p.a == &c || p.b == &c) p.dead = true;
}

void PhysicsWorld::Impl::Remember(Collider& c) {
  c.world_ = &owner;
  if (std::find(knownColliders.begin(), knownColliders.end(), &c) == knownColliders.end()) knownColliders.push_back(&c);
}

void PhysicsWorld::Impl::Remember(Rigidbody& rb) {
  rb.world_ = &owner;
  if (std::find(known.begin(), known.end(), &rb) == known.end()) known.push_back(&rb);
}

void PhysicsWorld::Impl::Forget(const Collider& c) {
  if (c.inWorld_) RemoveCollider(const_cast<Collider&>(c));
  EraseValue(knownColliders, &c);
  if (c.id_ && !ignoredPairs.empty()) {
    // A key packs two 32-bit ids, so id 7 matches 0x700000009 by its upper half and 0x300000007 by
    // its lower. Erasing this way keeps the order that the binary search in Ignored relies on.
    std::erase_if(ignoredPairs, [id = uint64_t(c.id_)](uint64_t k) { return (k >> 32) == id || (k & 0xffffffffu) == id; });
  }
}

void PhysicsWorld::Impl::Forget(const Rigidbody& rb) {
  if (rb.body_) RemoveBody(const_cast<Rigidbody&>(rb));
  EraseValue(known, &rb);
}

void PhysicsWorld::Impl::CleanPairsOf(const Collider& c) {
  if (!c.inWorld_) return;
  if (c.object_) CleanPairsOf(c.object_);
  else if (c.body_ && c.body_->body_) CleanPairsOf(c.body_->body_);
}

// Frees the contact data cached for the object's pairs but leaves the pairs in place, so Bullet
// works them out afresh when it next processes them. An object without a broadphase handle is not
// in the world and has nothing to clean.
void PhysicsWorld::Impl::CleanPairsOf(btCollisionObject* obj) {
  if (obj && obj->getBroadphaseHandle())
    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(obj->getBroadphaseHandle(), dispatcher.get());
}

void PhysicsWorld::Impl::CleanPair(const Collider& a, const Collider& b) {
  auto objectOf = [](const Collider& c) -> btCollisionObject* {
    if (!c.inWorld_) return nullptr;
    if (c.object_) return c.object_;
    return c.body_ ? c.body_->body_ : nullptr;
  };
  btCollisionObject* oa = objectOf(a);
  btCollisionObject* ob = objectOf(b);
  if (!oa || !ob || !oa->getBroadphaseHandle() || !ob->getBroadphaseHandle()) return;
  btOverlappingPairCache* cache = broadphase->getOverlappingPairCache();
  if (btBroadphasePair* pair = cache->findPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle()))
    cache->cleanOverlappingPair(*pair, dispatcher.get());
}

void PhysicsWorld::Impl::CleanAllPairs() {
  for (Rigidbody* rb : bodies) CleanPairsOf(rb->body_);
  for (Collider* c : colliders)
    if (c->object_) CleanPairsOf(c->object_);
}

// ---------------------------------------------------------------- poses

void PhysicsWorld::Impl::RestoreDrawnPoses() {
  for (Rigidbody* rb : bodies) {
    if (!rb->drawn_) continue;
    rb->drawn_ = false;
    Transform& t = rb->GetTransform();
    if (t.Version() != rb->drawnVersion_) continue;  // moved by game code since: a teleport
    // Puts the simulated pose back in place of the blended one; the version read afterwards marks
    // it as already synced.
    t.SetPose(rb->currPos_, rb->currRot_);
    rb->syncedVersion_ = t.Version();
  }
}

void PhysicsWorld::Impl::SyncFromTransforms() {
  for (Rigidbody* rb : bodies) {
    Transform& t = rb->GetTransform();
    if (t.Version() == rb->syncedVersion_) continue;
    Vector3 p = t.Position();
    Quaternion q = t.Rotation().Normalized();
    Teleport(*rb, p, q);
  }
  // The list of static colliders is rebuilt only after a collider was added or removed; on other
  // calls the loop below compares versions and passes over those that stayed put.
  if (staticPlacesStale) {
    staticPlacesStale = false;
    staticPlaces.clear();
    for (Collider* c : colliders)
      if (!c->body_ && c->object_) staticPlaces.push_back({c, &c->GetTransform(), c->syncedVersion_});
  }
  for (StaticPlace& place : staticPlaces) {
    if (place.transform->Version() == place.version) continue;
    Collider* c = place.collider;
    Transform& t = c->GetTransform();
    place.version = c->syncedVersion_ = t.Version();
    Quaternion wrot = t.Rotation().Normalized();
    ++queryEpoch;
    ++worldEpoch;
    Vector3 wpos = t.Position() + wrot * c->ScaledCenter(t.LossyScale());
    c->object_->setWorldTransform(Pose(wpos, wrot));
    world->updateSingleAabb(c->object_);
  }
}

void PhysicsWorld::Impl::PrepareBodies(float dt) {
  btVector3 g = ToBt(owner.gravity);
  for (Rigidbody* rb : bodies) {
    ApplyBodySettings(*rb, false);
    btRigidBody* body = rb->body_;
    if (rb->isKinematic) {
      // A move may set just position or just rotation; the other half stays as it is.
      if (rb->hasMovePos_ || rb->hasMoveRot_) {
        btTransform pose = ObjectPose(*rb);
        if (rb->hasMovePos_) pose.setOrigin(ToBt(rb->movePos_));
        if (rb->hasMoveRot_) pose.setRotation(ToBt(rb->moveRot_));
        body->setWorldTransform(BodyPoseFor(*rb, pose));  // Bullet turns the move into this step's velocity
        rb->hasMovePos_ = rb->hasMoveRot_ = false;
      }
      rb->angularAcceleration_ = {};
      rb->stepStartVelocity_ = FromBt(body->getLinearVelocity());
      continue;
    }
    body->setGravity(rb->useGravity ? g : btVector3(0, 0, 0));
    // With drag 1 and dt 0.02, d is 1 - 1.02^-50, about 0.628, and Bullet's (1 - d)^0.02 gives 1 /
    // 1.02, about 0.980 of the speed per step.
    auto damping = [dt](float drag) {
      if (!(drag > 0.0f)) return 0.0f;
      // Bullet scales velocity by (1 - d)^dt; this d gives 1 / (1 + drag * dt) a step.
      float d = 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
      return math::Clamp01(d);
    };
    body->setDamping(damping(rb->drag), damping(rb->angularDrag));
    if (rb->angularAcceleration_ != Vector3{}) {
      // Acts for one step: an acceleration of 10 with dt 0.02 adds 0.2 to the spin about a free
      // axis, then it is cleared.
      body->setAngularVelocity(body->getAngularVelocity() + ToBt(rb->angularAcceleration_ * dt) * body->getAngularFactor());
      rb->angularAcceleration_ = {};
    }
    if (rb->frozen_[0] && rb->frozen_[1] && rb->frozen_[2]) body->setAngularVelocity(btVector3(0, 0, 0));
    rb->stepStartVelocity_ = FromBt(body->getLinearVelocity());
  }
}

void PhysicsWorld::Impl::PlaceTriggers(Rigidbody& rb) {
  if (rb.triggers_.empty()) return;
  ++queryEpoch;
  btTransform objectPose = ObjectPose(rb);
  for (Collider* c : rb.triggers_) {
    c->object_->setWorldTransform(objectPose * Pose(c->localPos_, c->localRot_));
    world->updateSingleAabb(c->object_);
  }
}

void PhysicsWorld::Impl::WriteBackPoses() {
  ++queryEpoch;
  for (Rigidbody* rb : bodies) {
    btRigidBody* body = rb->body_;
    btTransform pose = ObjectPose(*rb);
    Vector3 p = FromBt(pose.getOrigin());
    Quaternion q = FromBt(pose.getRotation());
    rb->prevPos_ = rb->currPos_;
    rb->prevRot_ = rb->currRot_;
    rb->currPos_ = p;
    rb->currRot_ = q;
    Transform& t = rb->GetTransform();
    // A body at rest leaves its transform unwritten, so the version does not change.
    if (!(rb->prevPos_ == p && rb->prevRot_ == q)) t.SetPose(p, q);
    rb->syncedVersion_ = t.Version();
    // A kinematic body's velocity comes from this step's move.
    if (rb->isKinematic) rb->stepStartVelocity_ = FromBt(body->getLinearVelocity());
    // Bullet's bounds are from before the move; queries until the next step need the new ones.
    world->updateSingleAabb(body);
    PlaceTriggers(*rb);
  }
}

void PhysicsWorld::Impl::DrawPoses(float alpha) {
  for (Rigidbody* rb : bodies) {
    if (!rb->interpolate) continue;
    Transform& t = rb->GetTransform();
    if (t.Version() != rb->syncedVersion_) continue;  // moved by game code: leave it
    if (rb->prevPos_ == rb->currPos_ && rb->prevRot_ == rb->currRot_) continue;
    // Drawing runs between the last two steps: from x 2 to x 4, alpha 0.25 gives 2.5.
    Vector3 p = Vector3::LerpUnclamped(rb->prevPos_, rb->currPos_, alpha);
    Quaternion q = Quaternion::Slerp(rb->prevRot_, rb->currRot_, alpha);
    t.SetPose(p, q);
    // syncedVersion_ keeps its old value, so the two differ until RestoreDrawnPoses puts the pose
    // back. drawnVersion_ lets it tell whether game code has moved the object since.
    rb->drawnVersion_ = t.Version();
    rb->drawn_ = true;
  }
}

}  // namespace engine
