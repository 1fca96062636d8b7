/*
 * Hands out registry slots and takes them back, reusing the most recently freed first.
 */
#include "engine/core/Handle.h"

namespace engine {

std::vector<uint32_t>& HandleRegistry::FreeList() {
  static std::vector<uint32_t> freeList;
  return freeList;
}

HandleId HandleRegistry::Acquire() {
  auto& gens = Generations();
  auto& free = FreeList();
  if (!free.empty()) {
    uint32_t index = free.back();
    free.pop_back();
    return {index, gens[index]};
  }
  gens.push_back(1);
  return {uint32_t(gens.size() - 1), 1};
}

void HandleRegistry::Release(HandleId id) {
  // Stops stale ids and repeated releases, so an index is never on the free list twice.
  if (!Alive(id)) return;
  auto& gens = Generations();
  ++gens[id.index];
  FreeList().push_back(id.index);
}

}  // namespace engine
