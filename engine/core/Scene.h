#pragma once
// A scene: the objects that exist together, their components in creation order,
// and the builder coroutine that fills a scene while it loads.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class World;

// A scene builder: a coroutine that creates objects and co_yields its progress
// (0..1) between chunks, so a load can run over several frames.
class SceneBuild {
 public:
  struct promise_type {
    float progress = 0.0f;
    SceneBuild get_return_object() { return SceneBuild(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(float p) noexcept {
      progress = p;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;
  SceneBuild() = default;
  explicit SceneBuild(Handle h) : h_(h) {}
  SceneBuild(SceneBuild&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  SceneBuild& operator=(SceneBuild&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~SceneBuild() {
    if (h_) h_.destroy();
  }
  // Runs the next chunk; true while more remains.
  bool Step() {
    if (!h_ || h_.done()) return false;
    h_.resume();
    return !h_.done();
  }
  float Progress() const { return h_ ? (h_.done() ? 1.0f : h_.promise().progress) : 1.0f; }

 private:
  Handle h_;
};

using SceneBuilder = std::function<SceneBuild(Scene&)>;

class Scene {
 public:
  Scene(World& world, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }
  World& GetWorld() const { return *world_; }

  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

  // First active object with this name.
  SceneObject* Find(std::string_view name) const;
  std::vector<SceneObject*> Roots() const;
  size_t ObjectCount() const { return objects_.size(); }

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : order_)
      if (!c->destroyed_ && (includeInactive || c->Object().ActiveInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (Component* c : order_)
      if (!c->destroyed_ && (includeInactive || c->Object().ActiveInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  // Components in creation order (destroyed ones stay until the end of the frame).
  const std::vector<Component*>& ComponentsInOrder() const { return order_; }
  // Moves whenever a component joins the scene or destroyed ones are swept out,
  // and never repeats across scenes: a system that finds components by type
  // keeps what it found and looks again only when this moves.
  uint64_t ComponentsVersion() const { return componentsVersion_; }

 private:
  friend class World;
  friend class SceneObject;
  friend class Component;
  void Register(Component* c);
  // Runs the creation step of every waiting component whose object is active.
  void FlushCreation();
  void CreateComponent(Component* c);
  void RunStarts();
  void Sweep();  // frees what was destroyed this frame
  // Of order_, the components that may have a frame or a physics step, so the
  // passes need not walk every component: remade after components come or go,
  // or once a do-nothing step has shown a component to have none.
  const std::vector<Component*>& FrameStepList();
  const std::vector<Component*>& PhysicsStepList();
  void StepListsChanged() { frameListStale_ = physicsListStale_ = true; }

  World* world_;
  std::string name_;
  int buildIndex_;
  bool current_ = false;
  bool flushing_ = false;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> order_;
  std::vector<Component*> frameList_;
  std::vector<Component*> physicsList_;
  bool frameListStale_ = true;
  bool physicsListStale_ = true;
  std::vector<Component*> pendingCreate_;
  std::vector<Component*> pendingStart_;  // not started yet, in creation order
  int startDepth_ = 0;                     // RunStarts calls under way (OnStart may flush)
  // Components switched on (OnActivate) so far, and the count the last start pass
  // began at: only a component switched on since can be due to start.
  uint64_t activations_ = 0;
  uint64_t startsSeenAt_ = ~uint64_t(0);
  bool needsSweep_ = false;
  uint64_t componentsVersion_ = 0;
  uint64_t flushedVersion_ = ~uint64_t(0);  // componentsVersion_ at the end of the last creation flush
};

}  // namespace engine
