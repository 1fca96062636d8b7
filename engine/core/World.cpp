/*
 * Drives the simulation: Tick advances the clock, creates and starts waiting components, runs
 * physics steps, frame steps and routines, then frees what was destroyed and moves a scene load
 * on. Destroying an object or stopping a routine leaves its memory in place until a sweep, so the
 * passes can hold raw pointers. Loading a scene sets up a Loading; AdvanceLoading steps its
 * builder, and FinishSceneChange swaps the scenes when the builder is done, carrying surviving
 * object trees over.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// A running routine. Entries are held by unique_ptr because the coroutine's promise points at
// state, whose address must not move when routines_ grows.
struct World::RoutineEntry {
  RoutineId id = 0;
  Component* owner = nullptr;
  // Checked before owner is dereferenced, since the component may have been freed by then.
  HandleId ownerHandle;
  Routine::Handle root;
  RoutineState state;
  bool dead = false;
};

struct World::Loading {
  int index = -1;
  bool immediate = false;
  // Declared before build, so the builder coroutine is destroyed before the scene it refers to.
  std::unique_ptr<Scene> scene;
  SceneBuild build;
  std::shared_ptr<SceneLoad> status;
};

World::World(uint64_t seed) {
  SeedRandom(seed);
  // A placeholder scene outside the build list, so that scene_ can be used before the first load.
  scene_ = std::make_unique<Scene>(*this, "Empty", -1);
  scene_->current_ = true;
}

World::~World() {
  loading_.reset();
  // Scenes go before the routines, because destroying a component walks routines_.
  scene_.reset();
  for (auto& e : routines_)
    if (e->root) e->root.destroy();
  routines_.clear();
}

void World::SeedRandom(uint64_t seed) {
  random.Seed(seed);
  presentationRandom.Seed(seed ^ 0x9E3779B97F4A7C15ull);
}

// ---------------------------------------------------------------- frames

void World::AddSystem(WorldSystem* system) {
  systems_.push_back(system);
  foundSystems_.clear();
}

void World::RemoveSystem(WorldSystem* system) {
  std::erase(systems_, system);
  foundSystems_.clear();
}

void World::Flush() {
  scene_->FlushCreation();
  scene_->RunStarts();
}

void World::Tick(float frameSeconds) {
  if (frameSeconds < 0) frameSeconds = 0;
  time.unscaledDeltaTime = frameSeconds;
  time.unscaledTime += frameSeconds;
  // While suspended, unscaled time and the frame count still move, but game time, components,
  // routines and loading stand still.
  if (suspended_) {
    time.deltaTime = 0.0f;
    for (auto* s : systems_) s->BeginFrame(*this);
    for (auto* s : systems_) s->EndFrame(*this);
    ++time.frameCount;
    return;
  }
  float scaled = frameSeconds * std::max(0.0f, time.timeScale);
  time.deltaTime = scaled;
  time.time += scaled;

  for (auto* s : systems_) s->BeginFrame(*this);

  Flush();
  float alpha = 0.0f;
  // With a step of 0.02 s and an empty accumulator, 0.05 scaled seconds give two steps and leave
  // 0.01, so alpha is 0.5.
  int steps = clock_.Advance(scaled, time.fixedDeltaTime, time.maxStepsPerFrame, alpha);
  for (int i = 0; i < steps; ++i) RunPhysicsStep(time.fixedDeltaTime);
  // RunPhysicsStep left the fixed step in deltaTime; frame code needs the frame's own value.
  time.deltaTime = scaled;
  time.interpolation = alpha;
  for (auto* s : systems_) s->AfterPhysics(*this, alpha);

  // Creates and starts what the physics steps or systems added, so it can take part in this
  // frame's pass.
  Flush();
  Scene& scene = *scene_;
  const auto& frameList = scene.FrameStepList();
  for (size_t i = 0, n = frameList.size(); i < n; ++i) {
    Component* c = frameList[i];
    if (c->started_ && c->hasFrame_ && c->IsActiveAndEnabled()) {
      c->OnFrame();
      if (!c->hasFrame_) scene.frameListStale_ = true;
    }
  }
  ResumeRoutines(false);

  // Freed after the passes, whose lists hold raw pointers. A scene change comes last, when no pass
  // is walking the old scene.
  scene_->Sweep();
  SweepRoutines();
  AdvanceLoading();

  for (auto* s : systems_) s->EndFrame(*this);
  ++time.frameCount;
}

void World::RunPhysicsStep(float dt) {
  time.inPhysicsStep = true;
  time.deltaTime = dt;
  Scene& scene = *scene_;
  const auto& physicsList = scene.PhysicsStepList();
  for (size_t i = 0, n = physicsList.size(); i < n; ++i) {
    Component* c = physicsList[i];
    if (c->started_ && c->hasPhysicsStep_ && c->IsActiveAndEnabled()) {
      c->OnPhysicsStep();
      if (!c->hasPhysicsStep_) scene.physicsListStale_ = true;
    }
  }
  ResumeRoutines(true);
  for (auto* s : systems_) s->PhysicsStep(*this, dt);
  ++time.physicsStepCount;
  time.inPhysicsStep = false;
}

void World::SetAppPaused(bool paused) {
  const auto& order = scene_->order_;
  for (size_t i = 0, n = order.size(); i < n; ++i)
    if (order[i]->IsActiveAndEnabled()) order[i]->OnAppPause(paused);
}

// ---------------------------------------------------------------- objects

SceneObject& World::Spawn(const Template& tmpl, Vector3 pos, Quaternion rot, Transform* parent) {
  // A child joins its parent's scene, which may be one that is still loading.
  Scene& target = parent ? parent->Object().GetScene() : *scene_;
  SceneObject& root = tmpl(target);
  // The world pose need not be kept here, as SetPose overwrites it on the next line.
  if (parent) root.GetTransform().SetParent(parent, false);
  root.GetTransform().SetPose(pos, rot);
  target.FlushCreation();
  return root;
}

void World::Destroy(SceneObject& obj) { MarkDestroyed(obj); }
void World::Destroy(Component& c) { MarkDestroyed(c); }

void World::MarkDestroyed(Component& c) {
  if (c.destroyed_) return;
  if (c.created_ && c.activeNotified_) {
    c.activeNotified_ = false;
    c.OnDeactivate();
  }
  // Set before OnDestroy, so a Destroy call made from that callback returns at once. OnDestroy is
  // skipped for a component that was never created.
  c.destroyed_ = true;
  if (c.created_) c.OnDestroy();
  StopRoutines(c);
  HandleRegistry::Release(c.handle_);
  c.object_->scene_->needsSweep_ = true;
}

void World::MarkDestroyed(SceneObject& obj) {
  if (obj.destroyed_) return;
  // The whole tree reads as destroyed (and inactive) before any of its
  // components hears of it, so none of them sees a half-destroyed sibling.
  std::vector<SceneObject*> tree{&obj};
  // The list grows while it is walked, hence the index: a root adds its children, and they add
  // theirs. A child already destroyed is skipped along with its subtree.
  for (size_t i = 0; i < tree.size(); ++i) {
    tree[i]->destroyed_ = true;
    for (Transform* c : tree[i]->GetTransform().Children())
      if (!c->Object().destroyed_) tree.push_back(&c->Object());
  }
  for (SceneObject* o : tree) {
    for (size_t i = 0; i < o->components_.size(); ++i) MarkDestroyed(*o->components_[i]);
    HandleRegistry::Release(o->handle_);
    o->scene_->needsSweep_ = true;
  }
}

// ---------------------------------------------------------------- routines

RoutineId World::StartRoutine(Component& owner, Routine routine) {
  if (!routine.Valid() || owner.destroyed_) return 0;
  auto e = std::make_unique<RoutineEntry>();
  e->id = ++lastRoutineId_;
  e->owner = &owner;
  e->ownerHandle = owner.Handle();
  // The entry now owns the coroutine frame, which SweepRoutines or the destructor destroys.
  e->root = routine.Release();
  e->root.promise().state = &e->state;
  e->state.leaf = e->root;
  // Refers to the entry rather than its slot in routines_, because the first run may start more
  // routines and reallocate the vector.
  RoutineEntry& ref = *e;
  routines_.push_back(std::move(e));
  Resume(ref);  // runs up to its first wait
  return ref.id;
}

bool World::Resume(RoutineEntry& e) {
  // The default if the routine suspends without setting a wait: it is then due on the next pass of
  // either kind.
  e.state.wake = WakeKind::Now;
  e.state.leaf.resume();
  if (e.state.wake == WakeKind::Done || e.root.done()) {
    e.dead = true;
    routinesDirty_ = true;
    return false;
  }
  // A relative wait becomes a deadline on its own clock: 2 s asked for at game time 10 gives
  // wakeAt 12.
  if (e.state.relative) {
    e.state.wakeAt += (e.state.wake == WakeKind::GameTime) ? time.time : time.unscaledTime;
    e.state.relative = false;
  }
  return true;
}

void World::ResumeRoutines(bool physicsPass) {
  // The count is taken first, so routines started during this pass, which have already run to
  // their first wait, are not resumed again in it.
  for (size_t i = 0, n = routines_.size(); i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.dead) continue;
    if (!HandleRegistry::Alive(e.ownerHandle)) {
      e.dead = true;
      routinesDirty_ = true;
      continue;
    }
    // Deadlines are not pushed back meanwhile, so a timed wait that ran out resumes on the first
    // frame pass after the owner is switched on.
    if (!e.owner->IsActiveAndEnabled()) continue;  // paused while switched off
    bool due = false;
    switch (e.state.wake) {
      case WakeKind::NextPhysicsStep: due = physicsPass; break;
      case WakeKind::NextFrame: due = !physicsPass; break;
      // The small tolerance absorbs rounding in the summed time. Timed waits end in the frame
      // pass, not in a physics step.
      case WakeKind::GameTime: due = !physicsPass && time.time >= e.state.wakeAt - 1e-9; break;
      case WakeKind::UnscaledTime: due = !physicsPass && time.unscaledTime >= e.state.wakeAt - 1e-9; break;
      case WakeKind::Now: due = true; break;
      case WakeKind::Done: break;
    }
    if (due) Resume(e);
  }
}

// Marks the entry without destroying its frame, so a routine may stop itself while it is running.
void World::StopRoutine(RoutineId id) {
  for (auto& e : routines_)
    if (e->id == id) {
      e->dead = true;
      routinesDirty_ = true;
    }
}

// The handle is compared as well as the pointer, since a new component can reuse a freed one's
// address.
void World::StopRoutines(const Component& owner) {
  for (auto& e : routines_)
    if (e->owner == &owner && e->ownerHandle == owner.Handle()) {
      e->dead = true;
      routinesDirty_ = true;
    }
}

void World::StopRoutinesOfScene(const Scene& scene) {
  for (auto& e : routines_) {
    if (e->dead) continue;
    // An owner that is gone counts as a match, which also keeps its pointer from being
    // dereferenced.
    if (!HandleRegistry::Alive(e->ownerHandle) || &e->owner->GetScene() == &scene) {
      e->dead = true;
      routinesDirty_ = true;
    }
  }
}

size_t World::RoutineCount() const {
  size_t n = 0;
  for (auto& e : routines_) n += e->dead ? 0 : 1;
  return n;
}

void World::SweepRoutines() {
  if (!routinesDirty_) return;
  routinesDirty_ = false;
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) {
    if (!e->dead) return false;
    if (e->root) e->root.destroy();
    return true;
  });
}

// ---------------------------------------------------------------- scenes

void World::AddScene(std::string name, SceneBuilder builder) {
  buildList_.push_back({std::move(name), std::move(builder)});
}

void World::AddScene(std::string name, std::function<void(Scene&)> builder) {
  // Wraps a plain function as a builder that finishes in a single Step. The captured function
  // lives in the lambda object, not in the coroutine frame, so that object must outlive the load.
  AddScene(std::move(name), SceneBuilder([builder = std::move(builder)](Scene& s) -> SceneBuild {
             builder(s);
             co_return;
           }));
}

int World::SceneIndex(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i].name == name) return int(i);
  return -1;
}

// True means the load was accepted; the scene changes at the end of an unsuspended Tick.
bool World::LoadScene(std::string_view name) {
  int index = SceneIndex(name);
  if (index < 0) {
    LogError("scene", "no scene named \"" + std::string(name) + "\" in the build list; nothing loaded");
    return false;
  }
  return bool(BeginLoad(index, true));
}

bool World::LoadScene(int index) { return bool(BeginLoad(index, true)); }

std::shared_ptr<const SceneLoad> World::LoadSceneAsync(std::string_view name) {
  int index = SceneIndex(name);
  if (index < 0) {
    LogError("scene", "no scene named \"" + std::string(name) + "\" in the build list; nothing loaded");
    return nullptr;
  }
  return BeginLoad(index, false);
}

std::shared_ptr<const SceneLoad> World::LoadSceneAsync(int index) { return BeginLoad(index, false); }

std::shared_ptr<const SceneLoad> World::BeginLoad(int index, bool immediate) {
  if (index < 0 || index >= int(buildList_.size())) {
    LogError("scene", "scene position " + std::to_string(index) + " is outside the build list of " +
                          std::to_string(buildList_.size()) + "; nothing loaded");
    return nullptr;
  }
  // Replaces a load already under way: its half-built scene is dropped and its status gets no
  // further updates.
  loading_ = std::make_unique<Loading>();
  loading_->index = index;
  loading_->immediate = immediate;
  loading_->scene = std::make_unique<Scene>(*this, buildList_[index].name, index);
  // A builder coroutine starts suspended, so no objects are made until AdvanceLoading steps it.
  loading_->build = buildList_[index].builder(*loading_->scene);
  loading_->status = std::make_shared<SceneLoad>();
  loading_->status->name = buildList_[index].name;
  return loading_->status;
}

void World::AdvanceLoading() {
  if (!loading_) return;
  bool more;
  if (loading_->immediate) {
    while (loading_->build.Step()) {
    }
    more = false;
  } else {
    more = loading_->build.Step();
  }
  // Held at 0.99 while work remains, even if the builder yields 1, so that 1 means finished.
  loading_->status->progress = more ? std::min(0.99f, loading_->build.Progress()) : 1.0f;
  if (!more) FinishSceneChange();
}

void World::FinishSceneChange() {
  std::unique_ptr<Loading> load = std::move(loading_);
  Scene& next = *load->scene;
  Scene& old = *scene_;

  // Survivors: whole trees whose root is marked to survive.
  std::vector<std::unique_ptr<SceneObject>> moved;
  auto survives = [](const SceneObject& o) {
    const Transform& root = const_cast<Transform&>(o.GetTransform()).Root();
    return root.Object().survivesSceneChange && !o.IsDestroyed();
  };
  for (auto& o : old.objects_)
    if (survives(*o)) moved.push_back(std::move(o));
  std::erase(old.objects_, nullptr);
  // Collected while the survivors still point at the old scene; the scene_ test would fail after
  // the loop that repoints them.
  std::vector<Component*> movedOrder;
  for (Component* c : old.order_)
    if (!c->destroyed_ && c->object_->scene_ == &old && survives(*c->object_)) movedOrder.push_back(c);
  std::erase_if(old.order_, [&](Component* c) {
    return std::find(movedOrder.begin(), movedOrder.end(), c) != movedOrder.end();
  });
  for (Component* c : old.pendingCreate_)
    if (std::find(movedOrder.begin(), movedOrder.end(), c) != movedOrder.end()) next.pendingCreate_.push_back(c);
  std::vector<Component*> movedUnstarted;
  for (Component* c : old.pendingStart_)
    if (std::find(movedOrder.begin(), movedOrder.end(), c) != movedOrder.end()) movedUnstarted.push_back(c);
  // Put in front, so survivors start before the new scene's own components.
  next.pendingStart_.insert(next.pendingStart_.begin(), movedUnstarted.begin(), movedUnstarted.end());
  // Counts as a switch-on, because a start pass looks for due components only when this count has
  // moved.
  if (!movedUnstarted.empty()) ++next.activations_;
  for (auto& o : moved) {
    o->scene_ = &next;
    next.objects_.push_back(std::move(o));
  }
  // Survivors also lead the creation order, so a search by type meets them first.
  next.order_.insert(next.order_.begin(), movedOrder.begin(), movedOrder.end());
  old.StepListsChanged();
  next.StepListsChanged();

  old.current_ = false;
  std::unique_ptr<Scene> previous = std::move(scene_);
  // The new scene is in place before the old one is destroyed, so teardown callbacks that use the
  // world reach a live scene. It is not current until that is over, which holds back creation on
  // activation.
  scene_ = std::move(load->scene);
  previous.reset();  // destroy steps of everything that did not survive
  scene_->current_ = true;
  time.levelLoadTime = time.time;
  load->status->progress = 1.0f;
  load->status->done = true;
  // Frees routines that ended with the old scene, as this frame's regular routine sweep has
  // already run.
  SweepRoutines();
  for (auto* s : systems_) s->SceneChanged(*this);
  // Creation follows SceneChanged, so systems hear of the new scene first; OnStart waits for a
  // later Flush.
  scene_->FlushCreation();
}

}  // namespace engine
