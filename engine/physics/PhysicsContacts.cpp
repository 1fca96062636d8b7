// Contacts and trigger overlaps: gathered from Bullet's manifolds after a step,
// sorted by the colliders' creation ids, compared with the previous step, and
// delivered to the components. Buffers are members, reused every step.
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bt::FromBt;

void PhysicsWorld::Impl::CollectContacts() {
  raw.clear();
  newPairs.clear();
  points.clear();
  events.clear();

  const float offset = owner.contactOffset;
  uint32_t order = 0;
  int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!PairAllowed(o0, o1)) continue;  // a rule changed since Bullet cached this pair
    bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
    float limit = trigger ? 0.0f : offset;
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // Touching: within reach, or pushed apart by the solver this step (a fast body
      // is stopped short of the surface, so the impact step counts).
      if (pt.getDistance() > limit && !(pt.getAppliedImpulse() > 0)) continue;
      Collider* a = ColliderOf(o0, pt.m_index0);
      Collider* b = ColliderOf(o1, pt.m_index1);
      if (!a || !b || a == b) continue;
      // Bullet's normal points from body 1 towards body 0.
      Vector3 normal = FromBt(pt.m_normalWorldOnB).Normalized();
      if (a->id_ > b->id_) {
        std::swap(a, b);
        normal = -normal;
      }
      Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
      raw.push_back({PairKey(a->id_, b->id_), order++, a, b, point, normal, float(pt.getDistance()), trigger});
    }
  }
  std::sort(raw.begin(), raw.end(), [](const RawPoint& x, const RawPoint& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });

  // Group into pairs; each pair's points: the a-side view, then the b-side view.
  for (size_t i = 0; i < raw.size();) {
    size_t j = i;
    while (j < raw.size() && raw[j].key == raw[i].key) ++j;
    PairRecord p;
    p.key = raw[i].key;
    p.a = raw[i].a;
    p.b = raw[i].b;
    p.ha = p.a->Handle();
    p.hb = p.b->Handle();
    p.trigger = raw[i].trigger;
    p.firstPoint = int(points.size());
    p.pointCount = int(j - i);
    for (size_t k = i; k < j; ++k) points.push_back({raw[k].point, raw[k].normalTowardsA, p.a, p.b, raw[k].separation});
    for (size_t k = i; k < j; ++k) points.push_back({raw[k].point, -raw[k].normalTowardsA, p.b, p.a, raw[k].separation});
    newPairs.push_back(p);
    i = j;
  }

  auto velocityOf = [](const Collider* c) { return c->body_ ? c->body_->stepStartVelocity_ : Vector3{}; };
  auto add = [&](ContactPhase phase, const PairRecord& p) {
    events.push_back({phase, p, velocityOf(p.a), velocityOf(p.b)});
  };
  // Merge with the previous step's pairs, both sorted by key.
  size_t oi = 0, ni = 0;
  while (oi < pairs.size() || ni < newPairs.size()) {
    if (oi < pairs.size() && pairs[oi].dead) {
      ++oi;
      continue;
    }
    if (ni >= newPairs.size() || (oi < pairs.size() && pairs[oi].key < newPairs[ni].key)) {
      PairRecord ended = pairs[oi++];
      ended.pointCount = 0;
      add(ContactPhase::End, ended);
    } else if (oi >= pairs.size() || newPairs[ni].key < pairs[oi].key) {
      add(ContactPhase::Begin, newPairs[ni++]);
    } else {
      add(ContactPhase::Stay, newPairs[ni++]);
      ++oi;
    }
  }
  pairs.swap(newPairs);
}

namespace {

void Send(Component& comp, ContactPhase phase, bool trigger, const Collision& col, Collider& other) {
  if (trigger) {
    switch (phase) {
      case ContactPhase::Begin: comp.OnTriggerEnter(other); break;
      case ContactPhase::Stay: comp.OnTriggerStay(other); break;
      case ContactPhase::End: comp.OnTriggerExit(other); break;
    }
  } else {
    switch (phase) {
      case ContactPhase::Begin: comp.OnContactBegin(col); break;
      case ContactPhase::Stay: comp.OnContactStay(col); break;
      case ContactPhase::End: comp.OnContactEnd(col); break;
    }
  }
}

// Every active component of the object, by index: handlers may add components.
void SendToObject(SceneObject& obj, ContactPhase phase, bool trigger, const Collision& col, Collider& other) {
  const auto& comps = obj.Components();
  for (size_t k = 0; k < comps.size(); ++k) {
    Component* comp = comps[k].get();
    if (comp->IsActiveAndEnabled()) Send(*comp, phase, trigger, col, other);
  }
}

}  // namespace

void PhysicsWorld::Impl::DeliverContacts() {
  if (events.empty()) return;
  delivering = true;
  for (size_t i = 0; i < events.size(); ++i) {
    const ContactEvent& e = events[i];
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? e.pair.a : e.pair.b;
      Collider* other = side == 0 ? e.pair.b : e.pair.a;
      HandleId selfHandle = side == 0 ? e.pair.ha : e.pair.hb;
      // Destroyed or switched off by an earlier handler: no more steps for it.
      if (!HandleRegistry::Alive(selfHandle) || !self->inWorld_) continue;
      Collision col;
      col.collider = other;
      col.rigidbody = other->body_;
      col.transform = &other->GetTransform();
      col.relativeVelocity = side == 0 ? e.velA - e.velB : e.velB - e.velA;
      col.contactCount = e.pair.pointCount;
      col.contacts = e.pair.pointCount > 0 ? &points[size_t(e.pair.firstPoint + (side == 0 ? 0 : e.pair.pointCount))]
                                           : nullptr;
      SceneObject& own = self->Object();
      Rigidbody* body = self->body_;
      SendToObject(own, e.phase, e.pair.trigger, col, *other);
      if (body && &body->Object() != &own && HandleRegistry::Alive(body->Handle()))
        SendToObject(body->Object(), e.phase, e.pair.trigger, col, *other);
    }
  }
  delivering = false;
}

}  // namespace engine
