#pragma once
// KartAudio: the sounds of one kart. A looping engine sound whose pitch and
// volume follow the kart's load (speed, boost reserve, burnout); a looping
// boost sound and a looping tyre sound faded by ConditionalSound (boost
// reserve present, a wheel sliding); one-shots for jump, landing, impacts,
// boost start and failure, item use and item hit, played by listeners that the
// scene attaches to the kart's events.
// Depends on kart (Kart state and queries), engine/audio (players, clips).
// Does not create players or clips (the scene gives them) and never starts or
// stops the engine player, which is expected to loop from the start.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "feedback/ConditionalSound.h"
#include "kart/GroundSurface.h"

namespace Skidpan {

class Kart;

class KartAudio : public engine::Component {
 public:
  bool zeroDoppler = true;  // Doppler off on every player given here

  engine::Ref<engine::SoundPlayer> engineSnd;  // looping engine player
  float enginePitchChangeRate = 10;            // per second
  float engineMinPitch = 0.5f;
  float engineMaxPitch = 1.5f;
  float boostReservePitchIncrease = 0.1f;  // load per unit of boost reserve
  float engineMinVolume = 0.5f;
  float engineMaxVolume = 1;
  float minAirPitch = 0.5f;        // lower bound of the airborne speed weight
  float airPitchDecayRate = 0.1f;  // per second in the air

  engine::Ref<engine::SoundPlayer> oneShotSource;  // plays every one-shot
  engine::ClipRef jumpSnd;
  engine::ClipRef landSnd;
  std::vector<engine::ClipRef> collisionSnds;  // one picked at random per impact
  float collisionVelocityVolumeScale = 0.1f;   // volume per m/s of impact speed

  ConditionalSound boostSnd;
  engine::ClipRef boostStartSnd;
  engine::ClipRef boostFailSnd;

  engine::ClipRef defaultTireSnd;  // where the surface names no tyre sound
  ConditionalSound tireSnd;
  // The clips that surfaces' tyre-sound names stand for.
  std::unordered_map<std::string, engine::ClipRef> tireSndClips;

  engine::ClipRef itemUseSnd;
  engine::ClipRef itemHitSnd;

  void OnCreate() override;
  void OnFrame() override;

  // Listeners for the kart's and the item holder's events.
  void PlayJumpSnd() { PlayOnce(jumpSnd); }
  void PlayLandSnd() { PlayOnce(landSnd); }
  void PlayBoostStartSnd() { PlayOnce(boostStartSnd); }
  void PlayBoostFailSnd() { PlayOnce(boostFailSnd); }
  void PlayItemUseSnd() { PlayOnce(itemUseSnd); }
  void PlayItemHitSnd() { PlayOnce(itemHitSnd); }
  // collisionEvent listener: contact point (unused) and relative velocity.
  void PlayCollisionSnd(engine::Vector3 pos, engine::Vector3 vel);
  // One impact clip at clamp01(collisionVelocityVolumeScale x speed).
  void PlayCollisionSnd(float volume);

  // The tyre clip for a surface: its named clip, else defaultTireSnd.
  engine::ClipRef TireClipFor(const GroundSurfacePreset* surface) const;

  Kart* TheKart() const { return theKart.Get(); }
  float AirPitchFactor() const { return airPitchFactor; }

 private:
  void PlayOnce(const engine::ClipRef& clip);
  void UpdateTireSound(float dt);

  engine::Ref<Kart> theKart;
  float airPitchFactor = 1;
  engine::Random random;
  engine::ClipRef tireClipPlaying;  // the clip the tyre player was last started with
};

}  // namespace Skidpan
