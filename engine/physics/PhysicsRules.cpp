// Which pairs of Bullet objects interact, and what each Bullet object stands for.
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Bullet objects carry a user index that tells whether their user pointer is a Rigidbody or a
// Collider, and the code here turns that tag back into engine objects and decides which pairs may
// interact. PairFilter makes a cheap first choice from the owning bodies as bounds begin to
// overlap. PairDispatcher then hands the pairs to PairAllowed, which adds the tests for solver
// movement, layers and ignored colliders.
const std::vector<Collider*>& PhysicsWorld::Impl::SolidsOf(const Rigidbody& rb) { return rb.solids_; }

Collider* PhysicsWorld::Impl::ColliderOfObject(const btCollisionObject* obj, int childIndex) {
  if (!obj) return nullptr;
  switch (obj->getUserIndex()) {
    case kOwnerCollider: return static_cast<Collider*>(obj->getUserPointer());
    case kOwnerBody: {
      auto* rb = static_cast<Rigidbody*>(obj->getUserPointer());
      if (rb->solids_.empty()) return nullptr;
      // A lone solid is used as the body's shape directly, so Bullet's child index is not a place
      // in solids_ here and is left unread.
      if (rb->solids_.size() == 1) return rb->solids_[0];
      // Holds because RebuildBodyShape adds the compound's children in the order of solids_.
      if (childIndex >= 0 && childIndex < int(rb->solids_.size())) return rb->solids_[size_t(childIndex)];
      return rb->solids_[0];
    }
    default: return nullptr;
  }
}

Rigidbody* PhysicsWorld::Impl::BodyOfObject(const btCollisionObject* obj) {
  if (!obj) return nullptr;
  if (obj->getUserIndex() == kOwnerBody) return static_cast<Rigidbody*>(obj->getUserPointer());
  if (obj->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(obj->getUserPointer())->body_;
  return nullptr;
}

int LayerOf(const btCollisionObject* obj) {
  const Collider* c = ColliderOf(obj, 0);
  // The mask keeps the layer within 0 to 31 for the table row and the shift in PairAllowed; layer
  // 33 counts as 1.
  if (c) return c->Object().layer & 31;
  const Rigidbody* rb = BodyOf(obj);
  return rb ? rb->Object().layer & 31 : 0;
}

bool IsTriggerObject(const btCollisionObject* obj) {
  return obj && obj->getUserIndex() == kOwnerCollider && static_cast<Collider*>(obj->getUserPointer())->isTrigger;
}

bool PhysicsWorld::Impl::Ignored(const Collider& a, const Collider& b) const {
  if (ignoredPairs.empty() || !a.id_ || !b.id_) return false;
  // The binary search needs ignoredPairs to stay sorted.
  return std::binary_search(ignoredPairs.begin(), ignoredPairs.end(), PairKey(a.id_, b.id_));
}

bool PhysicsWorld::Impl::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
  Rigidbody* ra = BodyOf(a);
  Rigidbody* rb = BodyOf(b);
  if (!ra && !rb) return false;
  if (ra == rb) return false;
  bool trigger = IsTriggerObject(a) || IsTriggerObject(b);
  if (!trigger) {
    // Solid contacts need something that the solver moves.
    bool dynA = ra && !ra->isKinematic && a->getUserIndex() == kOwnerBody;
    bool dynB = rb && !rb->isKinematic && b->getUserIndex() == kOwnerBody;
    if (!dynA && !dynB) return false;
  }
  int la = LayerOf(a), lb = LayerOf(b);
  // With la 3 and lb 5 this reads bit 5 of row 3, so a blocked pair of layers needs its bit in
  // both rows.
  if ((layerIgnore[la] >> lb) & 1u) return false;
  if (!ignoredPairs.empty()) {
    // Ignored when every collider pair between the two objects is ignored.
    auto partsOf = [](const btCollisionObject* o, Collider* const*& first, size_t& count, Collider*& single) {
      if (o->getUserIndex() == kOwnerBody) {
        auto* body = static_cast<Rigidbody*>(o->getUserPointer());
        first = body->solids_.data();
        count = body->solids_.size();
      } else {
        single = static_cast<Collider*>(o->getUserPointer());
        // The pointer refers to the caller's variable, so it stays valid after the lambda returns.
        first = &single;
        count = 1;
      }
    };
    Collider* sa = nullptr;
    Collider* sb = nullptr;
    Collider* const* pa = nullptr;
    Collider* const* pb = nullptr;
    size_t na = 0, nb = 0;
    partsOf(a, pa, na, sa);
    partsOf(b, pb, nb, sb);
    // A body without solids has no collider pair to ignore, so it counts as open.
    bool anyOpen = na == 0 || nb == 0;
    for (size_t i = 0; i < na && !anyOpen; ++i)
      for (size_t j = 0; j < nb && !anyOpen; ++j)
        if (!Ignored(*pa[i], *pb[j])) anyOpen = true;
    if (!anyOpen) return false;
  }
  return true;
}

bool PairDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  return impl_.PairAllowed(a, b);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* pa, btBroadphaseProxy* pb) const {
  auto* a = static_cast<const btCollisionObject*>(pa->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(pb->m_clientObject);
  if (!a || !b) return true;  // queries and anything not ours
  Rigidbody* ra = BodyOf(a);
  Rigidbody* rb = BodyOf(b);
  return (ra || rb) && ra != rb;
}

}  // namespace engine
