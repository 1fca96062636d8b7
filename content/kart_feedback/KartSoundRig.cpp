#include "content/kart_feedback/KartSoundRig.h"

#include "content/kart_feedback/KartAudioClips.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "feedback/KartAudio.h"

namespace {

// Heard at full volume within this distance, so the player's kart is not
// dimmed by the chase camera's distance; others fade with distance.
constexpr float kFullVolumeDistance = 10.0f;
constexpr float kSilentDistance = 150.0f;

engine::SoundPlayer& AddPlayer(Skidpan::Kart& kart, const char* name, engine::ClipRef clip, bool loop) {
  engine::SceneObject& o = kart.GetScene().CreateObject(name, &kart.GetTransform());
  auto& p = o.AddComponent<engine::SoundPlayer>();
  p.clip = std::move(clip);
  p.loop = loop;
  p.spatial = true;
  p.minDistance = kFullVolumeDistance;
  p.maxDistance = kSilentDistance;
  p.dopplerLevel = 0;
  return p;
}

}  // namespace

void AttachKartSound(Skidpan::Kart& kart) {
  if (kart.GetComponent<Skidpan::KartAudio>()) {
    engine::LogWarning("kart sound", "AttachKartSound: kart '" + kart.Object().name +
                                         "' already has its sound; the second call is ignored");
    return;
  }
  const content::KartAudioClips& clips = content::GetKartAudioClips();

  // The engine loops from the moment it exists; KartAudio only bends it.
  engine::SoundPlayer& engineSnd = AddPlayer(kart, "engineSound", clips.engine, true);
  engineSnd.playOnStart = true;
  engineSnd.pitch = 0.5f;
  engineSnd.volume = 0.35f;
  engine::SoundPlayer& boostSnd = AddPlayer(kart, "boostSound", clips.boost, true);
  boostSnd.volume = 0;
  engine::SoundPlayer& tireSnd = AddPlayer(kart, "tireSound", clips.screech, true);
  tireSnd.volume = 0;
  engine::SoundPlayer& oneShots = AddPlayer(kart, "oneShotSound", nullptr, false);

  auto& audio = kart.Object().AddComponent<Skidpan::KartAudio>();
  audio.engineSnd = engineSnd;
  audio.engineMinPitch = 0.5f;  // 55 Hz firing at rest
  audio.engineMaxPitch = 1.5f;  // 165 Hz flat out
  audio.enginePitchChangeRate = 8;
  audio.engineMinVolume = 0.35f;  // under the one-shots, present at rest
  audio.engineMaxVolume = 0.65f;

  audio.oneShotSource = oneShots;
  audio.jumpSnd = clips.jump;
  audio.landSnd = clips.land;
  audio.collisionSnds = clips.impacts;
  audio.collisionVelocityVolumeScale = 0.08f;  // a 5 m/s knock at 0.4, full from 12.5 m/s
  audio.boostStartSnd = clips.boostStart;
  audio.boostFailSnd = clips.boostFail;
  audio.itemUseSnd = clips.itemUse;
  audio.itemHitSnd = clips.itemHit;

  // Boost: swells in quickly, dies away over about half a second, and climbs
  // in pitch as it runs.
  audio.boostSnd = Skidpan::ConditionalSound(&boostSnd, 0.85f, 4.0f, 1.8f);
  audio.boostSnd.onPitch = 1.15f;
  audio.boostSnd.offPitch = 0.85f;
  audio.boostSnd.onPitchRate = 0.6f;
  audio.boostSnd.offPitchRate = 0.6f;

  // Tyres: bite at once, let go a little slower; the squeal sags as it fades.
  audio.tireSnd = Skidpan::ConditionalSound(&tireSnd, 0.7f, 6.0f, 3.0f);
  audio.tireSnd.onPitch = 1.0f;
  audio.tireSnd.offPitch = 0.9f;
  audio.tireSnd.onPitchRate = 0.5f;
  audio.tireSnd.offPitchRate = 0.3f;
  audio.defaultTireSnd = clips.screech;
  for (const auto& [name, clip] : clips.surfaceTireSnds) audio.tireSndClips[name] = clip;

  engine::Ref<Skidpan::KartAudio> ref(&audio);
  // Listeners hold a checked reference: a kart whose sound was removed stays quiet.
  kart.jumpEvent.AddListener([ref] {
    if (auto* s = ref.Get()) s->PlayJumpSnd();
  });
  kart.landEvent.AddListener([ref] {
    if (auto* s = ref.Get()) s->PlayLandSnd();
  });
  kart.boostStartEvent.AddListener([ref] {
    if (auto* s = ref.Get()) s->PlayBoostStartSnd();
  });
  kart.boostFailEvent.AddListener([ref] {
    if (auto* s = ref.Get()) s->PlayBoostFailSnd();
  });
  kart.collisionEvent.AddListener([ref](engine::Vector3 pos, engine::Vector3 vel) {
    if (auto* s = ref.Get()) s->PlayCollisionSnd(pos, vel);
  });
}
