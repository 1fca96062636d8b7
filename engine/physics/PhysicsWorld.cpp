// The physics world: setup, layers, pair rules and the frame hooks.
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/EdgeJobs.h"
#include "engine/physics/EdgesOnDemand.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr int kContactPoolSize = 512;

bool IsTriangleRoot(const btCollisionObjectWrapper* w) {
  int type = w->getCollisionObject()->getCollisionShape()->getShapeType();
  return w->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE &&
         (type == TRIANGLE_MESH_SHAPE_PROXYTYPE || type == TERRAIN_SHAPE_PROXYTYPE);
}

// Smooths a contact on a mesh or terrain triangle, working the triangle's edge
// information out first where its shape fills it on demand.
void AdjustAtEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* tri, const btCollisionObjectWrapper* other,
                   int part, int index) {
  if (EdgesOnDemand* edges = EdgesOnDemand::Of(tri->getCollisionObject()->getCollisionShape()))
    edges->Fill(part, index);
  btAdjustInternalEdgeContacts(cp, tri, other, part, index);
}

// Every new contact point: smooth the normals at internal mesh edges and combine
// the two materials by their average.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                    const btCollisionObjectWrapper* w1, int part1, int index1) {
  if (IsTriangleRoot(w1)) AdjustAtEdges(cp, w1, w0, part1, index1);
  else if (IsTriangleRoot(w0)) AdjustAtEdges(cp, w0, w1, part0, index0);
  const btCollisionObject* o0 = w0->getCollisionObject();
  const btCollisionObject* o1 = w1->getCollisionObject();
  cp.m_combinedFriction = 0.5f * (o0->getFriction() + o1->getFriction());
  cp.m_combinedRestitution = 0.5f * (o0->getRestitution() + o1->getRestitution());
  return true;
}

}  // namespace

// ---------------------------------------------------------------- Impl

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  // Bullet's default pools hold 4,096 contact manifolds and pair algorithms
  // (~4.4 MB, every page touched as the pools are linked up: ~4 ms before the
  // first frame). A race uses about 32 of each at most; past the pools Bullet
  // takes memory from the heap, with the same results.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
  config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher = std::make_unique<PairDispatcher>(config.get(), *this);
  broadphase = std::make_unique<btDbvtBroadphase>();
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(btVector3(0, 0, 0));  // each body gets its own, every step
  world->setForceUpdateAllAabbs(false);   // static objects are placed by hand
  world->getSolverInfo().m_numIterations = owner.solverIterations;
  gContactAddedCallback = OnContactAdded;
  layerNames[0] = "Default";
  pairs.reserve(256);
  newPairs.reserve(256);
  raw.reserve(1024);
  points.reserve(2048);
  events.reserve(256);
}

PhysicsWorld::Impl::~Impl() {
  // Components outliving the world let go of it; their Bullet objects go now.
  for (Rigidbody* rb : std::vector<Rigidbody*>(bodies)) RemoveBody(*rb);
  for (Collider* c : std::vector<Collider*>(colliders)) RemoveCollider(*c);
  for (Rigidbody* rb : known) rb->world_ = nullptr;
  for (Collider* c : knownColliders) c->world_ = nullptr;
  world.reset();
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(World& w) { return w.GetSystem<PhysicsWorld>(); }

void PhysicsWorld::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    LogError("physics", "SetLayerName: layer " + std::to_string(layer) + " is outside 0..31; name \"" + name +
                            "\" not set");
    return;
  }
  impl_->layerNames[layer] = std::move(name);
}

int PhysicsWorld::LayerFromName(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (impl_->layerNames[i] == name) return i;
  return -1;
}

const std::string& PhysicsWorld::LayerName(int layer) const {
  static const std::string none;
  return layer >= 0 && layer < kLayerCount ? impl_->layerNames[layer] : none;
}

LayerMask PhysicsWorld::MaskFromNames(std::initializer_list<std::string_view> names) const {
  LayerMask m = 0;
  for (std::string_view n : names) {
    int l = LayerFromName(n);
    if (l >= 0) m |= 1u << l;
  }
  return m;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  auto& list = impl_->ignoredPairs;
  // Ids are given on entering the world; give them now so the rule holds from the start.
  if (!a.id_) a.id_ = impl_->nextId++;
  if (!b.id_) b.id_ = impl_->nextId++;
  impl_->Remember(a);
  impl_->Remember(b);
  uint64_t key = PairKey(a.id_, b.id_);
  auto it = std::lower_bound(list.begin(), list.end(), key);
  bool present = it != list.end() && *it == key;
  if (ignore == present) return;
  if (ignore) list.insert(it, key);
  else list.erase(it);
  // Drop what Bullet has cached for the two, so the rule holds from the next step.
  impl_->CleanPair(a, b);
}

bool PhysicsWorld::IsCollisionIgnored(const Collider& a, const Collider& b) const { return impl_->Ignored(a, b); }

void PhysicsWorld::IgnoreLayerCollision(int la, int lb, bool ignore) {
  if (la < 0 || la >= kLayerCount || lb < 0 || lb >= kLayerCount) {
    LogError("physics", "IgnoreLayerCollision: layers " + std::to_string(la) + " and " + std::to_string(lb) +
                            " must be within 0..31; nothing changed");
    return;
  }
  auto& m = impl_->layerIgnore;
  if (ignore) {
    m[la] |= 1u << lb;
    m[lb] |= 1u << la;
  } else {
    m[la] &= ~(1u << lb);
    m[lb] &= ~(1u << la);
  }
  impl_->CleanAllPairs();
}

bool PhysicsWorld::IsLayerCollisionIgnored(int la, int lb) const {
  if (la < 0 || la >= kLayerCount || lb < 0 || lb >= kLayerCount) return false;
  return (impl_->layerIgnore[la] >> lb) & 1u;
}

int PhysicsWorld::BodyCount() const { return int(impl_->bodies.size()); }
int PhysicsWorld::ColliderCount() const { return int(impl_->colliders.size()); }
uint64_t PhysicsWorld::StepCount() const { return impl_->steps; }

void PhysicsWorld::BeginFrame(World&) {
  ++impl_->queryEpoch;
  impl_->RestoreDrawnPoses();
  impl_->SyncFromTransforms();  // teleports made in frame steps, before physics steps query
}

void PhysicsWorld::PhysicsStep(World&, float dt) {
  Impl& m = *impl_;
  if (!(dt > 0.0f)) return;
  if (m.delivering) {
    LogError("physics", "PhysicsStep called from inside a contact or trigger step; the nested step is skipped");
    return;
  }
  edge_jobs::WaitAll();  // contacts read the edge information of what was loaded
  m.RestoreDrawnPoses();
  m.SyncFromTransforms();
  m.PrepareBodies(dt);
  m.world->getSolverInfo().m_numIterations = std::max(1, solverIterations);
  m.world->stepSimulation(dt, 0, dt);
  ++m.queryEpoch;
  ++m.steps;
  m.WriteBackPoses();
  m.CollectContacts();
  m.DeliverContacts();
}

void PhysicsWorld::AfterPhysics(World&, float alpha) { impl_->DrawPoses(alpha); }

void PhysicsWorld::SceneChanged(World&) {
  // Everything of the old scene has left the world by now; drop its pairs.
  impl_->pairs.clear();
}

}  // namespace engine
