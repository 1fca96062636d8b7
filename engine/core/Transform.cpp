/*
 * Keeps the tree of transforms and works out world poses on demand. Setters store local values and
 * call MarkDirty, which flags the whole subtree; the next world read then reaches RefreshNow,
 * which brings the parent up to date first. World-space setters convert through the parent's
 * current pose into the same local fields.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <deque>

#include "engine/core/SceneObject.h"

namespace engine {

void Transform::MarkDirty() {
  ++version_;
  if (dirty_) {
    // Descendants are dirty already when this one is, but their versions must still move.
    for (Transform* c : children_) c->MarkDirty();
    return;
  }
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::RefreshNow() const {
  if (parent_) {
    parent_->Refresh();
    worldRotation_ = (parent_->worldRotation_ * localRotation_).Normalized();
    worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    // The parent's scale applies before its rotation: with no rotation, a parent at x = 10 with
    // scale 2 puts a child at local x = 3 at world x = 16.
    worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    worldPosition_ = localPosition_;
  }
  dirty_ = false;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) {
  size_t slash = path.find('/');
  if (slash != std::string_view::npos) {
    Transform* first = nullptr;
    // The first direct child that matches is taken, with no retry on a later one of the same name.
    // The last part of a path goes to the breadth-first search below, so it may match at any
    // depth.
    for (Transform* c : children_)
      if (c->Object().name == path.substr(0, slash)) { first = c; break; }
    return first ? first->Find(path.substr(slash + 1)) : nullptr;
  }
  std::deque<Transform*> queue(children_.begin(), children_.end());
  while (!queue.empty()) {
    Transform* t = queue.front();
    queue.pop_front();
    if (t->Object().name == path) return t;
    queue.insert(queue.end(), t->children_.begin(), t->children_.end());
  }
  return nullptr;
}

void Transform::DetachChild(Transform* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a loop
  // Read before the parent changes, because a dirty pose is worked out through parent_. Scale is
  // not saved: the local scale stays, so the world scale may change even with keepWorld.
  Vector3 p = Position();
  Quaternion q = Rotation();
  if (parent_) parent_->DetachChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPose(p, q);
  } else {
    MarkDirty();
  }
  object_->OnParentChanged();
}

void Transform::SetLocalPosition(Vector3 p) { localPosition_ = p; MarkDirty(); }
void Transform::SetLocalRotation(Quaternion q) { localRotation_ = q.Normalized(); MarkDirty(); }
void Transform::SetLocalScale(Vector3 s) { localScale_ = s; MarkDirty(); }
void Transform::SetLocalPose(Vector3 p, Quaternion q) {
  localPosition_ = p;
  localRotation_ = q.Normalized();
  MarkDirty();
}

void Transform::SetPosition(Vector3 p) {
  if (parent_) {
    Vector3 local = parent_->InverseTransformPoint(p);
    SetLocalPosition(local);
  } else {
    SetLocalPosition(p);
  }
}

void Transform::SetRotation(Quaternion q) {
  // Cancels the parent's rotation, so that parent times local gives q again in RefreshNow.
  if (parent_) SetLocalRotation(parent_->Rotation().Inverse() * q);
  else SetLocalRotation(q);
}

void Transform::SetPose(Vector3 p, Quaternion q) {
  // Both parts are stored before one MarkDirty, which spares a second walk of the subtree.
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(p);
    localRotation_ = (parent_->Rotation().Inverse() * q).Normalized();
  } else {
    localPosition_ = p;
    localRotation_ = q.Normalized();
  }
  MarkDirty();
}

void Transform::Rotate(Vector3 eulerDeg, Space space) {
  Quaternion q = Quaternion::Euler(eulerDeg);
  if (space == Space::Self) SetLocalRotation(localRotation_ * q);
  else RotateWorld(q);
}

void Transform::RotateWorld(const Quaternion& q) { SetRotation(q * Rotation()); }

void Transform::Translate(Vector3 delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  Refresh();
  Vector3 local = worldRotation_.Inverse() * (p - worldPosition_);
  // An axis with zero world scale cannot be inverted and yields 0 instead of infinity or NaN.
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safeDiv(local.x, worldScale_.x), safeDiv(local.y, worldScale_.y), safeDiv(local.z, worldScale_.z)};
}

Matrix4 Transform::LocalToWorld() const {
  Refresh();
  return Matrix4::TRS(worldPosition_, worldRotation_, worldScale_);
}

}  // namespace engine
