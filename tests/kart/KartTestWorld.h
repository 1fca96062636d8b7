#pragma once
// A tiny world for kart tests: a World with a PhysicsWorld, a builder for a
// four-wheeled kart and ground helpers, and Simulate(seconds) that runs frames
// of frameSeconds (one physics step each unless a test picks a display's rate).
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "kart/Kart.h"
#include "kart/KartBump.h"

namespace Skidpan {

// Reads and writes the kart's private state in tests.
struct KartTestAccess {
  static float& jumpTime(Kart& k) { return k.jumpTime; }
  static float& airTime(Kart& k) { return k.airTime; }
  static bool& jumped(Kart& k) { return k.jumped; }
  static bool& leftGroundJump(Kart& k) { return k.leftGroundJump; }
  static bool& driftReleased(Kart& k) { return k.driftReleased; }
  static bool& boostFailed(Kart& k) { return k.boostFailed; }
  static float& wallBounceTurn(Kart& k) { return k.wallBounceTurn; }
  static float& wallHitTime(Kart& k) { return k.wallHitTime; }
  static float& maxGroundSpeed(Kart& k) { return k.maxGroundSpeed; }
  static engine::Vector3& groundNormal(Kart& k) { return k.groundNormal; }
  static float& targetTurnSpeed(Kart& k) { return k.targetTurnSpeed; }
  static bool& validBoost(Kart& k) { return k.validBoost; }
};

}  // namespace Skidpan

namespace kart_test {

using engine::Quaternion;
using engine::Vector3;

constexpr float kDt = 0.02f;
// Frames of one physics step, and a display's 60 and 144 frames a second.
constexpr float kFrameLengths[] = {kDt, 1.0f / 60, 1.0f / 144};
constexpr int kKartLayer = 8;

struct TestKartOptions {
  Vector3 position{0, 0.8f, 0};
  Quaternion rotation{};
  bool withBody = true;
  float mass = 100;
  bool bump = false;
  bool collider = true;
};

class KartTestWorld {
 public:
  engine::PhysicsWorld physics;  // declared first: outlives the world
  engine::World world{7};

  KartTestWorld() {
    world.time.fixedDeltaTime = kDt;
    world.AddSystem(&physics);
  }
  ~KartTestWorld() { world.RemoveSystem(&physics); }

  engine::Scene& Scene() { return world.CurrentScene(); }

  // Frame length of Simulate and SimulateWith: the physics step, or a display's
  // 1/60 or 1/144 s, where frames fall between steps and bodies are drawn blended.
  float frameSeconds = kDt;

  // A kart: body with box collider, rotator, visual holder, four wheels at
  // (+-0.65, 0, +-0.9) with 1 m suspension. The kart's creation runs at once.
  Skidpan::Kart& AddKart(const TestKartOptions& o = {}, const char* name = "Kart") {
    engine::SceneObject& root = world.CreateObject(name);
    root.layer = kKartLayer;
    root.GetTransform().SetPose(o.position, o.rotation);
    if (o.withBody) {
      auto& rb = root.AddComponent<engine::Rigidbody>();
      rb.mass = o.mass;
      rb.useGravity = false;
      if (o.collider) {
        auto& box = root.AddComponent<engine::BoxCollider>();
        box.center = {0, 0.3f, 0};
        box.size = {1.3f, 0.6f, 2.0f};
        box.material.dynamicFriction = 0.1f;
      }
    }
    engine::SceneObject& rot = world.CreateObject("rotator", &root.GetTransform());
    engine::SceneObject& vis = world.CreateObject("visualHolder", &rot.GetTransform());
    auto& kart = root.AddComponent<Skidpan::Kart>();
    kart.rotator = rot.GetTransform();
    kart.visualHolder = vis.GetTransform();
    const Vector3 spots[] = {{-0.65f, 0, 0.9f}, {0.65f, 0, 0.9f}, {-0.65f, 0, -0.9f}, {0.65f, 0, -0.9f}};
    for (int i = 0; i < 4; ++i) {
      engine::SceneObject& w = world.CreateObject("wheel", &rot.GetTransform());
      w.GetTransform().SetLocalPosition(spots[i]);
      auto& wheel = w.AddComponent<Skidpan::KartWheel>();
      wheel.radius = 0.3f;
      wheel.driven = i >= 2;
      kart.wheels.push_back(&wheel);
    }
    if (o.bump) root.AddComponent<Skidpan::KartBump>();
    lastKartRoot = &root;
    return kart;
  }

  // Creation steps of everything added so far.
  void Flush() { world.Flush(); }

  // A flat triangle-mesh plane at height y, size x size metres.
  engine::SceneObject& AddPlane(float y = 0, float size = 400, int cells = 8, const char* name = "ground") {
    engine::SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition({0, y, 0});
    std::vector<Vector3> v;
    std::vector<uint32_t> idx;
    for (int j = 0; j <= cells; ++j)
      for (int i = 0; i <= cells; ++i)
        v.push_back(
            {-size / 2 + size * float(i) / float(cells), 0, -size / 2 + size * float(j) / float(cells)});
    for (int j = 0; j < cells; ++j)
      for (int i = 0; i < cells; ++i) {
        uint32_t a = uint32_t(j * (cells + 1) + i), b = a + 1, c = a + uint32_t(cells + 1), d = c + 1;
        idx.insert(idx.end(), {a, c, b, b, c, d});
      }
    o.AddComponent<engine::MeshCollider>().SetMesh(std::move(v), std::move(idx));
    return o;
  }

  engine::SceneObject& AddBox(Vector3 pos, Vector3 size, bool trigger = false, const char* name = "box") {
    engine::SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(pos);
    auto& b = o.AddComponent<engine::BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
    return o;
  }

  // Runs frames of frameSeconds for about `seconds` of game time.
  void Simulate(float seconds) {
    int frames = int(std::lround(seconds / frameSeconds));
    for (int i = 0; i < frames; ++i) world.Tick(frameSeconds);
  }
  // Runs n frames of exactly one physics step each.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) world.Tick(kDt);
  }
  // Runs frames of frameSeconds while calling fn before each.
  template <class Fn>
  void SimulateWith(float seconds, Fn&& fn) {
    int frames = int(std::lround(seconds / frameSeconds));
    for (int i = 0; i < frames; ++i) {
      fn(i);
      world.Tick(frameSeconds);
    }
  }

  engine::SceneObject* lastKartRoot = nullptr;
};

// Holds the controls steady: the setters are called every frame, as an input source would.
inline void Hold(Skidpan::Kart& k, float accel, float brake = 0, float steer = 0, bool drift = false,
                 bool boost = false) {
  k.SetAccel(accel);
  k.SetBrake(brake);
  k.SetSteer(steer);
  k.SetDrift(drift);
  k.SetBoost(boost);
}

}  // namespace kart_test
