/*
 * Plays clips as one-shots through the sound player on the same object, while the sound switch
 * works on the world's master volume and two marker objects, not on that player.
 */
#include "game/AudioManager.h"

#include "engine/audio/Audio.h"

AudioManager* AudioManager::instance = nullptr;

void AudioManager::OnCreate() {
  gameAudio = GetComponent<engine::SoundPlayer>();
  instance = this;
}

void AudioManager::OnDestroy() {
  // A newer manager may already have taken the pointer in OnCreate; destroying the older one must
  // not clear it.
  if (instance == this) instance = nullptr;
}

void AudioManager::Play(const engine::ClipRef& clip) {
  if (auto* p = gameAudio.Get()) p->PlayOneShot(clip, 1.0f);
}

void AudioManager::ButtonClick() { Play(buttonClick); }
void AudioManager::LevelComplete() { Play(levelComplete); }
void AudioManager::LevelFailed() { Play(levelFailed); }
void AudioManager::ItemCollect() { Play(AmmoCollect); }
void AudioManager::Stars() { Play(StarSound); }
void AudioManager::PlayAudio(engine::ClipRef aud) { Play(aud); }

void AudioManager::StopSound() {
  if (auto* p = gameAudio.Get()) p->Stop();
}

void AudioManager::SoundOn() {
  ButtonClick();
  engine::SetMasterVolume(GetWorld(), 1.0f);
  if (auto* o = On.Get()) o->SetActive(true);
  if (auto* o = Off.Get()) o->SetActive(false);
}

void AudioManager::SoundOff() {
  engine::SetMasterVolume(GetWorld(), 0.0f);
  ButtonClick();
  if (auto* o = On.Get()) o->SetActive(false);
  if (auto* o = Off.Get()) o->SetActive(true);
}
