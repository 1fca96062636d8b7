#pragma once
// engine/core: the host engine's heart. Owns the clock, the current scene, the
// routines and the engine systems (physics, drawing, sound, input) that plug in
// through WorldSystem. Depends on nothing but the standard library; knows
// nothing of the game.
//
// One frame (Tick):
//   1. systems' BeginFrame (device input)
//   2. creation and start steps due; then per fixed step (at most maxStepsPerFrame):
//      every OnPhysicsStep in creation order, routines waiting for the physics
//      step, systems' PhysicsStep (world step, contact and trigger steps)
//   3. systems' AfterPhysics (interpolation); start steps; every OnFrame;
//      routines and delayed calls whose time has come
//   4. destroyed objects freed; a scene change that is ready finishes
//   5. systems' EndFrame (drawing, sound)
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class World;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void BeginFrame(World&) {}
  virtual void PhysicsStep(World&, float /*dt*/) {}
  virtual void AfterPhysics(World&, float /*alpha*/) {}
  virtual void EndFrame(World&) {}
  virtual void SceneChanged(World&) {}
};

// A template builds an object tree in a scene and returns its root.
using Template = std::function<SceneObject&(Scene&)>;

// Progress of a scene load started with LoadSceneAsync.
struct SceneLoad {
  std::string name;
  float progress = 0.0f;  // 0..1, real progress of the builder
  bool done = false;      // the new scene is current
};

class World {
 public:
  explicit World(uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time time;
  // The simulation's stream: drawn only in physics steps and game rules (spin-outs,
  // item boxes, computer drivers), so a race plays the same with or without drawing.
  Random random;
  // Presentation's stream: particles, tyre marks, sound variation. Never read by rules.
  Random presentationRandom;
  // Seeds both streams from one seed (a replay takes the recording's).
  void SeedRandom(uint64_t seed);

  // --- frames ---
  void Tick(float frameSeconds);
  void AddSystem(WorldSystem* system);
  void RemoveSystem(WorldSystem* system);
  // The first system of type T, or null. The search by type runs once per type
  // until systems are added or removed, so frame steps may ask freely.
  template <class T>
  T* GetSystem() const {
    const void* key = ServiceKey<T>();
    for (const auto& [k, found] : foundSystems_)
      if (k == key) return static_cast<T*>(found);
    T* found = nullptr;
    for (auto* s : systems_)
      if ((found = dynamic_cast<T*>(s))) break;
    foundSystems_.emplace_back(key, found);
    return found;
  }
  // Services the app provides to components (settings store, the app itself, ...),
  // one per type. Provide(nullptr) withdraws one.
  template <class T>
  void Provide(T* service) {
    services_[ServiceKey<T>()] = service;
  }
  template <class T>
  T* Service() const {
    auto it = services_.find(ServiceKey<T>());
    return it != services_.end() ? static_cast<T*>(it->second) : nullptr;
  }

  // Runs waiting creation and start steps now (scene builders and tests).
  void Flush();
  void SetAppPaused(bool paused);
  // While suspended (a full-screen ad covers the app, as a phone app is paused
  // under one) no game time passes and no scene step, routine or scene change
  // runs; systems still begin and end their frames (device input, drawing).
  void SetSuspended(bool suspended) { suspended_ = suspended; }
  bool Suspended() const { return suspended_; }
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // --- objects ---
  Scene& CurrentScene() { return *scene_; }
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr) {
    return scene_->CreateObject(std::move(name), parent);
  }
  // Builds a copy of the template at pos/rot under parent and runs its creation steps.
  SceneObject& Spawn(const Template& tmpl, Vector3 pos, Quaternion rot, Transform* parent = nullptr);
  // Marks the object and its descendants destroyed now (Refs read null, steps stop)
  // and frees them at the end of the frame.
  void Destroy(SceneObject& obj);
  void Destroy(Component& c);
  SceneObject* Find(std::string_view name) const { return scene_->Find(name); }
  template <class T> T* FindObjectOfType(bool includeInactive = false) const {
    return scene_->FindObjectOfType<T>(includeInactive);
  }
  template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    scene_->FindObjectsOfType<T>(out, includeInactive);
  }

  // --- scenes ---
  // The build list: position 0 is the first scene.
  void AddScene(std::string name, SceneBuilder builder);
  void AddScene(std::string name, std::function<void(Scene&)> builder);
  int SceneCount() const { return int(buildList_.size()); }
  int SceneIndex(std::string_view name) const;  // -1 when unknown
  // Replaces the current scene at the end of this frame. False (and a log line) for an unknown scene.
  bool LoadScene(std::string_view name);
  bool LoadScene(int index);
  // Builds the scene a chunk per frame while the current one runs on.
  std::shared_ptr<const SceneLoad> LoadSceneAsync(std::string_view name);
  std::shared_ptr<const SceneLoad> LoadSceneAsync(int index);
  bool SceneChangePending() const { return bool(loading_); }

  // --- routines (normally through Component) ---
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(const Component& owner);
  size_t RoutineCount() const;

 private:
  friend class Scene;
  void StopRoutinesOfScene(const Scene& scene);
  struct RoutineEntry;
  struct Loading;
  void RunPhysicsStep(float dt);
  void ResumeRoutines(bool physicsPass);
  bool Resume(RoutineEntry& e);
  void SweepRoutines();
  void MarkDestroyed(SceneObject& obj);
  void MarkDestroyed(Component& c);
  void AdvanceLoading();
  void FinishSceneChange();
  std::shared_ptr<const SceneLoad> BeginLoad(int index, bool immediate);

  template <class T>
  static const void* ServiceKey() {
    static const char key = 0;
    return &key;
  }
  std::unordered_map<const void*, void*> services_;
  std::unique_ptr<Scene> scene_;
  std::vector<WorldSystem*> systems_;
  mutable std::vector<std::pair<const void*, void*>> foundSystems_;  // GetSystem's answers by type
  StepClock clock_;
  bool quitRequested_ = false;
  bool suspended_ = false;

  struct BuildEntry {
    std::string name;
    SceneBuilder builder;
  };
  std::vector<BuildEntry> buildList_;
  std::unique_ptr<Loading> loading_;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  RoutineId lastRoutineId_ = 0;
  bool routinesDirty_ = false;
};

}  // namespace engine
