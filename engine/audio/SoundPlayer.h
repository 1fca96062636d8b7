#pragma once
// A sound player on a scene object: one clip that plays, loops and stops, plus
// any number of overlapping one-shots. Follows its object's position when
// `spatial`; Doppler shift scaled by `dopplerLevel` (0 switches it off).
// On a silent device everything behaves the same (playback time advances with
// the frames, one-shots end after their length), only nothing is heard.
// Switching its object off stops it; back on, it plays again if playOnStart.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class AudioSystem;

class SoundPlayer : public Component {
 public:
  ClipRef clip;
  bool loop = false;
  bool playOnStart = false;  // play when the object becomes active
  float volume = 1.0f;       // 0..1
  float pitch = 1.0f;        // playback speed; at least 0.01
  float dopplerLevel = 1.0f; // 0: no Doppler shift
  bool spatial = false;      // placed at the object's position (mono clips only)
  float minDistance = 1.0f;  // metres at which it is heard at full volume
  float maxDistance = 500.0f;

  ~SoundPlayer() override;

  // Starts `clip` from the playback time (0, or what SetTime gave while stopped).
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // Plays `c` once over whatever is playing, at volume × volumeScale.
  void PlayOneShot(ClipRef c, float volumeScale = 1.0f);

  bool IsPlaying() const { return main_.playing; }
  int OneShotsPlaying() const { return int(oneShots_.size()); }
  // Seconds into the clip.
  float Time() const { return main_.playing ? main_.time : startTime_; }
  void SetTime(float seconds);
  // Pitch after the Doppler shift, as last sent to the device.
  float EffectivePitch() const { return effectivePitch_; }

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class AudioSystem;
  struct Voice {
    int source = -1;
    ClipRef clip;
    bool playing = false;
    bool loop = false;
    float time = 0.0f;
    float volumeScale = 1.0f;
  };
  AudioSystem* Sys();
  AudioSystem* system_ = nullptr;
  Voice main_;
  std::vector<Voice> oneShots_;
  float startTime_ = 0.0f;
  float effectivePitch_ = 1.0f;
  Vector3 lastPosition_;
  Vector3 velocity_;
  bool hasLastPosition_ = false;
};

}  // namespace engine
