#pragma once
// A tiny world with a physics system for the physics tests: build objects,
// simulate N seconds of 50 Hz steps, record contact and trigger steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine::test {

class PhysicsTestWorld : public ::testing::Test {
 protected:
  PhysicsTestWorld() { world.AddSystem(&physics); }
  ~PhysicsTestWorld() override { world.RemoveSystem(&physics); }

  SceneObject& Object(const std::string& name, Vector3 pos = {}, Transform* parent = nullptr) {
    SceneObject& o = world.CreateObject(name, parent);
    o.GetTransform().SetPosition(pos);
    return o;
  }
  BoxCollider& StaticBox(const std::string& name, Vector3 pos, Vector3 size) {
    SceneObject& o = Object(name, pos);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    return box;
  }
  Rigidbody& Ball(const std::string& name, Vector3 pos, float radius = 0.5f) {
    SceneObject& o = Object(name, pos);
    auto& rb = o.AddComponent<Rigidbody>();
    o.AddComponent<SphereCollider>().radius = radius;
    return rb;
  }
  // Runs whole frames of one physics step each.
  void Simulate(float seconds) {
    world.Flush();
    int steps = int(seconds / world.time.fixedDeltaTime + 0.5f);
    for (int i = 0; i < steps; ++i) world.Tick(world.time.fixedDeltaTime);
  }
  void Step(int n = 1) {
    world.Flush();
    for (int i = 0; i < n; ++i) world.Tick(world.time.fixedDeltaTime);
  }

  PhysicsWorld physics;  // outlives the world's objects: declared first, destroyed last
  World world;
};

// Appends one line per contact or trigger step it receives.
struct EventLog : Component {
  std::vector<std::string>* lines = nullptr;
  std::vector<Vector3> normals;         // first contact normal of each begin/stay
  std::string normalsFrom;              // when set, only normals of contacts with this object
  std::vector<Vector3> relativeSpeeds;  // relative velocity of each begin
  void Add(const std::string& what, const std::string& other) {
    if (lines) lines->push_back(Object().name + ":" + what + ":" + other);
  }
  bool Wanted(const Collision& c) const {
    return c.contactCount > 0 && (normalsFrom.empty() || c.collider->Object().name == normalsFrom);
  }
  void OnContactBegin(const Collision& c) override {
    Add("begin", c.collider->Object().name);
    if (Wanted(c)) normals.push_back(c.GetContact(0).normal);
    relativeSpeeds.push_back(c.relativeVelocity);
  }
  void OnContactStay(const Collision& c) override {
    Add("stay", c.collider->Object().name);
    if (Wanted(c)) normals.push_back(c.GetContact(0).normal);
  }
  void OnContactEnd(const Collision& c) override { Add("end", c.collider->Object().name); }
  void OnTriggerEnter(Collider& o) override { Add("enter", o.Object().name); }
  void OnTriggerStay(Collider& o) override { Add("stay", o.Object().name); }
  void OnTriggerExit(Collider& o) override { Add("exit", o.Object().name); }
};

// Collapses runs of equal lines: "a", "a", "b" -> "a x2", "b".
inline std::vector<std::string> Runs(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  std::string last;
  int count = 0;
  auto flush = [&] {
    if (count) out.push_back(count == 1 ? last : last + " x" + std::to_string(count));
  };
  for (const auto& l : lines) {
    if (l == last) { ++count; continue; }
    flush();
    last = l;
    count = 1;
  }
  flush();
  return out;
}

}  // namespace engine::test
