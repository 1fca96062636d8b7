#pragma once
// input/: turns the player's controls into kart control values.
// InputManager polls the controls once a frame into class-wide shared values
// (standard channel) and mixes the on-screen buttons' calls into a second set
// with automatic acceleration (mobile channel). The per-kart sources in
// KartInput.h copy those values into their kart. Depends on kart/ (the kart's
// setters) and the engine's input system; draws nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Skidpan {

class ControlSource;

struct MobileInputStruct {
  float accelInput = 0;
  float brakeInput = 0;
  float steerInput = 0;
  bool driftButton = false;
  bool boostButton = false;
  bool itemButtonDown = false;
};

class InputManager : public engine::Component {
 public:
  bool enableStandardInput = true;
  std::string accelAxisName = "Accel";
  std::string brakeAxisName = "Brake";
  std::string steerAxisName = "Horizontal";
  std::string driftButtonName = "Drift";
  std::string boostButtonName = "Boost";
  std::string itemButtonName = "Item";  // pressed with the Z key as well
  std::string cameraXAxisName = "Camera X";
  std::string cameraYAxisName = "Camera Y";
  std::string lookBackButtonName = "Look Back";
  std::string restartButtonName = "Restart";  // empty: no restart poll
  bool enableMobileInput = true;
  float mobileAutoAccel = 0;
  float mobileSteerAccel = 0;
  float mobileDriftAccel = 0;
  float mobileBoostAccel = 0;
  float mobileDriftHoldSteer = 0;

  // Class-wide shared values: one set for the whole program, kept across scenes.
  static inline float accelInput = 0;
  static inline float brakeInput = 0;
  static inline float steerInput = 0;
  static inline bool driftButton = false;
  static inline bool boostButton = false;
  static inline bool boostButtonDown = false;
  static inline bool itemButtonDown = false;
  static inline engine::Vector2 camRotInput{};
  static inline bool lookBackButton = false;
  static inline MobileInputStruct MobileInput{};

  // Where the standard channel reads; the engine's input system when null.
  ControlSource* controls = nullptr;

  void OnFrame() override;

  void RestartLevel();
  void SetAccelMobile(float accel) { MobileInputTarget.accelInput = accel; }
  void SetBrakeMobile(float brake) { MobileInputTarget.brakeInput = brake; }
  void SetSteerMobile(float steer) { MobileInputTarget.steerInput = steer; }
  void SetDriftMobile(bool drift) { MobileInputTarget.driftButton = drift; }
  void SetBoostMobile(bool boostIn) { MobileInputTarget.boostButton = boostIn; }
  void PressItemMobile();

  // The two channels, in the order the frame step runs them.
  void PollStandard(ControlSource& source);
  void RunMobile();

  const MobileInputStruct& MobileTarget() const { return MobileInputTarget; }

 private:
  engine::Routine MobileItemPress();

  MobileInputStruct MobileInputTarget{};
  float lastMobileSteer = 0;
};

}  // namespace Skidpan
