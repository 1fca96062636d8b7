#pragma once
// Shows the medium rectangle while this component's object is active.
#include "engine/core/Component.h"

class ShowHideRectangleAds : public engine::Component {
 public:
  void OnActivate() override;
  void OnDeactivate() override;
};
