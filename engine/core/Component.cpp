/*
 * Connects a component to its object, scene and world, and turns enabling into activation
 * callbacks. Routines are handed to the world with this component as owner, and the delayed calls
 * are small coroutines built on that. The accessors dereference the object unchecked, so they
 * can't be used in a constructor.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() { HandleRegistry::Release(handle_); }

Transform& Component::GetTransform() const { return object_->GetTransform(); }
Scene& Component::GetScene() const { return object_->GetScene(); }
World& Component::GetWorld() const { return object_->GetScene().GetWorld(); }
const Time& Component::GetTime() const { return GetWorld().time; }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && created_ && !destroyed_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before creation only the flag is stored, and no callback is sent.
  if (!created_ || destroyed_) return;
  bool nowActive = IsActiveAndEnabled();
  if (nowActive && !activeNotified_) {
    // Set before the callback, so a nested SetEnabled sees the new state and callbacks stay
    // paired.
    activeNotified_ = true;
    ++GetScene().activations_;
    OnActivate();
  } else if (!nowActive && activeNotified_) {
    activeNotified_ = false;
    OnDeactivate();
  }
}

RoutineId Component::StartRoutine(Routine routine) { return GetWorld().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { GetWorld().StopRoutine(id); }
void Component::StopAllRoutines() { GetWorld().StopRoutines(*this); }

// Parameters are taken by value because the coroutine outlives the call that made it.
static Routine LaterRoutine(float seconds, std::function<void()> fn) {
  co_await WaitSeconds(seconds);
  fn();
}

static Routine RepeatingRoutine(float delay, float interval, std::function<void()> fn) {
  co_await WaitSeconds(delay);
  for (;;) {
    fn();
    // A zero or negative interval still waits a frame, or the loop would never yield.
    if (interval > 0.0f) co_await WaitSeconds(interval);
    else co_await NextFrame();
  }
}

RoutineId Component::CallLater(float seconds, std::function<void()> fn) {
  return StartRoutine(LaterRoutine(seconds, std::move(fn)));
}

RoutineId Component::CallRepeating(float delay, float interval, std::function<void()> fn) {
  return StartRoutine(RepeatingRoutine(delay, interval, std::move(fn)));
}

}  // namespace engine
