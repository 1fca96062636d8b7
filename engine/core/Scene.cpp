#include "engine/core/Scene.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "engine/core/World.h"

namespace engine {

namespace {
std::atomic<uint64_t> nextComponentsVersion{1};
}  // namespace

Scene::Scene(World& world, std::string name, int buildIndex)
    : world_(&world), name_(std::move(name)), buildIndex_(buildIndex), componentsVersion_(nextComponentsVersion++) {}

Scene::~Scene() {
  // Everything reads as destroyed first; then each component hears it is
  // switched off and destroyed, as with World::Destroy, before any memory goes.
  for (auto& o : objects_) o->destroyed_ = true;
  for (size_t i = 0; i < order_.size(); ++i) {
    Component* c = order_[i];
    if (c->destroyed_) continue;
    if (c->created_ && c->activeNotified_) {
      c->activeNotified_ = false;
      c->OnDeactivate();
    }
    c->destroyed_ = true;
    if (c->created_) c->OnDestroy();
  }
  world_->StopRoutinesOfScene(*this);
  objects_.clear();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& obj = *objects_.back();
  if (parent) obj.GetTransform().SetParent(parent, false);
  return obj;
}

SceneObject* Scene::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name == name && o->ActiveInHierarchy()) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Scene::Roots() const {
  std::vector<SceneObject*> roots;
  for (auto& o : objects_)
    if (!o->IsDestroyed() && !o->GetTransform().Parent()) roots.push_back(o.get());
  return roots;
}

void Scene::Register(Component* c) {
  componentsVersion_ = nextComponentsVersion++;
  order_.push_back(c);
  StepListsChanged();
  pendingCreate_.push_back(c);
  pendingStart_.push_back(c);
}

void Scene::CreateComponent(Component* c) {
  if (c->created_ || c->destroyed_) return;
  c->created_ = true;
  c->OnCreate();
  if (c->IsActiveAndEnabled() && !c->activeNotified_) {
    c->activeNotified_ = true;
    ++activations_;
    c->OnActivate();
  }
}

void Scene::FlushCreation() {
  if (!current_ || flushing_) return;
  // A component waiting for an object that is switched off is created when the
  // object is switched on (RefreshActive); a flush is due only once one was added.
  if (flushedVersion_ == componentsVersion_) return;
  flushing_ = true;
  // Creation steps may add components; they join this flush.
  for (size_t i = 0; i < pendingCreate_.size(); ++i) {
    Component* c = pendingCreate_[i];
    if (c->destroyed_ || c->created_) continue;
    if (c->Object().ActiveInHierarchy()) CreateComponent(c);
  }
  std::erase_if(pendingCreate_, [](Component* c) { return c->created_ || c->destroyed_; });
  flushing_ = false;
  flushedVersion_ = componentsVersion_;
}

void Scene::RunStarts() {
  // Only components not started yet are looked at, in creation order; those
  // added by a start step join this pass once created, as before.
  if (startsSeenAt_ == activations_) return;  // nothing switched on since the last pass
  startsSeenAt_ = activations_;
  ++startDepth_;
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (c->started_ || !c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    c->OnStart();
  }
  if (--startDepth_ == 0)
    std::erase_if(pendingStart_, [](Component* c) { return c->started_ || c->destroyed_; });
}

namespace {

// Of `order`, the components whose step flag is still set.
void RemakeStepList(const std::vector<Component*>& order, bool Component::*flag, std::vector<Component*>& list) {
  list.clear();
  for (Component* c : order)
    if (c->*flag) list.push_back(c);
}

}  // namespace

const std::vector<Component*>& Scene::FrameStepList() {
  if (frameListStale_) RemakeStepList(order_, &Component::hasFrame_, frameList_);
  frameListStale_ = false;
  return frameList_;
}

const std::vector<Component*>& Scene::PhysicsStepList() {
  if (physicsListStale_) RemakeStepList(order_, &Component::hasPhysicsStep_, physicsList_);
  physicsListStale_ = false;
  return physicsList_;
}

void Scene::Sweep() {
  if (!needsSweep_) return;
  needsSweep_ = false;
  componentsVersion_ = nextComponentsVersion++;
  std::erase_if(order_, [](Component* c) { return c->destroyed_; });
  StepListsChanged();
  std::erase_if(pendingCreate_, [](Component* c) { return c->destroyed_; });
  std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
  for (auto& o : objects_) {
    if (o->destroyed_) {
      Transform* p = o->GetTransform().Parent();
      if (p && !p->Object().destroyed_) p->DetachChild(&o->GetTransform());
    } else {
      std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
  }
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
}

}  // namespace engine
