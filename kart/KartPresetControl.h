#pragma once
// KartPresetControl: sits beside a Kart and copies assigned preset records into
// it when created (loadOnAwake), with one load and one save per record so that
// tuning tools can copy values either way. Presets are shared records; the
// control only points at them.
#include <memory>

#include "engine/core/Component.h"
#include "kart/KartPresets.h"

namespace Skidpan {

class KartPresetControl : public engine::Component {
 public:
  Kart* kart = nullptr;  // looked up again by every load and save
  bool loadOnAwake = false;
  std::shared_ptr<KartDimensionsPreset> dimensionsPreset;
  std::shared_ptr<KartSpeedPreset> speedPreset;
  std::shared_ptr<KartSteerPreset> steerPreset;
  std::shared_ptr<KartSuspensionPreset> suspensionPreset;
  std::shared_ptr<KartWheelsPreset> wheelsPreset;
  std::shared_ptr<KartJumpPreset> jumpPreset;
  std::shared_ptr<KartGravityPreset> gravityPreset;
  std::shared_ptr<KartDriftPreset> driftPreset;
  std::shared_ptr<KartBoostPreset> boostPreset;
  std::shared_ptr<KartWallsPreset> wallsPreset;

  void OnCreate() override;

  void LoadDimensionsPreset(const KartDimensionsPreset* preset);
  void LoadSpeedPreset(const KartSpeedPreset* preset);
  void LoadSteerPreset(const KartSteerPreset* preset);
  void LoadSuspensionPreset(const KartSuspensionPreset* preset);
  void LoadWheelsPreset(const KartWheelsPreset* preset);
  void LoadJumpPreset(const KartJumpPreset* preset);
  void LoadGravityPreset(const KartGravityPreset* preset);
  void LoadDriftPreset(const KartDriftPreset* preset);
  void LoadBoostPreset(const KartBoostPreset* preset);
  void LoadWallsPreset(const KartWallsPreset* preset);

  void SaveDimensionsPreset(KartDimensionsPreset* preset);
  void SaveSpeedPreset(KartSpeedPreset* preset);
  void SaveSteerPreset(KartSteerPreset* preset);
  void SaveSuspensionPreset(KartSuspensionPreset* preset);
  void SaveWheelsPreset(KartWheelsPreset* preset);
  void SaveJumpPreset(KartJumpPreset* preset);
  void SaveGravityPreset(KartGravityPreset* preset);
  void SaveDriftPreset(KartDriftPreset* preset);
  void SaveBoostPreset(KartBoostPreset* preset);
  void SaveWallsPreset(KartWallsPreset* preset);

  // Persisting a changed preset is a tooling job; in the game it does nothing.
  template <class P>
  void SaveAssets(const P&) {}

 private:
  template <class P>
  void Load(const P* preset);
  template <class P>
  void Save(P* preset);
};

// A kart's set of records, any of them unset (the kart keeps its own values there).
struct KartPresetSet {
  std::shared_ptr<KartDimensionsPreset> dimensions;
  std::shared_ptr<KartSpeedPreset> speed;
  std::shared_ptr<KartSteerPreset> steer;
  std::shared_ptr<KartSuspensionPreset> suspension;
  std::shared_ptr<KartWheelsPreset> wheels;
  std::shared_ptr<KartJumpPreset> jump;
  std::shared_ptr<KartGravityPreset> gravity;
  std::shared_ptr<KartDriftPreset> drift;
  std::shared_ptr<KartBoostPreset> boost;
  std::shared_ptr<KartWallsPreset> walls;

  int Count() const;
  // Gives the control these records and sets it to load them on creation.
  void AssignTo(KartPresetControl& control) const;
};

}  // namespace Skidpan
