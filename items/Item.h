#pragma once
// Item: the base of every item kind. A kind is one component under the scene's
// ItemManager; all karts cast the same kinds, each cast with its own record.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Color.h"
#include "items/ItemCastProperties.h"

namespace Skidpan {

class Kart;

class Item : public engine::Component {
 public:
  std::string itemName = "Item";            // the kind's name: look-up and display
  ItemCastProperties castProps;             // the latest cast of this kind
  std::vector<engine::Ref<Kart>> allKarts;  // every active kart when the kind was created
  engine::Color iconColour = engine::Color::White();  // the kind's colour in the race display

  // Creation step: allKarts = every active kart in the scene.
  void OnCreate() override;
  // Stores props with allKarts filled in as castProps. Subclasses call this first.
  virtual void Activate(const ItemCastProperties& props);
  // Nothing here; projectile kinds destroy their latest projectile.
  virtual void Deactivate() {}
};

}  // namespace Skidpan
