// Ray, sphere and line queries. The callbacks write straight into the caller's
// hits; nothing is allocated.
#include <algorithm>
#include <cmath>
#include <optional>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Cores.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/EdgeJobs.h"
#include "engine/physics/GridHeightfield.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bt::FromBt;
using bt::ToBt;

namespace {

constexpr float kMaxQueryDistance = 100000.0f;

struct QueryRule {
  LayerMask mask;
  TriggerRule rule;
  bool (*leaveOut)(const Collider&, void*) = nullptr;
  void* context = nullptr;
  bool Accepts(const Collider* c) const {
    if (!c || !c->InWorld()) return false;
    if (c->isTrigger && rule == TriggerRule::Ignore) return false;
    if (!((mask >> (c->Object().layer & 31)) & 1u)) return false;
    return !(leaveOut && leaveOut(*c, context));
  }
  bool AcceptsObject(const btCollisionObject* obj) const {
    if (!obj) return false;
    if (obj->getUserIndex() == kOwnerCollider) return Accepts(static_cast<const Collider*>(obj->getUserPointer()));
    if (obj->getUserIndex() == kOwnerBody) {
      for (const Collider* c : PhysicsWorld::Impl::SolidsOf(*static_cast<const Rigidbody*>(obj->getUserPointer())))
        if (Accepts(c)) return true;
    }
    return false;
  }
};

// The part of a compound a query result names, when the part is a direct child.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
  return info && info->m_shapePart == -1 ? info->m_triangleIndex : 0;
}

RaycastHit MakeHit(Collider* c, Vector3 origin, Vector3 dir, float distance, Vector3 normal) {
  RaycastHit h;
  h.point = origin + dir * distance;
  h.normal = normal.Normalized();
  h.distance = distance;
  h.collider = c;
  h.transform = &c->GetTransform();
  h.rigidbody = c->AttachedRigidbody();
  return h;
}

// Keeps the `capacity` nearest hits in the caller's buffer, one per collider, sorted.
struct BufferRayCallback : btCollisionWorld::RayResultCallback {
  QueryRule rule;
  RaycastHit* hits;
  int capacity;
  int count = 0;
  bool closestOnly;
  Vector3 origin, dir;
  float length;

  BufferRayCallback(QueryRule r, RaycastHit* h, int cap, bool closest, Vector3 o, Vector3 d, float len)
      : rule(r), hits(h), capacity(cap), closestOnly(closest), origin(o), dir(d), length(len) {
    m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    m_collisionFilterMask = btBroadphaseProxy::AllFilter;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return rule.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Collider* c = ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
    if (!rule.Accepts(c)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() < 1e-12f) return m_closestHitFraction;  // started inside: no surface to report
    float distance = float(r.m_hitFraction) * length;
    m_collisionObject = r.m_collisionObject;
    // One entry per collider: a nearer hit on the same collider replaces it.
    int at = -1;
    for (int i = 0; i < count; ++i)
      if (hits[i].collider == c) { at = i; break; }
    if (at >= 0) {
      if (hits[at].distance <= distance) return m_closestHitFraction;
      for (int i = at; i + 1 < count; ++i) hits[i] = hits[i + 1];
      --count;
    }
    if (count == capacity && hits[count - 1].distance <= distance) return m_closestHitFraction;
    int pos = count < capacity ? count : capacity - 1;
    while (pos > 0 && hits[pos - 1].distance > distance) {
      hits[pos] = hits[pos - 1];
      --pos;
    }
    hits[pos] = MakeHit(c, origin, dir, distance, FromBt(n));
    if (count < capacity) ++count;
    // With a full buffer nothing beyond its farthest entry matters any more.
    if (closestOnly || count == capacity) m_closestHitFraction = hits[count - 1].distance / length;
    return m_closestHitFraction;
  }
};

struct ClosestSweepCallback : btCollisionWorld::ConvexResultCallback {
  QueryRule rule;
  RaycastHit* hit;
  bool found = false;
  Vector3 origin, dir;
  float length;

  ClosestSweepCallback(QueryRule r, RaycastHit* h, Vector3 o, Vector3 d, float len)
      : rule(r), hit(h), origin(o), dir(d), length(len) {
    m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    m_collisionFilterMask = btBroadphaseProxy::AllFilter;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return rule.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    // Shapes the sphere overlaps where it starts are not hits (as with rays from inside).
    if (!(r.m_hitFraction > 0)) return m_closestHitFraction;
    Collider* c = ColliderOf(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
    if (!rule.Accepts(c)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_closestHitFraction = r.m_hitFraction;
    float distance = float(r.m_hitFraction) * length;
    *hit = MakeHit(c, origin, dir, distance, FromBt(n));
    hit->point = FromBt(r.m_hitPointLocal);  // a convex result's point is in world space
    found = true;
    return m_closestHitFraction;
  }
};

bool PrepareRay(Vector3 origin, Vector3& dir, float& maxDistance) {
  float len = dir.Magnitude();
  if (!(len > kNormalizeEpsilon) || !std::isfinite(len)) return false;
  dir = dir / len;
  if (!(maxDistance > 0.0f)) return false;  // also refuses NaN
  maxDistance = std::min(maxDistance, kMaxQueryDistance);
  return std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
}

}  // namespace

int PhysicsWorld::Raycast(Vector3 origin, Vector3 dir, float maxDistance, RaycastHit* hits, int capacity,
                          LayerMask mask, TriggerRule rule) {
  if (!hits || capacity <= 0) return 0;
  if (!PrepareRay(origin, dir, maxDistance)) return 0;
  edge_jobs::WaitAll();
  BufferRayCallback cb({mask, rule}, hits, capacity, false, origin, dir, maxDistance);
  impl_->world->rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), cb);
  return cb.count;
}

namespace {

// Gathers what the query rule accepts; stops counting when the region is full.
struct RegionGather : btBroadphaseAabbCallback {
  QueryRule rule;
  QueryRegion& region;
  int found = 0;
  RegionGather(QueryRule r, QueryRegion& g) : rule(r), region(g) {}
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!rule.AcceptsObject(obj)) return true;
    if (found < QueryRegion::kCapacity) region.objects[found] = obj;
    ++found;
    return true;
  }
};

// Copies the mesh or height-field triangles a box touches into the region, in
// the order the shape reports them; gives up (leaving the shape to its own ray
// walk) when full.
struct RegionTriangles : btTriangleCallback {
  QueryRegion& region;
  int first;
  bool full = false;
  explicit RegionTriangles(QueryRegion& r) : region(r), first(r.trianglesUsed) {}
  void processTriangle(btVector3* tri, int part, int index) override {
    if (full) return;
    if (region.trianglesUsed >= QueryRegion::kTriangleCapacity) {
      full = true;
      return;
    }
    TriangleGrid::Record(tri, part, index, region.triangles[region.trianglesUsed++]);
  }
};

// Hands a mesh's triangle hits to the query callback as Bullet's own ray test
// of a mesh does: the shape part and triangle named, the normal in world space.
struct MeshRayBridge : btTriangleRaycastCallback {
  btCollisionWorld::RayResultCallback& result;
  const btCollisionObject* object;
  btMatrix3x3 basis;
  MeshRayBridge(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& r,
                const btCollisionObject* o)
      : btTriangleRaycastCallback(from, to, r.m_flags), result(r), object(o),
        basis(o->getWorldTransform().getBasis()) {}
  btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int part, int index) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = part;
    info.m_triangleIndex = index;
    btCollisionWorld::LocalRayResult r(object, &info, basis * normalLocal, fraction);
    return result.addSingleResult(r, true);
  }
};

bool IsStaticCollider(const btCollisionObject* obj) {
  return obj->getUserIndex() == kOwnerCollider && obj->isStaticObject() &&
         !static_cast<const Collider*>(obj->getUserPointer())->AttachedRigidbody();
}

void GatherTriangles(PhysicsWorld::Impl& world, QueryRegion& region, int i) {
  region.firstTriangle[i] = -1;
  region.triangleCount[i] = 0;
  const auto* obj = static_cast<const btCollisionObject*>(region.objects[i]);
  const btCollisionShape* shape = obj->getCollisionShape();
  if (!shape) return;
  const int type = shape->getShapeType();
  if (type != TRIANGLE_MESH_SHAPE_PROXYTYPE && type != TERRAIN_SHAPE_PROXYTYPE) return;
  // The box in the mesh's own space (the bounds of its corners there).
  const btTransform inv = obj->getWorldTransform().inverse();
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (int c = 0; c < 8; ++c) {
    btVector3 p((c & 1) ? region.max.x : region.min.x, (c & 2) ? region.max.y : region.min.y,
                (c & 4) ? region.max.z : region.min.z);
    p = inv * p;
    lo.setMin(p);
    hi.setMax(p);
  }
  const int first = region.trianglesUsed;
  if (const TriangleGrid* grid = IsStaticCollider(obj) ? world.GridOf(*shape) : nullptr) {
    // Every triangle whose bounds touch the box (widened past the rays' own
    // slack), in the shape's order: all a ray inside the box can meet.
    const float kWiden = 0.02f;
    const float glo[3] = {lo.x() - kWiden, lo.y() - kWiden, lo.z() - kWiden};
    const float ghi[3] = {hi.x() + kWiden, hi.y() + kWiden, hi.z() + kWiden};
    const bool fits = grid->ForEachNear(glo, ghi, QueryRegion::kTriangleCapacity - first,
                                        [&](const TriangleGrid::Triangle& t) {
                                          region.triangles[region.trianglesUsed++] = t;
                                        });
    if (!fits) {
      region.trianglesUsed = first;
      return;
    }
  } else {
    RegionTriangles gather(region);
    static_cast<const btConcaveShape*>(shape)->processAllTriangles(&gather, lo, hi);
    if (gather.full) {
      region.trianglesUsed = first;
      return;
    }
  }
  region.firstTriangle[i] = first;
  region.triangleCount[i] = region.trianglesUsed - first;
}

bool Inside(Vector3 p, const QueryRegion& r) {
  return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y && p.z >= r.min.z &&
         p.z <= r.max.z;
}

// Whether the segment from..to may touch the box lo..hi (slab test, widened a
// little so rounding never drops an object the exact ray test would hit).
bool SegmentMayTouch(const btVector3& from, const btVector3& delta, const btVector3& lo, const btVector3& hi) {
  constexpr float kSlack = 1e-4f;
  float t0 = 0, t1 = 1;
  for (int a = 0; a < 3; ++a) {
    float l = lo[a] - kSlack, h = hi[a] + kSlack;
    if (std::fabs(delta[a]) < 1e-12f) {
      if (from[a] < l || from[a] > h) return false;
      continue;
    }
    float inv = 1.0f / delta[a];
    float ta = (l - from[a]) * inv, tb = (h - from[a]) * inv;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

namespace {

// Whether an object the rule accepts is in the broadphase's set of moving
// proxies within a box (static objects leave that set a few steps after they
// last moved or entered).
struct MovingNear : btDbvt::ICollide {
  QueryRule rule;
  bool found = false;
  explicit MovingNear(QueryRule r) : rule(r) {}
  void Process(const btDbvtNode* leaf) override {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    if (!found && rule.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject))) found = true;
  }
};


}  // namespace

void PhysicsWorld::Impl::StartTriangleGrid(const btCollisionShape& shape) {
  const int type = shape.getShapeType();
  TriangleGrid* grid = nullptr;
  if (type == TERRAIN_SHAPE_PROXYTYPE) {
    // The terrain's own shape keeps a record of its triangles and walks boxes
    // from it (contacts and query regions both walk it); any other height
    // field gets a grid from its own walk.
    if (auto* field = dynamic_cast<GridHeightfield*>(const_cast<btCollisionShape*>(&shape))) {
      // Not a loading job: the first step need not wait for it (walks give the
      // same triangles before the record is ready as after).
      field->RecordInBackground(UsableCores());
      return;
    }
    grid = (triangleGrids[&shape] = std::make_unique<TriangleGrid>()).get();
    const auto* field = static_cast<const btConcaveShape*>(&shape);
    edge_jobs::Start([grid, field] { grid->BuildFromWalk(*field); });
  } else if (const auto* mesh = dynamic_cast<const btBvhTriangleMeshShape*>(&shape)) {
    grid = (triangleGrids[&shape] = std::make_unique<TriangleGrid>()).get();
    const btStridingMeshInterface* data = mesh->getMeshInterface();
    edge_jobs::Start([grid, data] { grid->BuildFromMesh(*data); });
  }
}

const TriangleGrid* PhysicsWorld::Impl::GridOf(const btCollisionShape& shape) {
  auto it = triangleGrids.find(&shape);
  if (it == triangleGrids.end()) return nullptr;
  TriangleGrid& grid = *it->second;
  // Only a tree mesh was given a grid with that shape type (StartTriangleGrid).
  if (shape.getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
    grid.TakeOrder(static_cast<const btBvhTriangleMeshShape&>(shape));
  return grid.Usable() ? &grid : nullptr;
}

void PhysicsWorld::GatherRegion(Vector3 min, Vector3 max, LayerMask mask, TriggerRule rule, QueryRegion& region) {
  const Vector3 lo = Vector3::Min(min, max), hi = Vector3::Max(min, max);
  const QueryRule queryRule{mask, rule, region.leaveOut, region.leaveOutContext};
  if (region.count >= 0 && region.staticOnly && region.worldEpoch == impl_->worldEpoch &&
      region.gatheredCallerVersion == region.callerVersion && region.mask == mask && region.rule == rule &&
      Inside(lo, region) && Inside(hi, region)) {
    MovingNear moving(queryRule);
    btDbvt& set = impl_->broadphase->m_sets[0];
    set.collideTV(set.m_root, btDbvtVolume::FromMM(ToBt(region.min), ToBt(region.max)), moving);
    if (!moving.found) {
      region.epoch = impl_->queryEpoch;
      return;
    }
  }
  region.count = -1;
  region.mask = mask;
  region.rule = rule;
  const float reach = std::isfinite(region.reach) ? std::max(region.reach, 0.0f) : 0.0f;
  region.min = lo - Vector3{reach, reach, reach};
  region.max = hi + Vector3{reach, reach, reach};
  region.epoch = impl_->queryEpoch;
  region.worldEpoch = impl_->worldEpoch;
  region.gatheredCallerVersion = region.callerVersion;
  if (!std::isfinite(region.min.x + region.min.y + region.min.z + region.max.x + region.max.y + region.max.z))
    return;
  edge_jobs::WaitAll();
  RegionGather gather(queryRule, region);
  impl_->broadphase->aabbTest(ToBt(region.min), ToBt(region.max), gather);
  if (gather.found > QueryRegion::kCapacity) return;
  region.count = gather.found;
  region.staticOnly = true;
  region.trianglesUsed = 0;
  for (int i = 0; i < region.count; ++i) {
    const auto* obj = static_cast<const btCollisionObject*>(region.objects[i]);
    if (!IsStaticCollider(obj)) region.staticOnly = false;
    const btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
    region.coversBox[i] = proxy && proxy->m_aabbMin.x() <= region.min.x && proxy->m_aabbMin.y() <= region.min.y &&
                          proxy->m_aabbMin.z() <= region.min.z && proxy->m_aabbMax.x() >= region.max.x &&
                          proxy->m_aabbMax.y() >= region.max.y && proxy->m_aabbMax.z() >= region.max.z;
    const btTransform& pose = obj->getWorldTransform();
    const btMatrix3x3& b = pose.getBasis();
    region.identityPose[i] = b == btMatrix3x3::getIdentity() && pose.getOrigin() == btVector3(0, 0, 0);
    const btTransform inv = pose.inverse();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) region.toLocal[i][3 * r + c] = inv.getBasis()[r][c];
    for (int c = 0; c < 3; ++c) region.toLocal[i][9 + c] = inv.getOrigin()[c];
    GatherTriangles(*impl_, region, i);
  }
}

int PhysicsWorld::Raycast(const QueryRegion& region, Vector3 origin, Vector3 dir, float maxDistance,
                          RaycastHit* hits, int capacity) {
  if (!hits || capacity <= 0) return 0;
  if (!PrepareRay(origin, dir, maxDistance)) return 0;
  Vector3 end = origin + dir * maxDistance;
  const QueryRule rule{region.mask, region.rule, region.leaveOut, region.leaveOutContext};
  BufferRayCallback cb(rule, hits, capacity, false, origin, dir, maxDistance);
  if (region.count < 0 || region.epoch != impl_->queryEpoch || !Inside(origin, region) || !Inside(end, region)) {
    edge_jobs::WaitAll();
    impl_->world->rayTest(ToBt(origin), ToBt(end), cb);
    return cb.count;
  }
  // The same per-object test a whole-world ray makes, in the broadphase's order.
  const btVector3 from = ToBt(origin), to = ToBt(end), delta = to - from;
  btTransform fromT, toT;
  fromT.setIdentity();
  fromT.setOrigin(from);
  toT.setIdentity();
  toT.setOrigin(to);
  for (int i = 0; i < region.count; ++i) {
    if (cb.m_closestHitFraction == btScalar(0)) break;
    auto* obj = static_cast<btCollisionObject*>(const_cast<void*>(region.objects[i]));
    const btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
    if (!proxy || (!region.coversBox[i] && !SegmentMayTouch(from, delta, proxy->m_aabbMin, proxy->m_aabbMax)))
      continue;
    if (region.firstTriangle[i] < 0) {
      btCollisionWorld::rayTestSingle(fromT, toT, obj, obj->getCollisionShape(), obj->getWorldTransform(), cb);
      continue;
    }
    // A mesh or height field: its triangles near the ray, tested as its own ray walk would.
    btVector3 fromL = from, toL = to;
    if (!region.identityPose[i]) {
      const float* m = region.toLocal[i];
      const btTransform inv(btMatrix3x3(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]),
                            btVector3(m[9], m[10], m[11]));
      fromL = inv * from;
      toL = inv * to;
    }
    // Widened by a centimetre: Bullet's triangle test accepts hits a hair outside an edge.
    const btVector3 slack(0.01f, 0.01f, 0.01f);
    btVector3 lo = fromL, hi = fromL;
    lo.setMin(toL);
    hi.setMax(toL);
    lo -= slack;
    hi += slack;
    // Made at the first triangle near the ray: most objects have none under a wheel.
    std::optional<MeshRayBridge> bridge;
    const QueryRegion::Triangle* t = region.triangles + region.firstTriangle[i];
    const QueryRegion::Triangle* end = t + region.triangleCount[i];
    for (; t != end; ++t) {
      if (t->hi[0] < lo[0] || t->lo[0] > hi[0] || t->hi[2] < lo[2] || t->lo[2] > hi[2] || t->hi[1] < lo[1] ||
          t->lo[1] > hi[1])
        continue;
      if (!bridge) {
        bridge.emplace(fromL, toL, cb, obj);
        bridge->m_hitFraction = cb.m_closestHitFraction;
      }
      btVector3 tri[3] = {btVector3(t->v[0], t->v[1], t->v[2]), btVector3(t->v[3], t->v[4], t->v[5]),
                          btVector3(t->v[6], t->v[7], t->v[8])};
      bridge->processTriangle(tri, t->part, t->index);
    }
  }
  return cb.count;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 dir, RaycastHit& hit, float maxDistance, LayerMask mask,
                           TriggerRule rule) {
  hit = RaycastHit{};
  if (!PrepareRay(origin, dir, maxDistance)) return false;
  edge_jobs::WaitAll();
  BufferRayCallback cb({mask, rule}, &hit, 1, true, origin, dir, maxDistance);
  impl_->world->rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), cb);
  return cb.count > 0;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 dir, RaycastHit& hit, float maxDistance,
                              LayerMask mask, TriggerRule rule) {
  hit = RaycastHit{};
  if (!(radius > 0.0f) || !PrepareRay(origin, dir, maxDistance)) return false;
  edge_jobs::WaitAll();
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
  ClosestSweepCallback cb({mask, rule}, &hit, origin, dir, maxDistance);
  impl_->world->convexSweepTest(&sphere, from, to, cb);
  return cb.found;
}

bool PhysicsWorld::Linecast(Vector3 from, Vector3 to, RaycastHit& hit, LayerMask mask, TriggerRule rule) {
  Vector3 d = to - from;
  return Raycast(from, d, hit, d.Magnitude(), mask, rule);
}

}  // namespace engine
