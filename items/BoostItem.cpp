/*
 * A cast stores its record first, then boosts the kart named there if it can boost.
 */
#include "items/BoostItem.h"

#include "kart/Kart.h"

namespace Skidpan {

void BoostItem::Activate(const ItemCastProperties& props) {
  Item::Activate(props);
  Kart* k = castProps.castKart.Get();
  if (!k || !k->canBoost) return;
  k->AddBoost(boostAmount, boostForce);
  k->boostStartEvent.Invoke();
}

}  // namespace Skidpan
