/*
 * Fades one looping player's volume and pitch towards an on or off target, then starts or stops it
 * by the resulting volume.
 */
#include "feedback/ConditionalSound.h"

#include <cmath>

#include "engine/core/Math.h"

namespace Skidpan {

void ConditionalSound::Update(float dt) {
  // Clamp needs its lower bound first, so the order of the two pitches picks the branch below.
  pitchInverted = onPitch < offPitch;
  engine::SoundPlayer* source = snd.Get();
  if (!source) return;

  volume = engine::math::Clamp(On() ? volume + onRate * dt : volume - offRate * dt, 0.0f, maxVolume);
  // With volumePower 2, a linear volume of 0.5 reaches the player as 0.25.
  source->volume = std::pow(volume, volumePower);

  // The pitch always moves towards onPitch while on and towards offPitch while off.
  bool on = On();
  if (!pitchInverted) {
    pitch += on ? onPitchRate * dt : -offPitchRate * dt;
    pitch = engine::math::Clamp(pitch, offPitch, onPitch);
  } else {
    pitch += on ? -onPitchRate * dt : offPitchRate * dt;
    pitch = engine::math::Clamp(pitch, onPitch, offPitch);
  }
  source->pitch = pitch;

  if (volume > 0 && !source->IsPlaying()) {
    source->Play();
  } else if (volume <= 0 && source->IsPlaying()) {
    source->Stop();
  }
}

}  // namespace Skidpan
