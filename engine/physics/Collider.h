#pragma once
// Colliders: the shapes that touch, trigger and are hit by queries.
// A collider on an object with a Rigidbody (or under one) is part of that body;
// otherwise it is static geometry, which may still be moved through its
// transform (the physics world follows at the next step). A trigger reports
// overlaps and pushes nothing.
//
// Shape values (size, radius, centre, scale, material, isTrigger, pose relative
// to the body, the body it belongs to) are read when the collider enters the
// physics world; call Refresh() after changing them later (or after moving the
// collider's object under another body). The object's layer is read live.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger = false;
  PhysicsMaterial material;

  // The body on this object or its nearest ancestor, else nullptr.
  Rigidbody* AttachedRigidbody() const;
  // Rebuilds the shape from the current values (leaves and re-enters the world).
  void Refresh();
  bool InWorld() const { return inWorld_; }
  uint32_t Id() const { return id_; }  // creation id within the physics world, 0 before

  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

 protected:
  // The Bullet shape in the collider's own frame, with `scale` (the transform's
  // lossy scale) applied, and its centre offset. Null when the values are unusable
  // (the reason is logged).
  virtual btCollisionShape* CreateShape(Vector3 scale) = 0;
  // The shape's centre in the object's frame, with the scale applied.
  virtual Vector3 ScaledCenter(Vector3 scale) const { (void)scale; return {}; }
  // Waits for work a helper thread still does on the shape (edge information),
  // before the shape leaves the world.
  virtual void FinishShapeWork() {}
  // Frees what the shape referred to, after the shape itself is gone.
  virtual void ReleaseShapeData() {}
  // Whether the shape may be part of a moving (non-kinematic) body.
  virtual bool CanBeDynamic() const { return true; }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  PhysicsWorld* world_ = nullptr;
  btCollisionShape* shape_ = nullptr;    // owned
  btCollisionObject* object_ = nullptr;  // own object when static or trigger; null when a body child
  Rigidbody* body_ = nullptr;            // the body it is part of while in the world
  Vector3 localPos_;                     // pose relative to body_ (centre included)
  Quaternion localRot_;
  uint32_t syncedVersion_ = 0;           // transform version the static object was placed at
  uint32_t id_ = 0;
  bool inWorld_ = false;
};

class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size{1, 1, 1};  // full extents, metres
 protected:
  btCollisionShape* CreateShape(Vector3 scale) override;
  Vector3 ScaledCenter(Vector3 scale) const override { return Vector3::Scale(center, scale); }
};

class SphereCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;  // metres; scaled by the largest scale axis
 protected:
  btCollisionShape* CreateShape(Vector3 scale) override;
  Vector3 ScaledCenter(Vector3 scale) const override { return Vector3::Scale(center, scale); }
};

class CapsuleCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  float height = 2;   // metres end to end, caps included
  int direction = 1;  // axis of the capsule: 0 x, 1 y, 2 z
 protected:
  btCollisionShape* CreateShape(Vector3 scale) override;
  Vector3 ScaledCenter(Vector3 scale) const override { return Vector3::Scale(center, scale); }
};

}  // namespace engine
