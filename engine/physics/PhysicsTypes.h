#pragma once
// Plain values shared by bodies, colliders, contacts and queries.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

using LayerMask = uint32_t;  // bit i = layer i (32 layers); SceneObject::layer is an object's layer
constexpr int kLayerCount = 32;
constexpr LayerMask kAllLayers = ~0u;

// How AddForce and friends treat their vector. Force and Impulse are divided by
// the mass; Acceleration and VelocityChange ignore it. Force and Acceleration act
// over the next world step; Impulse and VelocityChange change the velocity at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Whether a query hits trigger colliders.
enum class TriggerRule { Ignore, Hit };

struct PhysicsMaterial {
  float dynamicFriction = 0.6f;  // 0..1+, friction while sliding; pairs use the average of both
  float staticFriction = 0.6f;   // kept for scene data; the solver uses dynamicFriction
  float bounciness = 0;          // 0..1 restitution; pairs use the average of both
};

struct RaycastHit {
  Vector3 point;                   // world point of the hit
  Vector3 normal;                  // unit world normal of the surface hit, facing the ray
  float distance = 0;              // metres from the origin along the ray
  Collider* collider = nullptr;    // null marks an empty hit
  Transform* transform = nullptr;  // the collider's transform
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
};

// The objects near a place, gathered once for a batch of short rays cast there
// back to back (a kart's ground probes in one step). A ray that lies wholly
// inside the box is tested against these objects only and gets the hits a
// whole-world ray would; any other ray, and every ray once the world has
// changed since the gather (a step, a frame, an object added, removed, moved
// or reshaped), takes the whole-world path. Fixed size: nothing is allocated.
struct QueryRegion {
  static constexpr int kCapacity = 48;
  Vector3 min, max;
  LayerMask mask = 0;
  TriggerRule rule = TriggerRule::Ignore;
  // Set by the caller: colliders it returns true for are no part of the region's
  // rays, on either path (a kart leaves out walls, which are never ground).
  bool (*leaveOut)(const Collider& c, void* context) = nullptr;
  void* leaveOutContext = nullptr;
  // Set by the caller. A new gather takes the asked-for box widened by `reach`,
  // so the region can be kept for the next steps' rays while they stay inside
  // it, it holds only static objects, nothing moving has come near it, no
  // object has entered, left or moved, and `callerVersion` (whatever the
  // caller's leaveOut depends on) is the same. A collider whose layer or
  // trigger flag is changed is seen by a kept region only once it is gathered again.
  float reach = 0;
  uint64_t callerVersion = 0;
  int count = -1;          // -1: not usable (never gathered, or more objects than kCapacity)
  uint64_t epoch = 0;      // the world's state when gathered, or when last kept
  uint64_t worldEpoch = 0;
  uint64_t gatheredCallerVersion = 0;
  bool staticOnly = false;
  const void* objects[kCapacity] = {};  // the physics world's own objects

  // The triangles of each static mesh and height field that lie in the box, in
  // the shape's own space and in the order the shape gives them, so a ray tests
  // a few triangles instead of walking the shape's tree or grid. A shape with
  // more triangles there than are left (firstTriangle -1) is walked as usual.
  static constexpr int kTriangleCapacity = 512;
  struct Triangle {
    float v[9];
    float lo[3], hi[3];
    int part, index;
  };
  int firstTriangle[kCapacity] = {};
  int triangleCount[kCapacity] = {};
  // Per object, worked out when gathered: its bounds hold the whole box (every
  // ray of the region meets them), and its world pose is the identity (a ray
  // needs no move into its own space); `toLocal` is the inverse of its pose.
  bool coversBox[kCapacity] = {};
  bool identityPose[kCapacity] = {};
  float toLocal[kCapacity][12] = {};  // rows of the basis, then the origin
  int trianglesUsed = 0;
  Triangle triangles[kTriangleCapacity];
};

struct ContactPoint {
  Vector3 point;                   // world point midway between the two surfaces
  Vector3 normal;                  // unit world normal pointing from the other collider towards the reporter
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  float separation = 0;            // metres; negative while the shapes overlap
};

// One solid pair as seen by one side, handed to OnContactBegin/Stay/End.
// The contact points live in the physics world's buffers and stay valid only
// for the duration of the call; copy what you keep with GetContacts.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other body (null for static geometry)
  Transform* transform = nullptr;  // the other collider's transform
  Vector3 relativeVelocity;        // this side's body velocity minus the other's, both taken before the step (m/s)
  int contactCount = 0;            // 0 in OnContactEnd

  // Copies up to `capacity` contacts into `buffer` and returns how many were written. No allocation.
  int GetContacts(ContactPoint* buffer, int capacity) const;
  // Contact i (0 <= i < contactCount); an empty contact when out of range.
  const ContactPoint& GetContact(int i) const;

  const ContactPoint* contacts = nullptr;  // set by the physics world
};

}  // namespace engine
