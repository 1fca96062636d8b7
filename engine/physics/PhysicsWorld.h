#pragma once
// The physics system: one single-threaded Bullet world stepped at the engine's
// fixed step, the queries, and the delivery of contact and trigger steps.
//
// The app creates it and registers it with World::AddSystem; components find
// it with PhysicsWorld::Of(world). It must outlive the World it is registered
// with, or be removed from it first.
//
// One physics step (PhysicsStep, after every component's OnPhysicsStep):
//   1. transforms moved by game code are taken over (teleports, moved statics);
//      kinematic targets, gravity, drag and mass changes are applied
//   2. one Bullet step of dt
//   3. body poses are written to their transforms
//   4. contacts and trigger overlaps are gathered, sorted by the creation ids of
//      the two colliders, and delivered: begin/enter, stay, end/exit, to the
//      active components of each collider's object and, when different, of its
//      body's object. Handlers may destroy or spawn objects; a destroyed
//      collider gets no further steps, and its partner still hears of the
//      contact of this step (the pointer stays valid until the end of the
//      frame; check IsDestroyed()). A collider switched off or destroyed ends
//      its pairs without End/Exit steps.
// Pairs are per collider: a body of two colliders entering a volume reports
// two enters. Contacts need at least one non-kinematic body in the pair;
// trigger overlaps need at least one body of any kind. Colliders of the same
// body never pair. A solid pair touches while a contact point is within
// contactOffset or the solver pushed on it this step.
//
// No allocation in steady state: buffers grow only when a scene needs more
// than ever before.
#include <memory>
#include <string>
#include <initializer_list>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public WorldSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld* Of(World& w);

  Vector3 gravity{0, -9.81f, 0};  // m/s^2
  float contactOffset = 0.01f;    // metres: solids closer than this count as touching
  int solverIterations = 10;

  // --- queries (each with a layer mask and a rule for triggers; none allocates) ---
  // All hits along the ray up to maxDistance, at most one per collider: the
  // `capacity` nearest, sorted nearest first. Returns the number written.
  // `dir` need not be unit length (a zero dir hits nothing); maxDistance is
  // limited to 100 km.
  int Raycast(Vector3 origin, Vector3 dir, float maxDistance, RaycastHit* hits, int capacity,
              LayerMask mask = kAllLayers, TriggerRule rule = TriggerRule::Ignore);
  // The nearest hit.
  bool Raycast(Vector3 origin, Vector3 dir, RaycastHit& hit, float maxDistance, LayerMask mask = kAllLayers,
               TriggerRule rule = TriggerRule::Ignore);
  // A sphere swept along dir: the first collider it touches. `distance` is how
  // far the sphere's centre travelled, `point` the touching point. Colliders the
  // sphere overlaps at its start are not hit, as rays do not hit a collider
  // they start inside.
  bool SphereCast(Vector3 origin, float radius, Vector3 dir, RaycastHit& hit, float maxDistance,
                  LayerMask mask = kAllLayers, TriggerRule rule = TriggerRule::Ignore);
  // Gathers into `region` the objects whose bounds touch the box min..max (widened
  // by the region's reach) that `mask`, `rule` and the region's leaveOut accept,
  // for the Raycast below; or keeps the region as it is where it may be kept
  // (see QueryRegion::reach).
  void GatherRegion(Vector3 min, Vector3 max, LayerMask mask, TriggerRule rule, QueryRegion& region);
  // As the buffered Raycast above with the region's mask and rule, testing only
  // the region's objects while the ray lies in its box and the world is as it was.
  int Raycast(const QueryRegion& region, Vector3 origin, Vector3 dir, float maxDistance, RaycastHit* hits,
              int capacity);
  // The nearest hit on the segment from -> to.
  bool Linecast(Vector3 from, Vector3 to, RaycastHit& hit, LayerMask mask = kAllLayers,
                TriggerRule rule = TriggerRule::Ignore);

  // --- pair rules ---
  // Ignoring works per Bullet object: for a body with several solid colliders,
  // ignoring any one of them against `b` ignores the whole body against `b`
  // (contacts only; queries are unaffected).
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool IsCollisionIgnored(const Collider& a, const Collider& b) const;
  // Layer pairs that never touch or trigger (a body's layer is its first solid collider's).
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool IsLayerCollisionIgnored(int layerA, int layerB) const;

  // --- layers ---
  // Layer 0 is named "Default"; out-of-range layers are refused with an error.
  void SetLayerName(int layer, std::string name);
  int LayerFromName(std::string_view name) const;  // -1 when unknown
  const std::string& LayerName(int layer) const;    // empty when unnamed or out of range
  LayerMask MaskFromNames(std::initializer_list<std::string_view> names) const;

  // --- state ---
  int BodyCount() const;
  int ColliderCount() const;
  uint64_t StepCount() const;

  // --- WorldSystem ---
  void BeginFrame(World& w) override;          // restores step poses of interpolated bodies
  void PhysicsStep(World& w, float dt) override;
  void AfterPhysics(World& w, float alpha) override;  // drawn poses of interpolated bodies
  void SceneChanged(World& w) override;

  struct Impl;  // internal, defined in PhysicsWorldImpl.h

 private:
  friend class Collider;
  friend class Rigidbody;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
