#pragma once
// For a button: opens the privacy policy through the running ad manager.
#include "engine/core/Component.h"

class PrivacyLink : public engine::Component {
 public:
  void Privacy();
};
