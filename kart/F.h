#pragma once
// F: stateless helpers for contacts — component lookup up the parent chain,
// wall, kart and projectile tests, MaxAbs and the layer-mask test.
#include <cstdint>
#include <span>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Skidpan {

class Kart;

class F {
 public:
  // The component of type T on the highest object of the chain from tr to the root.
  template <class T>
  static T* GetTopmostParentComponent(const engine::Transform* tr) {
    T* found = nullptr;
    for (const engine::Transform* t = tr; t; t = t->Parent())
      if (T* c = t->Object().GetComponent<T>()) found = c;
    return found;
  }
  template <class T>
  static bool Is(const engine::SceneObject& obj) {
    return GetTopmostParentComponent<T>(&obj.GetTransform()) != nullptr;
  }
  static bool IsWall(const engine::SceneObject& obj);
  static bool IsKart(const engine::SceneObject& obj);
  static bool IsSpawnedProjectileItem(const engine::SceneObject& obj);
  // The element of largest magnitude with its sign; earliest wins ties; 0 when empty.
  static float MaxAbs(std::span<const float> nums);
  // Bit (layer mod 32) of mask.
  static bool Contains(uint32_t mask, int layer);
};

}  // namespace Skidpan
