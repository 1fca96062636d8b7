/*
 * Copies the kart's state into the race display frame by frame. Initialize binds the kart and
 * looks up its item caster; OnFrame then reads both and writes whichever widgets are set. Without
 * a kart it updates nothing; without a caster the meters still move, but the item part stays as it
 * was.
 */
#include "race/UIControl.h"

#include <algorithm>
#include <cmath>

#include "items/Item.h"
#include "items/ItemCaster.h"
#include "kart/Kart.h"

namespace Skidpan {

void UIControl::Initialize(Kart* kart) {
  targetKart = kart;
  if (kart) caster = kart->GetComponent<ItemCaster>();
}

void UIControl::OnFrame() {
  Kart* k = targetKart.Get();
  if (!k) return;
  if (auto* m = boostMeter.Get()) m->SetValue(k->GetBoostValue(), false);
  if (auto* f = boostMeterFill.Get()) f->color = k->IsBoostReady() ? boostReadyColor : boostNotReadyColor;
  if (auto* m = boostReserveMeter.Get()) {
    // Dividing by an infinite limit would hold the meter at 0, so the cap stands in: a reserve of
    // 5 against 10 gives 0.5.
    const float limit = std::isinf(k->boostReserveLimit) ? boostReserveCap : k->boostReserveLimit;
    m->SetValue(k->boostReserve / std::max(0.01f, limit), false);
  }
  if (auto* m = airTimeMeter.Get()) m->SetValue(k->GetJumpedAirTime() / std::max(0.01f, airTimeCap), false);

  ItemCaster* c = caster.Get();
  if (!c) return;
  const Item* held = c->item.Get();
  if (auto* t = itemText.Get()) {
    t->SetText(held && c->ammo >= 1 ? held->itemName : std::string("No Item"));
    const std::string& name = t->text;
    const std::pair<const char*, engine::SceneObject*> icons[] = {
        {"Rocket", Rocket.Get()}, {"Bounce", Bounce.Get()}, {"Bomb", Bomb.Get()}, {"Turbo", Boost.Get()}};
    // The label's text is the key, so "No Item" matches no entry and hides the icons.
    for (auto& [iconName, icon] : icons)
      if (icon) icon->SetActive(name == iconName);
  }
  if (auto* t = ammoText.Get()) t->SetText(c->ammo > 0 ? "x" + std::to_string(c->ammo) : std::string());
}

}  // namespace Skidpan
