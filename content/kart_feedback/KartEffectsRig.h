#pragma once
// Puts the kart's particle effects on a default kart (content/kart_rig): the
// emitters with the game's settings, placed on the kart model (exhaust pipe,
// rear, rear wheels), the KartEffects component that switches them, and the
// listeners that play the boost start and impact bursts from the kart's events.
#include "engine/render/ParticleEmitter.h"
#include "kart/Kart.h"

namespace content {

// Emitter objects are named so scenes and tests can find them under the kart:
// under "visualHolder": fxExhaust, fxExhaustReady, fxReadySparks, fxBoostFlame,
// fxBoostJet, fxBoostStart (child fxBoostStartPuff); under "rotator":
// fxDriftBoost1..3; under the kart's root: fxImpact (child fxImpactPuff).
// A kart that already has KartEffects is left as it is.
void AttachKartEffects(Skidpan::Kart& kart);

// The settings of each effect, for scenes that want the same look elsewhere.
engine::EmitterSettings KartExhaustSettings();
engine::EmitterSettings KartExhaustReadySettings();
engine::EmitterSettings KartReadySparkSettings();
engine::EmitterSettings KartBoostFlameSettings();
engine::EmitterSettings KartBoostJetSettings();
engine::EmitterSettings KartBoostStartSettings();
engine::EmitterSettings KartBoostStartPuffSettings();
// level is 1 (blue), 2 (orange) or 3 and above (violet).
engine::EmitterSettings KartDriftBoostSettings(int level);
engine::EmitterSettings KartImpactSettings();
engine::EmitterSettings KartImpactPuffSettings();

}  // namespace content
