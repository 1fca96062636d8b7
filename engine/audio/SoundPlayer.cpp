/*
 * Keeps the playback state of one main voice and a list of one-shots, and passes each change to
 * the audio system. Voices are marked as playing whether or not a system is found.
 */
#include "engine/audio/SoundPlayer.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

SoundPlayer::~SoundPlayer() {
  if (system_) system_->Unregister(*this);
}

// Registers on first need and retries on later calls while no system is found. It relies on
// Register to set system_.
AudioSystem* SoundPlayer::Sys() {
  if (!system_) {
    if (AudioSystem* s = FindAudio(GetWorld())) s->Register(*this);
  }
  return system_;
}

void SoundPlayer::OnCreate() { Sys(); }

void SoundPlayer::OnActivate() {
  if (playOnStart) Play();
}

void SoundPlayer::OnDeactivate() { Stop(); }

void SoundPlayer::Play() {
  if (!clip) return;
  main_.clip = clip;
  main_.loop = loop;
  float length = clip->Length();
  // A start time of 5 s in a 3 s clip becomes 3; an empty clip starts at 0.
  main_.time = length > 0.0f ? std::clamp(startTime_, 0.0f, length) : 0.0f;
  main_.volumeScale = 1.0f;
  main_.playing = true;
  if (AudioSystem* s = Sys()) s->StartVoice(main_, *this);
}

void SoundPlayer::Stop() {
  AudioSystem* s = system_;
  if (s) {
    s->StopVoice(main_);
    for (auto& v : oneShots_) s->ReleaseVoice(v);
  }
  main_.playing = false;
  main_.time = 0.0f;
  startTime_ = 0.0f;
  oneShots_.clear();
}

void SoundPlayer::PlayOneShot(ClipRef c, float volumeScale) {
  if (!c) return;
  Voice v;
  v.clip = std::move(c);
  v.loop = false;
  v.volumeScale = std::max(0.0f, volumeScale);
  v.playing = true;
  // The voice is moved into the list afterwards, so the address passed here doesn't last.
  if (AudioSystem* s = Sys()) s->StartVoice(v, *this);
  oneShots_.push_back(std::move(v));
}

void SoundPlayer::SetTime(float seconds) {
  // Written this way round so that NaN also becomes 0.
  if (!(seconds >= 0.0f)) seconds = 0.0f;
  if (main_.playing && main_.clip) {
    float length = main_.clip->Length();
    main_.time = length > 0.0f ? std::min(seconds, length) : 0.0f;
    if (system_) system_->StartVoice(main_, *this);  // restart the device at the new time
  } else {
    startTime_ = seconds;
  }
}

}  // namespace engine
