#pragma once
// A moving body. Colliders on its object and on descendants (up to the next
// Rigidbody) make up its shape. With one solid collider the centre of mass is
// that collider's centre; with several it is the object's position.
//
// Pose and drawing: after every world step the body writes its pose to its
// object's transform. When `interpolate` is on, AfterPhysics then moves the
// transform to the blend of the last two step poses (by the frame's leftover
// fraction) for drawing and frame steps, and the next frame's BeginFrame puts
// the step pose back before any physics step runs. Game code that moves the
// transform itself (teleport) is seen at the next step and the body follows,
// keeping its velocity. Position()/Rotation() always give the step pose.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1;             // kg, > 0 (smaller values are raised to 0.0001)
  bool isKinematic = false;   // moved only by MovePosition/MoveRotation/SetPosition; pushes, is not pushed
  bool useGravity = true;     // the world's gravity acts on it
  float drag = 0;             // 1/s: velocity shrinks by 1/(1 + drag*dt) a step
  float angularDrag = 0.05f;  // 1/s, same rule for the angular velocity
  bool interpolate = true;    // drawn pose blended between steps (see above)

  // Frozen axes (world axes) never turn, even under off-centre hits.
  void FreezeRotation(bool x, bool y, bool z);
  bool RotationFrozen(int axis) const { return axis >= 0 && axis < 3 && frozen_[axis]; }

  Vector3 Velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 AngularVelocity() const;  // radians/s
  void SetAngularVelocity(Vector3 w);
  Vector3 PointVelocity(Vector3 worldPoint) const;  // velocity of the body at a world point

  void AddForce(Vector3 v, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 v, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 v, ForceMode mode = ForceMode::Force);

  Vector3 Position() const;  // the step pose (or the transform's, when game code just moved it)
  Quaternion Rotation() const;
  void SetPosition(Vector3 p);  // teleport: body and transform at once, velocity kept
  void SetRotation(Quaternion q);
  // Kinematic moves: the body reaches the target in the next step and gets the
  // velocity that takes it there, so what rides on it is carried along.
  // On a non-kinematic body they teleport.
  void MovePosition(Vector3 p);
  void MoveRotation(Quaternion q);

  // The world's body, or null while the component is not in a physics world.
  btRigidBody* BulletBody() const { return body_; }
  bool InWorld() const { return body_ != nullptr; }

  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  bool TransformMovedByGame() const;
  PhysicsWorld* world_ = nullptr;
  btRigidBody* body_ = nullptr;
  btCompoundShape* shape_ = nullptr;
  std::vector<Collider*> solids_;    // with two or more: children of shape_, in this order
  // Bullet's body frame relative to the object's frame: the one solid collider's
  // pose, identity with the compound.
  Vector3 offsetPos_;
  Quaternion offsetRot_;
  std::vector<Collider*> triggers_;  // trigger colliders carried along with the body
  bool frozen_[3] = {false, false, false};
  // Pose bookkeeping for teleports and drawing.
  Vector3 prevPos_, currPos_;
  Quaternion prevRot_, currRot_;
  uint32_t syncedVersion_ = 0;
  uint32_t drawnVersion_ = 0;
  bool drawn_ = false;
  // Kinematic target for the next step.
  bool hasMovePos_ = false, hasMoveRot_ = false;
  Vector3 movePos_;
  Quaternion moveRot_;
  // Settings applied to the Bullet body, to see changes of the public fields.
  float appliedMass_ = -1;
  int appliedKinematic_ = -1;
  Vector3 stepStartVelocity_;
  Vector3 pendingVelocity_, pendingAngularVelocity_;  // set before the body entered the world
  Vector3 angularAcceleration_;                      // AddTorque(Acceleration) until the next step
  uint32_t id_ = 0;  // creation id within the physics world
};

}  // namespace engine
