/*
 * Ties components to their object and scene, and carries active state down the transform tree.
 * SetActive and a change of parent both end in RefreshActive, which combines the object's own flag
 * with its parent's, creates or notifies components when the result flips, then recurses into the
 * children.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string n)
    : name(std::move(n)), scene_(&scene), handle_(HandleRegistry::Acquire()), transform_(*this) {}

SceneObject::~SceneObject() { HandleRegistry::Release(handle_); }

void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  scene_->Register(raw);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* p = transform_.Parent();
  RefreshActive(p ? p->Object().ActiveInHierarchy() : true);
}

void SceneObject::OnParentChanged() {
  Transform* p = transform_.Parent();
  RefreshActive(p ? p->Object().ActiveInHierarchy() : true);
}

void SceneObject::RefreshActive(bool parentActive) {
  bool now = activeSelf_ && parentActive;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->destroyed_) continue;
      // A component not yet created gets its creation step here if the scene is current; in a
      // scene still loading it waits for FlushCreation.
      if (now && !c->created_) {
        if (scene_->current_) scene_->CreateComponent(c);
        continue;
      }
      if (!c->created_) continue;
      bool act = c->IsActiveAndEnabled();
      if (act && !c->activeNotified_) {
        // Set before the callback, so a refresh triggered inside OnActivate does not notify twice.
        c->activeNotified_ = true;
        ++scene_->activations_;
        c->OnActivate();
      } else if (!act && c->activeNotified_) {
        c->activeNotified_ = false;
        c->OnDeactivate();
      }
    }
  }
  for (size_t i = 0; i < transform_.Children().size(); ++i)
    transform_.Children()[i]->Object().RefreshActive(activeInHierarchy_);
}

}  // namespace engine
