// The cost of one 50 Hz physics step of a race-like scene: four bodies with
// frozen rotation driving over a static mesh of 20,000 triangles, 20 rays a
// step. Once through engine/physics (with the World's frame around it), once
// written against Bullet directly. Counters: heap allocations per step in
// steady state (Bullet's allocator hooks and operator new both counted).
// The 20 rays are also timed alone, where the layer's share is easiest to see.
// Run with --benchmark_enable_random_interleaving=true on a busy machine.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/common/AllocCounter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace {

using namespace engine;

// Times the same driving scene through the engine layer and through bare Bullet, then the ray
// casts of each on their own. The ground, start points, ray offsets and driving rule are shared,
// so each pair does comparable work. A benchmark builds its scene and warms it up untimed, zeroes
// the allocation counter, enables it only around the timed loop, and reports allocations per
// iteration. The count of rays that hit is reported too, as a check that both sides met the
// ground.
constexpr int kCells = 100;  // 100 x 100 quads = 20,000 triangles, 1 m each
constexpr float kDt = 0.02f;
constexpr int kBodies = 4;
constexpr int kRaysPerBody = 5;
constexpr int kWarmupSteps = 1500;  // 30 s: Bullet's solver pools reach their size

float GroundHeight(float x, float z) { return 0.4f * std::sin(x * 0.15f) * std::cos(z * 0.11f); }

// Vertices go row by row, 101 to a row, so at(2, 1) is 103. The first cell gives triangles 0, 101,
// 102 and 0, 102, 1, both wound so that their normals point up.
void BuildGround(std::vector<Vector3>& v, std::vector<uint32_t>& idx) {
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x) v.push_back({float(x), GroundHeight(float(x), float(z)), float(z)});
  auto at = [](int x, int z) { return uint32_t(z * (kCells + 1) + x); };
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x)
      idx.insert(idx.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
}

// Each body drives round its own circle: the push towards the circle's tangent
// speed and a pull down, both accelerations, as a kart does.
Vector3 Drive(int i, Vector3 pos, Vector3 vel) {
  // The radii are 20, 25, 30 and 35 m around (50, 50), so even the widest circle, from 15 to 85,
  // stays on the 100 m mesh.
  const float radius = 20.0f + 5.0f * float(i), speed = 15.0f;
  Vector3 centre{50, 0, 50};
  Vector3 r = pos - centre;
  r.y = 0;
  Vector3 out = r.Normalized();
  // A quarter turn of out in the ground plane: (1, 0, 0) gives (0, 0, 1). Odd bodies go round the
  // other way.
  Vector3 tangent{-out.z, 0, out.x};
  if (i % 2) tangent = -tangent;
  Vector3 flat{vel.x, 0, vel.z};
  float err = r.Magnitude() - radius;
  // The first term is the centripetal acceleration, the second a spring on the radius error. At
  // radius 20 that is 225 / 20 = 11.25 inwards, and 13.25 when the body is 1 m too far out.
  Vector3 turn = -out * (speed * speed / radius + 2.0f * err);  // stay on the circle
  // The speed error is closed at 4 per second, so a body at rest gets 15 * 4 = 60 along the
  // tangent. The -20 stands in for gravity, which both scenes switch off.
  return (tangent * speed - flat) * 4.0f + turn + Vector3{0, -20, 0};
}

// Body i starts exactly on its own circle, so its radius error is zero, and at 1 m it is above the
// highest ground, 0.4 m.
Vector3 StartOf(int i) { return {50.0f + 20.0f + 5.0f * float(i), 1.0f, 50.0f}; }

// The four corners of the 1.2 x 1.8 m box and its middle, which makes 5 rays for each of 4 bodies.
const Vector3 kWheelOffsets[kRaysPerBody] = {{0.6f, 0, 0.9f}, {-0.6f, 0, 0.9f}, {0.6f, 0, -0.9f}, {-0.6f, 0, -0.9f}, {0, 0, 0}};

// ---------------------------------------------------------------- engine/physics

struct Driver : Component {
  int index = 0;
  Rigidbody* rb = nullptr;
  PhysicsWorld* physics = nullptr;
  // A fixed buffer reused by each ray, so collecting hits needs no heap memory from this
  // component.
  RaycastHit hits[2];
  int grounded = 0;
  // Looks up the body once, so the Rigidbody has to be added before the Driver. index is assigned
  // after AddComponent returns and must not be relied on here.
  void OnCreate() override {
    rb = GetComponent<Rigidbody>();
    physics = PhysicsWorld::Of(GetWorld());
  }
  void OnPhysicsStep() override {
    Vector3 p = rb->Position();
    // Cleared each step, so the figure read after the run describes the last step alone.
    grounded = 0;
    for (const Vector3& off : kWheelOffsets)
      grounded += physics->Raycast(p + off, Vector3::Down(), 1.0f, hits, 2, ~0u, TriggerRule::Ignore) > 0;
    rb->AddForce(Drive(index, p, rb->Velocity()), ForceMode::Acceleration);
  }
};

void BM_EnginePhysicsStep(benchmark::State& state) {
  PhysicsWorld physics;
  World world;
  world.AddSystem(&physics);
  std::vector<Vector3> v;
  std::vector<uint32_t> idx;
  BuildGround(v, idx);
  SceneObject& ground = world.CreateObject("ground");
  ground.AddComponent<MeshCollider>().SetMesh(std::move(v), std::move(idx));
  std::vector<Driver*> drivers;
  for (int i = 0; i < kBodies; ++i) {
    SceneObject& kart = world.CreateObject("kart");
    kart.GetTransform().SetPosition(StartOf(i));
    auto& rb = kart.AddComponent<Rigidbody>();
    // Drive already supplies the downward pull; gravity on top would add to it.
    rb.useGravity = false;
    rb.FreezeRotation(true, true, true);
    auto& box = kart.AddComponent<BoxCollider>();
    box.size = {1.2f, 0.5f, 1.8f};
    // Raises the box by half its height, so the body's position lies on its underside, where the
    // rays start.
    box.center = {0, 0.25f, 0};
    auto& d = kart.AddComponent<Driver>();
    d.index = i;
    drivers.push_back(&d);
  }
  world.Flush();
  for (int i = 0; i < kWarmupSteps; ++i) world.Tick(kDt);

  // Zeroed after the warm-up, so that growth of pools and buffers during it is not charged to the
  // steady state.
  bench::AllocCounter::count = 0;
  bench::AllocCounter::enabled = true;
  for (auto _ : state) world.Tick(kDt);
  bench::AllocCounter::enabled = false;
  state.counters["allocs_per_step"] = benchmark::Counter(double(bench::AllocCounter::count) / double(state.iterations()));
  int grounded = 0;
  for (Driver* d : drivers) grounded += d->grounded;
  state.counters["rays_grounded"] = grounded;
  // The World was given only the address of physics, so it is detached before these locals are
  // destroyed.
  world.RemoveSystem(&physics);
}
BENCHMARK(BM_EnginePhysicsStep)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- plain Bullet

// The same contact treatment as the layer: smoothed mesh edges, averaged friction.
bool EdgeCallback(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                  int p1, int i1) {
  // Bullet passes the single triangle being tested, not the whole mesh, hence the triangle type.
  // The helper wants the triangle's wrapper first, so w1 and w0 swap places.
  if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) btAdjustInternalEdgeContacts(cp, w1, w0, p1, i1);
  // Bullet would multiply the two frictions, 0.6 * 0.6 = 0.36; the average keeps 0.6.
  cp.m_combinedFriction = 0.5f * (w0->getCollisionObject()->getFriction() + w1->getCollisionObject()->getFriction());
  cp.m_combinedRestitution = 0;
  return true;
}

void BM_BulletDirectStep(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, 0, 0));
  // This pointer is global to the process; Bullet calls it only for contacts where an object
  // carries the custom material flag.
  gContactAddedCallback = EdgeCallback;

  std::vector<Vector3> v;
  std::vector<uint32_t> idx;
  BuildGround(v, idx);
  std::vector<float> verts;
  for (const Vector3& p : v) verts.insert(verts.end(), {p.x, p.y, p.z});
  std::vector<int> tris(idx.begin(), idx.end());
  // Bullet keeps pointers into tris and verts instead of copying them, so both vectors must stay
  // unchanged and outlive the shape. Strides are in bytes.
  btTriangleIndexVertexArray mesh(int(tris.size() / 3), tris.data(), 3 * sizeof(int), int(v.size()), verts.data(),
                                  3 * sizeof(float));
  btBvhTriangleMeshShape groundShape(&mesh, true, true);
  btTriangleInfoMap info;
  // Stores info in the shape, where the contact callback looks it up; without it the edge
  // adjustment does nothing. info must live as long as the shape is used.
  btGenerateInternalEdgeInfo(&groundShape, &info);
  btCollisionObject groundObj;
  groundObj.setCollisionShape(&groundShape);
  groundObj.setFriction(0.6f);
  // Or-ing keeps the static flag that a plain btCollisionObject starts with.
  groundObj.setCollisionFlags(groundObj.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  world.addCollisionObject(&groundObj);

  // Bullet takes half extents, so this equals the engine side's 1.2 x 0.5 x 1.8 box.
  btBoxShape boxShape(btVector3(0.6f, 0.25f, 0.9f));
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < kBodies; ++i) {
    btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, &boxShape, btVector3(0, 0, 0));
    auto body = std::make_unique<btRigidBody>(ci);
    Vector3 s = StartOf(i);
    // A Bullet body's origin is the box centre, so 0.25 is added here and taken off again in step
    // to get the underside.
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(s.x, s.y + 0.25f, s.z)));
    body->setAngularFactor(0);
    body->setFriction(0.6f);
    // Keeps bodies from falling asleep, which would make later steps cheaper.
    body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get());
    // Moving the unique_ptr leaves the body at the same address, so the pointer the world holds
    // stays valid.
    bodies.push_back(std::move(body));
  }
  int grounded = 0;
  auto step = [&] {
    grounded = 0;
    for (int i = 0; i < kBodies; ++i) {
      btRigidBody& b = *bodies[size_t(i)];
      const btVector3& o = b.getWorldTransform().getOrigin();
      Vector3 p{float(o.x()), float(o.y()) - 0.25f, float(o.z())};
      for (const Vector3& off : kWheelOffsets) {
        btVector3 from(p.x + off.x, p.y, p.z + off.z);
        btVector3 to = from - btVector3(0, 1, 0);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        grounded += cb.hasHit();
      }
      const btVector3& lv = b.getLinearVelocity();
      Vector3 a = Drive(i, p, {float(lv.x()), float(lv.y()), float(lv.z())});
      // Dividing by the inverse mass turns Drive's acceleration into a force.
      b.applyCentralForce(btVector3(a.x, a.y, a.z) / b.getInvMass());
    }
    // Zero substeps makes Bullet advance once by exactly kDt, with no accumulated time or
    // interpolation.
    world.stepSimulation(kDt, 0, kDt);
  };
  for (int i = 0; i < kWarmupSteps; ++i) step();

  bench::AllocCounter::count = 0;
  bench::AllocCounter::enabled = true;
  for (auto _ : state) step();
  bench::AllocCounter::enabled = false;
  state.counters["allocs_per_step"] = benchmark::Counter(double(bench::AllocCounter::count) / double(state.iterations()));
  state.counters["rays_grounded"] = grounded;
  // The bodies and the ground object are declared after the world and so destroyed before it; they
  // must be taken out first.
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeCollisionObject(&groundObj);
}
BENCHMARK(BM_BulletDirectStep)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- the 20 rays alone

void BM_EngineRays20(benchmark::State& state) {
  PhysicsWorld physics;
  World world;
  world.AddSystem(&physics);
  std::vector<Vector3> v;
  std::vector<uint32_t> idx;
  BuildGround(v, idx);
  world.CreateObject("ground").AddComponent<MeshCollider>().SetMesh(std::move(v), std::move(idx));
  world.Flush();
  RaycastHit hits[2];
  int grounded = 0;
  physics.Raycast({50, 5, 50}, Vector3::Down(), 10.0f, hits, 2);  // Bullet's ray stack grows once
  bench::AllocCounter::count = 0;
  bench::AllocCounter::enabled = true;
  for (auto _ : state) {
    grounded = 0;
    for (int i = 0; i < kBodies; ++i)
      for (const Vector3& off : kWheelOffsets)
        grounded += physics.Raycast(StartOf(i) + off, Vector3::Down(), 2.0f, hits, 2) > 0;
    benchmark::DoNotOptimize(grounded);
  }
  bench::AllocCounter::enabled = false;
  state.counters["allocs_per_step"] = benchmark::Counter(double(bench::AllocCounter::count) / double(state.iterations()));
  state.counters["rays_grounded"] = grounded;
  world.RemoveSystem(&physics);
}
BENCHMARK(BM_EngineRays20)->Unit(benchmark::kMicrosecond);

void BM_BulletRays20(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  // A plain collision world suffices: nothing moves, so there is no solver, and no contacts means
  // no edge information.
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  std::vector<Vector3> v;
  std::vector<uint32_t> idx;
  BuildGround(v, idx);
  std::vector<float> verts;
  for (const Vector3& p : v) verts.insert(verts.end(), {p.x, p.y, p.z});
  std::vector<int> tris(idx.begin(), idx.end());
  btTriangleIndexVertexArray mesh(int(tris.size() / 3), tris.data(), 3 * sizeof(int), int(v.size()), verts.data(),
                                  3 * sizeof(float));
  btBvhTriangleMeshShape groundShape(&mesh, true, true);
  btCollisionObject groundObj;
  groundObj.setCollisionShape(&groundShape);
  world.addCollisionObject(&groundObj);
  int grounded = 0;
  {
    btCollisionWorld::ClosestRayResultCallback warm(btVector3(50, 5, 50), btVector3(50, -5, 50));
    world.rayTest(btVector3(50, 5, 50), btVector3(50, -5, 50), warm);  // Bullet's ray stack grows once
  }
  bench::AllocCounter::count = 0;
  bench::AllocCounter::enabled = true;
  for (auto _ : state) {
    grounded = 0;
    for (int i = 0; i < kBodies; ++i)
      for (const Vector3& off : kWheelOffsets) {
        Vector3 f = StartOf(i) + off;
        btVector3 from(f.x, f.y, f.z), to(f.x, f.y - 2.0f, f.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        grounded += cb.hasHit();
      }
    // Keeps the compiler from dropping the ray casts as unused work.
    benchmark::DoNotOptimize(grounded);
  }
  bench::AllocCounter::enabled = false;
  state.counters["allocs_per_step"] = benchmark::Counter(double(bench::AllocCounter::count) / double(state.iterations()));
  state.counters["rays_grounded"] = grounded;
  world.removeCollisionObject(&groundObj);
}
BENCHMARK(BM_BulletRays20)->Unit(benchmark::kMicrosecond);

}  // namespace
