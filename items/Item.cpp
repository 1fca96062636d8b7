/*
 * Lists the scene's karts once at creation; each cast's stored record gets that list in place of
 * its own.
 */
#include "items/Item.h"

#include "engine/core/Scene.h"
#include "kart/Kart.h"

namespace Skidpan {

void Item::OnCreate() {
  std::vector<Kart*> found;
  GetScene().FindObjectsOfType<Kart>(found);
  allKarts.assign(found.begin(), found.end());
}

void Item::Activate(const ItemCastProperties& props) {
  castProps = props;
  castProps.allKarts = allKarts;
}

}  // namespace Skidpan
