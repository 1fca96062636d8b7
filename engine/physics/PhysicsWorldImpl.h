#pragma once
// The physics world's internals: the Bullet world, the registries of bodies and
// colliders, pair rules and the contact buffers (internal to engine/physics).
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriangleGrid.h"

namespace engine {

// What a Bullet object's user index says its user pointer is.
enum BulletOwner : int { kOwnerNone = 0, kOwnerCollider = 1, kOwnerBody = 2 };

// Decides which Bullet object pairs are processed at all, every step.
class PairDispatcher : public btCollisionDispatcher {
 public:
  PairDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& impl)
      : btCollisionDispatcher(config), impl_(impl) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

 private:
  PhysicsWorld::Impl& impl_;
};

// Drops pairs that can never interact (static with static, parts of one body).
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

enum class ContactPhase : uint8_t { Begin, Stay, End };

// Two colliders touching or overlapping; `a` has the smaller creation id.
struct PairRecord {
  uint64_t key = 0;  // ids of a and b
  Collider* a = nullptr;
  Collider* b = nullptr;
  HandleId ha, hb;
  bool trigger = false;
  bool dead = false;      // a collider left the world: the pair ends without a step
  int firstPoint = 0;     // a's view at points[firstPoint..+count), b's view right after
  int pointCount = 0;
};

struct ContactEvent {
  ContactPhase phase;
  PairRecord pair;
  Vector3 velA, velB;
};

// One contact point found in a manifold, before grouping into pairs.
struct RawPoint {
  uint64_t key;
  uint32_t order;  // position of discovery, keeps the sort stable
  Collider* a;
  Collider* b;
  Vector3 point;
  Vector3 normalTowardsA;
  float separation;
  bool trigger;
};

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld& owner;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<PairDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  PairFilter filter;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  std::vector<Rigidbody*> bodies;    // in the order they entered the world
  std::vector<Collider*> colliders;  // in the order they entered the world
  // Of colliders, the static ones (no body), with the transform version they
  // were placed at: SyncFromTransforms walks this short, dense list twice a
  // step instead of every collider. Remade when colliders come or go.
  struct StaticPlace {
    Collider* collider;
    const Transform* transform;
    uint32_t version;
  };
  std::vector<StaticPlace> staticPlaces;
  bool staticPlacesStale = true;
  // The triangle grids of static meshes and height fields, made on a loading
  // thread when they enter the world; query regions take triangles from them.
  std::unordered_map<const btCollisionShape*, std::unique_ptr<TriangleGrid>> triangleGrids;
  void StartTriangleGrid(const btCollisionShape& shape);
  const TriangleGrid* GridOf(const btCollisionShape& shape);  // null: walk the shape (loading jobs done)
  std::vector<Rigidbody*> known;     // every component pointing at this world
  std::vector<Collider*> knownColliders;
  uint32_t nextId = 1;
  uint64_t steps = 0;
  // Moves on whenever an object enters, leaves, moves or changes shape, and on
  // every step and frame: a QueryRegion from another epoch is stale.
  uint64_t queryEpoch = 1;
  // Moves on only when an object enters or leaves, a static one moves, or a
  // body changes kind or shape: a QueryRegion of static objects from the same
  // world epoch may be kept from step to step (see GatherRegion).
  uint64_t worldEpoch = 1;

  std::vector<uint64_t> ignoredPairs;  // sorted collider-id keys
  std::array<uint32_t, kLayerCount> layerIgnore{};  // bit j of [i]: layers i and j never pair
  std::array<std::string, kLayerCount> layerNames;

  // Contact bookkeeping, buffers kept between steps.
  std::vector<PairRecord> pairs;     // touching after the last step, sorted by key
  std::vector<PairRecord> newPairs;
  std::vector<RawPoint> raw;
  std::vector<ContactPoint> points;
  std::vector<ContactEvent> events;
  bool delivering = false;

  // Registration (called by the components).
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ApplyBodySettings(Rigidbody& rb, bool force);
  void UpdateMassProps(Rigidbody& rb);
  void RebuildBodyShape(Rigidbody& rb);  // after its solid colliders changed
  static btTransform ObjectPose(const Rigidbody& rb);  // the object's pose from the Bullet body
  static btTransform BodyPoseFor(const Rigidbody& rb, const btTransform& objectPose);
  void Teleport(Rigidbody& rb, Vector3 p, Quaternion q);
  void MarkPairsDead(const Collider& c);
  void Forget(const Collider& c);  // a collider's destructor: drop every reference to it
  void Forget(const Rigidbody& rb);
  void Remember(Collider& c);      // the world outlived by c must clear c's pointer to it
  void Remember(Rigidbody& rb);
  void CleanPairsOf(const Collider& c);
  void CleanPairsOf(btCollisionObject* obj);
  void CleanPair(const Collider& a, const Collider& b);
  void CleanAllPairs();

  // Step phases.
  void RestoreDrawnPoses();
  void SyncFromTransforms();
  void PrepareBodies(float dt);
  void WriteBackPoses();
  void PlaceTriggers(Rigidbody& rb);
  void DrawPoses(float alpha);
  void CollectContacts();
  void DeliverContacts();

  // What Bullet objects stand for (static members: they reach the components' internals).
  static Collider* ColliderOfObject(const btCollisionObject* obj, int childIndex);
  static Rigidbody* BodyOfObject(const btCollisionObject* obj);
  static const std::vector<Collider*>& SolidsOf(const Rigidbody& rb);

  // Pair rules.
  bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
  bool Ignored(const Collider& a, const Collider& b) const;
};

// Helpers shared by the source files.
void WarnNoPhysicsWorld(const Component& c);  // once per process
Vector3 AbsScale(Vector3 s);
inline Collider* ColliderOf(const btCollisionObject* obj, int childIndex) {
  return PhysicsWorld::Impl::ColliderOfObject(obj, childIndex);
}
inline Rigidbody* BodyOf(const btCollisionObject* obj) { return PhysicsWorld::Impl::BodyOfObject(obj); }
int LayerOf(const btCollisionObject* obj);
bool IsTriggerObject(const btCollisionObject* obj);
inline uint64_t PairKey(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

}  // namespace engine
