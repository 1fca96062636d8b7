#pragma once
// The sound device behind the audio system: OpenAL Soft, or a silent stand-in
// when there is no device (or the run is headless). Sources are small integer
// handles; positions are in the game's axes (y up, z forward).
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace engine {

struct SourceParams {
  float gain = 1.0f;
  float pitch = 1.0f;  // already including the Doppler shift
  bool spatial = false;
  Vector3 position;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool Silent() const = 0;
  virtual std::string Describe() const = 0;
  // A new source, or -1 when the device has none left (the sound then runs silent).
  virtual int CreateSource() = 0;
  virtual void DestroySource(int source) = 0;
  virtual void Start(int source, const ClipRef& clip, bool loop, float offsetSeconds) = 0;
  virtual void Stop(int source) = 0;
  virtual void SetLoop(int source, bool loop) = 0;
  virtual void Apply(int source, const SourceParams& params) = 0;
  // The device's view of a source; false when it keeps none (silent).
  virtual bool Query(int source, bool& playing, float& offsetSeconds) = 0;
  virtual void SetListener(Vector3 position, const Quaternion& rotation, float gain) = 0;
  // Frees device copies of clips nobody holds any more.
  virtual void CollectGarbage() {}
  // Holds every playing source where it is (the app is suspended under a
  // full-screen ad) and lets them play on from there.
  virtual void SetPaused(bool /*paused*/) {}
};

// OpenAL Soft on the default device; null when none opens. Both live in
// engine_audio_openal, the window platform's part: headless runs never load OpenAL.
std::unique_ptr<AudioBackend> OpenAlBackend();
// OpenAlBackend() with one log line saying what plays the sound; a silent
// stand-in (and a warning) when no device opens.
std::unique_ptr<AudioBackend> OpenSoundDevice();
std::unique_ptr<AudioBackend> SilentBackend(std::string reason);

}  // namespace engine
