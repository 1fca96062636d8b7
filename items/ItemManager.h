#pragma once
// The race scene's registry of item kinds: every Item on its object and below.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Skidpan {

class Item;

class ItemManager : public engine::Component {
 public:
  std::vector<engine::Ref<Item>> items;  // the kinds, in hierarchy order

  // Creation step: items = the active kinds on this object and its descendants.
  void OnCreate() override;
  // The first kind whose itemName, else whose object's name, equals name in any
  // letter case (itemName tested first for each kind); null when none does.
  Item* GetItem(std::string_view itemName) const;
  // A kind drawn uniformly from the simulation's random numbers; null when there are none.
  Item* GetRandomItem();
};

// Equal when a and b differ at most in ASCII letter case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace Skidpan
