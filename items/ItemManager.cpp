/*
 * Gathers the item kinds below its object once at creation, then hands them out by name or at
 * random.
 */
#include "items/ItemManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "items/Item.h"

namespace Skidpan {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Folds only A to Z, so other bytes must match exactly.
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

void ItemManager::OnCreate() {
  std::vector<Item*> found;
  Object().GetComponentsInChildren<Item>(found);
  items.assign(found.begin(), found.end());
}

Item* ItemManager::GetItem(std::string_view itemName) const {
  for (const engine::Ref<Item>& ref : items) {
    Item* it = ref.Get();
    if (!it) continue;
    // Either the kind's name or its object's name matches; the first hit in list order wins.
    if (EqualsIgnoringCase(it->itemName, itemName) || EqualsIgnoringCase(it->Object().name, itemName)) return it;
  }
  return nullptr;
}

Item* ItemManager::GetRandomItem() {
  if (items.empty()) return nullptr;
  // With three kinds r must be 0, 1 or 2, so the upper bound has to be exclusive.
  int r = GetWorld().random.Range(0, int(items.size()));
  return items[size_t(r)].Get();
}

}  // namespace Skidpan
