#pragma once
// The race scene's registry of item kinds: every Item on its object and below.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Skidpan {

class Item;
class ItemCaster;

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
  // A kind drawn by the kinds' odds for race place `place` (1 = leading; the
  // last place's odds beyond 4); uniform for place 0 (not racing) or when the
  // odds of that place are all 0. One draw from the simulation's numbers either way.
  Item* GetRandomItem(int place);
  // The race place of the kart holding `caster` (1 = leading), 0 when unknown;
  // the race scene sets it, so boxes hand out by place. Empty: uniform.
  std::function<int(const ItemCaster&)> placeOf;
};

// Equal when a and b differ at most in ASCII letter case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace Skidpan
