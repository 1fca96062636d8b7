#include "feedback/KartAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "kart/Kart.h"

namespace Skidpan {

namespace math = engine::math;

void KartAudio::OnCreate() {
  theKart = GetComponent<Kart>();
  // Impact picks come from the kart's own generator, seeded once from the
  // presentation stream: sound never touches the simulation's numbers.
  random.Seed(GetWorld().presentationRandom.NextU32());

  // Karts started together should not hum in phase.
  if (engine::SoundPlayer* e = engineSnd.Get(); e && e->clip) {
    float latest = std::max(0.0f, e->clip->Length() - 0.01f);
    e->SetTime(random.Range(0.0f, latest));
  }

  boostSnd.condition = [this] {
    const Kart* k = theKart.Get();
    return k && k->boostReserve > 0;
  };
  tireSnd.condition = [this] {
    const Kart* k = theKart.Get();
    return k && k->IsWheelSliding();
  };

  if (zeroDoppler) {
    for (engine::SoundPlayer* p : {engineSnd.Get(), oneShotSource.Get(), boostSnd.snd.Get(), tireSnd.snd.Get()})
      if (p) p->dopplerLevel = 0;
  }
}

void KartAudio::OnFrame() {
  const Kart* k = theKart.Get();
  if (!k) return;
  float dt = GetTime().deltaTime;

  airPitchFactor = k->grounded ? 1.0f : std::max(minAirPitch, airPitchFactor - dt * airPitchDecayRate);

  float load = math::Clamp01(std::fabs(k->localVel.z) / std::max(k->maxSpeed, 0.01f) * airPitchFactor +
                             k->boostReserve * boostReservePitchIncrease + (k->burnout ? 1.0f : 0.0f));

  if (engine::SoundPlayer* e = engineSnd.Get()) {
    e->pitch = math::Lerp(e->pitch, engineMinPitch + load * (engineMaxPitch - engineMinPitch),
                          dt * enginePitchChangeRate);
    e->volume = engineMinVolume + load * (engineMaxVolume - engineMinVolume);
  }

  boostSnd.Update(dt);
  UpdateTireSound(dt);
}

void KartAudio::UpdateTireSound(float dt) {
  engine::SoundPlayer* source = tireSnd.snd.Get();
  if (!source) return;
  const Kart* k = theKart.Get();
  GroundSurfacePresetRef surface = k->GetWheelSurface(true);
  engine::ClipRef clip = TireClipFor(surface.get());
  source->clip = clip;

  // A new clip on a playing player is only heard from its next start: switch
  // at once when the kart slides onto a surface of another sound, but let a
  // fade-out finish on the clip it started with.
  bool wasPlaying = source->IsPlaying();
  if (wasPlaying && clip && clip != tireClipPlaying && k->IsWheelSliding()) {
    source->Play();
    tireClipPlaying = clip;
  }

  tireSnd.Update(dt);

  if (!source->IsPlaying())
    tireClipPlaying = nullptr;
  else if (!wasPlaying)
    tireClipPlaying = source->clip;
}

engine::ClipRef KartAudio::TireClipFor(const GroundSurfacePreset* surface) const {
  if (surface && !surface->tireSnd.empty()) {
    auto it = tireSndClips.find(surface->tireSnd);
    if (it != tireSndClips.end() && it->second) return it->second;
  }
  return defaultTireSnd;
}

void KartAudio::PlayOnce(const engine::ClipRef& clip) {
  engine::SoundPlayer* source = oneShotSource.Get();
  if (!source || !clip) return;
  source->PlayOneShot(clip, 1.0f);
}

void KartAudio::PlayCollisionSnd(engine::Vector3 /*pos*/, engine::Vector3 vel) { PlayCollisionSnd(vel.Magnitude()); }

void KartAudio::PlayCollisionSnd(float volume) {
  engine::SoundPlayer* source = oneShotSource.Get();
  if (!source || collisionSnds.empty()) return;
  const engine::ClipRef& clip = collisionSnds[size_t(random.Range(0, int(collisionSnds.size())))];
  if (!clip) return;
  float v = collisionVelocityVolumeScale * volume;
  source->PlayOneShot(clip, std::isnan(v) ? 0.0f : math::Clamp01(v));
}

}  // namespace Skidpan
