#pragma once
// CarInfo: one garage car's stats, the targets of the garage's stat bars, in
// the bars' own range.
#include "engine/core/Component.h"

class CarInfo : public engine::Component {
 public:
  float power = 0.0f;
  float speed = 0.0f;
  float handling = 0.0f;
};
