#pragma once
// items/: the item a kart holds and its use. For now only the holder's entry
// point exists, so input sources have something to press: holding, item boxes
// and casting come with the items subsystem.
#include "engine/core/Component.h"

namespace Skidpan {

class ItemCaster : public engine::Component {
 public:
  // Uses the held item. Nothing is held yet, so nothing happens.
  void Cast() { ++castRequests; }
  int castRequests = 0;  // presses seen, for the input tests
};

}  // namespace Skidpan
