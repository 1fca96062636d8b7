#pragma once
// AudioManager: the interface and result sounds (click, level complete, level
// failed, item pickup, star) through one sound player, and the sound switch,
// which sets the master volume. One per scene; the latest created is
// `instance`. Callers check `instance` for null (a scene without one is silent).
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class AudioManager : public engine::Component {
 public:
  static AudioManager* instance;

  engine::Ref<engine::SoundPlayer> gameAudio;  // found on this object when created
  engine::Ref<engine::SceneObject> On;         // marker shown while sound is on
  engine::Ref<engine::SceneObject> Off;        // marker shown while sound is off
  engine::ClipRef buttonClick;
  engine::ClipRef levelComplete;
  engine::ClipRef levelFailed;
  engine::ClipRef AmmoCollect;
  engine::ClipRef StarSound;

  void OnCreate() override;
  void OnDestroy() override;

  // Each plays its clip once over whatever is playing (they overlap).
  void ButtonClick();
  void LevelComplete();
  void LevelFailed();
  void ItemCollect();
  void Stars();
  void PlayAudio(engine::ClipRef aud);
  // Cuts every sound of gameAudio.
  void StopSound();
  // The sound switch. SoundOff lowers the volume before its click, so it is not heard.
  void SoundOn();
  void SoundOff();

 private:
  void Play(const engine::ClipRef& clip);
};
