#pragma once
// Checked references between scene objects and components.
// Every object and component takes a slot in one registry; a slot's generation
// grows when its owner is destroyed, so a Ref to it then reads as null instead
// of dangling. Main thread only.
#include <cstdint>
#include <vector>

namespace engine {

struct HandleId {
  uint32_t index = 0;  // 0 is never a live slot
  uint32_t generation = 0;
  bool operator==(const HandleId&) const = default;
};

class HandleRegistry {
 public:
  static HandleId Acquire();
  static void Release(HandleId id);
  static bool Alive(HandleId id) {
    const auto& g = Generations();
    return id.index != 0 && id.index < g.size() && g[id.index] == id.generation;
  }

 private:
  // Inline: Alive runs for every Ref read, many times a step.
  static std::vector<uint32_t>& Generations() {
    static std::vector<uint32_t> generations(1, 0);
    return generations;
  }
  static std::vector<uint32_t>& FreeList();
};

// A checked pointer: Get() gives nullptr once the target is destroyed.
// T must have `HandleId Handle() const`.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), id_(p ? p->Handle() : HandleId{}) {}
  Ref(T& p) : Ref(&p) {}
  template <class U>
  Ref(const Ref<U>& o) : ptr_(o.Get()), id_(o.Get() ? o.Get()->Handle() : HandleId{}) {}

  T* Get() const { return HandleRegistry::Alive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  HandleId id_{};
};

}  // namespace engine
