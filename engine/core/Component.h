#pragma once
// The base of every behaviour attached to a scene object, with the steps the
// engine calls. A component belongs to its object; its object to a scene.
//
// Step order (see World): creation step once when its object is first active
// after it was added (at the end of a Spawn or the next flush), start step
// before its first physics or frame step, then physics steps and frame steps
// while it is active and enabled. Contact and trigger steps come after each
// physics world step. Becoming active or inactive follows SetActive/SetEnabled.
#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Scene;
class Collider;   // engine/physics
struct Collision; // engine/physics

class Component {
 public:
  Component() : handle_(HandleRegistry::Acquire()) {}
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Engine-called steps.
  virtual void OnCreate() {}
  virtual void OnStart() {}
  // The do-nothing frame and physics steps mark the component as having none,
  // so the world's passes skip it from then on (an override never comes here).
  virtual void OnFrame() { hasFrame_ = false; }
  virtual void OnPhysicsStep() { hasPhysicsStep_ = false; }
  virtual void OnContactBegin(const Collision&) {}
  virtual void OnContactStay(const Collision&) {}
  virtual void OnContactEnd(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnDestroy() {}

  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;
  Scene& GetScene() const;
  World& GetWorld() const;
  const Time& GetTime() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, created, not destroyed, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsCreated() const { return created_; }
  bool IsDestroyed() const { return destroyed_; }
  HandleId Handle() const { return handle_; }

  // Timed sequences owned by this component (see Routine.h for their lifetime).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  // fn after `seconds` of game time; repeating calls run every `interval` after `delay`.
  RoutineId CallLater(float seconds, std::function<void()> fn);
  RoutineId CallRepeating(float delay, float interval, std::function<void()> fn);

  // Component lookup on this component's object and its relatives.
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

 private:
  friend class SceneObject;
  friend class Scene;
  friend class World;
  SceneObject* object_ = nullptr;
  HandleId handle_;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool activeNotified_ = false;  // last OnActivate/OnDeactivate sent was OnActivate
  bool hasFrame_ = true;         // cleared by the do-nothing OnFrame
  bool hasPhysicsStep_ = true;   // cleared by the do-nothing OnPhysicsStep
};

}  // namespace engine
