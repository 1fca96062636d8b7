#pragma once
// Position, rotation and scale of a scene object, local to its parent, with the
// world pose cached and refreshed on demand. Children follow their parent.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(SceneObject& owner) : object_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return *object_; }

  // Hierarchy. SetParent keeps the world pose unless keepWorld is false.
  Transform* Parent() const { return parent_; }
  void SetParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  Transform* Child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  // First descendant with this name, searched breadth-first; path "a/b" walks children.
  Transform* Find(std::string_view nameOrPath);

  // Local pose.
  Vector3 LocalPosition() const { return localPosition_; }
  Quaternion LocalRotation() const { return localRotation_; }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s);
  void SetLocalPose(Vector3 p, Quaternion q);

  // World pose.
  Vector3 Position() const { Refresh(); return worldPosition_; }
  Quaternion Rotation() const { Refresh(); return worldRotation_; }
  Vector3 LossyScale() const { Refresh(); return worldScale_; }
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetPose(Vector3 p, Quaternion q);

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }

  // Rotations: by Euler degrees (z, then x, then y) in world or own space, or by a quaternion.
  void Rotate(Vector3 eulerDeg, Space space = Space::Self);
  void RotateWorld(const Quaternion& q);
  void Translate(Vector3 delta, Space space = Space::Self);

  // Conversions between this transform's local frame and the world.
  Vector3 TransformPoint(Vector3 p) const {
    Refresh();
    return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, p);
  }
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Rotation().Inverse() * d; }
  Vector3 TransformVector(Vector3 v) const { return Rotation() * Vector3::Scale(v, LossyScale()); }
  Matrix4 LocalToWorld() const;

  // Grows whenever this transform's world pose may have changed (own or an ancestor's move).
  uint32_t Version() const { return version_; }

 private:
  friend class SceneObject;
  friend class Scene;
  void MarkDirty();
  // The world pose is worked out again only after a change (read every step, many times).
  void Refresh() const {
    if (dirty_) RefreshNow();
  }
  void RefreshNow() const;
  void DetachChild(Transform* child);

  SceneObject* object_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  mutable Vector3 worldPosition_{};
  mutable Quaternion worldRotation_{};
  mutable Vector3 worldScale_{1, 1, 1};
  mutable bool dirty_ = false;
  uint32_t version_ = 0;
};

}  // namespace engine
