#pragma once
// A checked reference to a transform: reads as null once its object is destroyed.
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Skidpan {

class TransformRef {
 public:
  TransformRef() = default;
  TransformRef(std::nullptr_t) {}
  TransformRef(engine::Transform* t) : obj_(t ? &t->Object() : nullptr) {}
  TransformRef(engine::Transform& t) : obj_(&t.Object()) {}

  engine::Transform* Get() const {
    engine::SceneObject* o = obj_.Get();
    return o ? &o->GetTransform() : nullptr;
  }
  engine::Transform* operator->() const { return Get(); }
  engine::Transform& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const TransformRef& o) const { return Get() == o.Get(); }

 private:
  engine::Ref<engine::SceneObject> obj_;
};

}  // namespace Skidpan
