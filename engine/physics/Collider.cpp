/*
 * Ties a collider's life to the physics world: activation registers and adds it, deactivation only
 * takes it out, and destruction also makes the world forget it. The inWorld_ flag guards each
 * removal.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Warns once per run, so only the first object affected is named.
void WarnNoWorld(const Component& c) {
  static bool warned = false;
  if (warned) return;
  warned = true;
  LogError("physics", "'" + c.Object().name +
                          "' has a collider or body but the World has no PhysicsWorld; register one with "
                          "World::AddSystem before building the scene (physics is off for such objects)");
}
}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
  // OnDestroy clears world_, so this acts only when the collider is deleted without it.
  if (world_ && inWorld_) world_->impl_->RemoveCollider(*this);
  if (world_) world_->impl_->Forget(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // Inside the world the body chosen on entry counts, even if the hierarchy has changed since.
  if (inWorld_) return body_;
  return Object().GetComponentInParent<Rigidbody>();
}

void Collider::Refresh() {
  if (!world_ || !inWorld_) return;
  world_->impl_->RemoveCollider(*this);
  world_->impl_->AddCollider(*this);
}

void Collider::OnActivate() {
  if (!world_) world_ = PhysicsWorld::Of(GetWorld());
  if (!world_) {
    WarnNoWorld(*this);
    return;
  }
  world_->impl_->Remember(*this);
  world_->impl_->AddCollider(*this);
}

void Collider::OnDeactivate() {
  if (world_ && inWorld_) world_->impl_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (!world_) return;
  if (inWorld_) world_->impl_->RemoveCollider(*this);
  world_->impl_->Forget(*this);
  world_ = nullptr;
}

// Lets other files share the helper above and its one-time flag.
void WarnNoPhysicsWorld(const Component& c) { WarnNoWorld(c); }

}  // namespace engine
