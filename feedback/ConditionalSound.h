#pragma once
// ConditionalSound: drives one looping sound player from a yes/no condition.
// While the condition holds the volume rises at onRate per second and the pitch
// heads for onPitch; while it does not, the volume falls at offRate and the
// pitch heads for offPitch. The player is started when the volume leaves 0 and
// stopped when it returns to 0. Depends on engine/audio (SoundPlayer).
// Does not own the player or pick its clip; its owner calls Update every frame.
#include <functional>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/Handle.h"

namespace Skidpan {

struct ConditionalSound {
  std::function<bool()> condition = [] { return false; };
  engine::Ref<engine::SoundPlayer> snd;  // the looping player driven
  float maxVolume = 1;                   // upper bound of the linear volume
  float volumePower = 2;                 // the player gets volume ^ volumePower
  float onRate = 1;                      // volume gain per second while on
  float offRate = 1;                     // volume loss per second while off
  float onPitch = 1;                     // pitch approached while on
  float offPitch = 1;                    // pitch approached while off
  float onPitchRate = 1;                 // pitch change per second while on
  float offPitchRate = 1;                // pitch change per second while off

  ConditionalSound() = default;
  explicit ConditionalSound(engine::Ref<engine::SoundPlayer> source) : snd(source) {}
  ConditionalSound(engine::Ref<engine::SoundPlayer> source, float maxV) : snd(source), maxVolume(maxV) {}
  ConditionalSound(engine::Ref<engine::SoundPlayer> source, float on, float off)
      : snd(source), onRate(on), offRate(off) {}
  ConditionalSound(engine::Ref<engine::SoundPlayer> source, float maxV, float on, float off)
      : snd(source), maxVolume(maxV), onRate(on), offRate(off) {}

  // One frame of fading; dt is the frame time in seconds.
  void Update(float dt);

  float Volume() const { return volume; }
  float Pitch() const { return pitch; }
  bool PitchInverted() const { return pitchInverted; }

 private:
  bool On() const { return condition && condition(); }

  float volume = 0;
  float pitch = 1;
  bool pitchInverted = false;
};

}  // namespace Skidpan
