/*
 * Copies tuning values between a Kart and preset records, in either direction. Each public load or
 * save forwards to one of two templates, which look up the kart beside this component and pass
 * record and kart to the record type's Visit; the callback then assigns one field of each pair to
 * the other. OnCreate runs the loads only if loadOnAwake is set, so the flag and the presets must
 * be in place before creation.
 */
#include "kart/KartPresetControl.h"

#include "engine/core/SceneObject.h"

namespace Skidpan {

void KartPresetControl::OnCreate() {
  kart = GetComponent<Kart>();
  if (!loadOnAwake) return;
  // An unset preset arrives here as null and leaves the kart's values alone.
  LoadDimensionsPreset(dimensionsPreset.get());
  LoadSpeedPreset(speedPreset.get());
  LoadSteerPreset(steerPreset.get());
  LoadSuspensionPreset(suspensionPreset.get());
  LoadWheelsPreset(wheelsPreset.get());
  LoadJumpPreset(jumpPreset.get());
  LoadGravityPreset(gravityPreset.get());
  LoadDriftPreset(driftPreset.get());
  LoadBoostPreset(boostPreset.get());
  LoadWallsPreset(wallsPreset.get());
}

template <class P>
void KartPresetControl::Load(const P* preset) {
  // Looking the kart up on each call lets tools load before OnCreate has run. A missing kart or a
  // null preset makes the call a silent no-op.
  kart = GetComponent<Kart>();
  if (!kart || !preset) return;
  P::Visit(*preset, *kart, [](const char*, const auto& from, auto& to) { to = from; });
}

template <class P>
void KartPresetControl::Save(P* preset) {
  kart = GetComponent<Kart>();
  if (!kart || !preset) return;
  // Visit takes the record first and the kart second, as in Load, so here the callback's first
  // field is the target and the second the source.
  P::Visit(*preset, *kart, [](const char*, auto& to, const auto& from) { to = from; });
}

void KartPresetControl::LoadDimensionsPreset(const KartDimensionsPreset* p) { Load(p); }
void KartPresetControl::LoadSpeedPreset(const KartSpeedPreset* p) { Load(p); }
void KartPresetControl::LoadSteerPreset(const KartSteerPreset* p) { Load(p); }
void KartPresetControl::LoadSuspensionPreset(const KartSuspensionPreset* p) { Load(p); }
void KartPresetControl::LoadWheelsPreset(const KartWheelsPreset* p) { Load(p); }
void KartPresetControl::LoadJumpPreset(const KartJumpPreset* p) { Load(p); }
void KartPresetControl::LoadGravityPreset(const KartGravityPreset* p) { Load(p); }
void KartPresetControl::LoadDriftPreset(const KartDriftPreset* p) { Load(p); }
void KartPresetControl::LoadBoostPreset(const KartBoostPreset* p) { Load(p); }
void KartPresetControl::LoadWallsPreset(const KartWallsPreset* p) { Load(p); }

void KartPresetControl::SaveDimensionsPreset(KartDimensionsPreset* p) { Save(p); }
void KartPresetControl::SaveSpeedPreset(KartSpeedPreset* p) { Save(p); }
void KartPresetControl::SaveSteerPreset(KartSteerPreset* p) { Save(p); }
void KartPresetControl::SaveSuspensionPreset(KartSuspensionPreset* p) { Save(p); }
void KartPresetControl::SaveWheelsPreset(KartWheelsPreset* p) { Save(p); }
void KartPresetControl::SaveJumpPreset(KartJumpPreset* p) { Save(p); }
void KartPresetControl::SaveGravityPreset(KartGravityPreset* p) { Save(p); }
void KartPresetControl::SaveDriftPreset(KartDriftPreset* p) { Save(p); }
void KartPresetControl::SaveBoostPreset(KartBoostPreset* p) { Save(p); }
void KartPresetControl::SaveWallsPreset(KartWallsPreset* p) { Save(p); }

int KartPresetSet::Count() const {
  return int(bool(dimensions)) + bool(speed) + bool(steer) + bool(suspension) + bool(wheels) + bool(jump) +
         bool(gravity) + bool(drift) + bool(boost) + bool(walls);
}

void KartPresetSet::AssignTo(KartPresetControl& c) const {
  c.dimensionsPreset = dimensions;
  c.speedPreset = speed;
  c.steerPreset = steer;
  c.suspensionPreset = suspension;
  c.wheelsPreset = wheels;
  c.jumpPreset = jump;
  c.gravityPreset = gravity;
  c.driftPreset = drift;
  c.boostPreset = boost;
  c.wallsPreset = walls;
  c.loadOnAwake = true;
}

}  // namespace Skidpan
