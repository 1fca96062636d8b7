#include "items/ItemManager.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "items/Item.h"

namespace Skidpan {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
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
    if (EqualsIgnoringCase(it->itemName, itemName) || EqualsIgnoringCase(it->Object().name, itemName)) return it;
  }
  return nullptr;
}

Item* ItemManager::GetRandomItem(int place) {
  if (place <= 0) return GetRandomItem();
  if (items.empty()) return nullptr;
  const int row = std::min(place, Item::kPlaces) - 1;
  float total = 0;
  for (const engine::Ref<Item>& ref : items)
    if (const Item* it = ref.Get()) total += std::max(0.0f, it->oddsByPlace[row]);
  if (!(total > 0)) return GetRandomItem();
  float pick = GetWorld().random.Value() * total;
  Item* last = nullptr;
  for (const engine::Ref<Item>& ref : items) {
    Item* it = ref.Get();
    const float w = it ? std::max(0.0f, it->oddsByPlace[row]) : 0.0f;
    if (w <= 0) continue;
    last = it;
    if (pick < w) return it;
    pick -= w;
  }
  return last;  // a draw of exactly 1 (or rounding) lands on the last kind with odds
}

Item* ItemManager::GetRandomItem() {
  if (items.empty()) return nullptr;
  int r = GetWorld().random.Range(0, int(items.size()));
  return items[size_t(r)].Get();
}

}  // namespace Skidpan
