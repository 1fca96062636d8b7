#pragma once
// The turbo kind: adds boost to the casting kart.
#include "items/Item.h"

namespace Skidpan {

class BoostItem : public Item {
 public:
  float boostAmount = 1;  // boost reserve added to the casting kart
  float boostForce = 1;   // forward velocity change given with it, m/s

  void Activate(const ItemCastProperties& props) override;
};

}  // namespace Skidpan
