#pragma once
// The multicast event types the kart and its listeners share. Events is an empty
// holder; each nested type is an engine::Event with the listed arguments.
#include "engine/core/Events.h"
#include "engine/core/Math.h"

namespace Skidpan {

class Events {
 public:
  using SingleBool = engine::Event<bool>;
  using DoubleBool = engine::Event<bool, bool>;
  using SingleFloat = engine::Event<float>;
  using DoubleFloat = engine::Event<float, float>;
  using FloatBool = engine::Event<float, bool>;
  using SingleVector3 = engine::Event<engine::Vector3>;
  using DoubleVector3 = engine::Event<engine::Vector3, engine::Vector3>;
};

// An event without arguments (jump, land, boost start and fail, spin-out).
using KartEvent = engine::Event<>;

}  // namespace Skidpan
