#pragma once
// The base of every kart input source and the three player sources.
// A source sets its targets, then the base frame step hands them to the kart's
// setters (which clamp them and neutralise an inactive kart).
#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/Handle.h"

namespace engine {
struct ActionContext;
}

namespace Skidpan {

class Kart;

class KartInput : public engine::Component {
 public:
  // Creation step: finds the kart on this object.
  void OnCreate() override;
  // Frame step: applies the targets to the kart.
  void OnFrame() override;

  float TargetAccel() const { return targetAccel; }
  float TargetBrake() const { return targetBrake; }
  float TargetSteer() const { return targetSteer; }
  bool Drifting() const { return drifting; }
  bool Boosting() const { return boosting; }
  Kart* GetKart() const { return theKart.Get(); }

  // Raised at every item press; the kart's item holder listens (input knows no items).
  engine::Event<> itemPressEvent;

 protected:
  void PressItem();
  // Sets the targets from the mobile channel of InputManager and presses the item on its tap.
  void TakeMobileInput();

  engine::Ref<Kart> theKart;
  float targetAccel = 0;
  float targetBrake = 0;
  float targetSteer = 0;
  bool drifting = false;
  bool boosting = false;
};

// Copies the standard channel of InputManager.
class KartInputPlayer : public KartInput {
 public:
  void OnFrame() override;
};

// Copies the mobile channel of InputManager.
class KartInputMobile : public KartInput {
 public:
  void OnFrame() override;
};

// Fed by the input-action system's callbacks; bind them to actions in the scene.
class KartInputSystem : public KartInput {
 public:
  void OnAccel(const engine::ActionContext& c);
  void OnBrake(const engine::ActionContext& c);
  void OnSteer(const engine::ActionContext& c);
  void OnDrift(const engine::ActionContext& c);
  void OnBoost(const engine::ActionContext& c);
  void OnItemPress(const engine::ActionContext& c);
};

}  // namespace Skidpan
