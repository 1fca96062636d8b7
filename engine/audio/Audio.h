#pragma once
// engine/audio: sound for the game. Clips of PCM samples (made in code with the
// helpers of Synth.h, so the game needs no sound files), sound players on scene
// objects, one listener, and the master volume.
//
// Depends on engine/core. The sound device (OpenAL Soft, OpenSoundDevice() in
// AudioBackend.h) is the window platform's to open and hand in. With no sound
// device, or in a headless run, it logs one line and runs silent: players keep
// their state exactly as if they were heard.
// It does not decode sound files or stream music.
//
// Each frame's EndFrame hands the players' volume, pitch (with Doppler) and
// position to the device and brings their playing state and time up to date.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {

class AudioSystem : public WorldSystem {
 public:
  // No device at all (headless runs, tests).
  AudioSystem();
  // A given device: OpenSoundDevice() in a windowed run, a stand-in in tests.
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  void PhysicsStep(World& world, float dt) override;
  void EndFrame(World& world) override;

  bool Silent() const { return backend_->Silent(); }
  std::string Describe() const { return backend_->Describe(); }

  // The game's global output volume, 0..1; outlives scenes, not the process.
  void SetMasterVolume(float volume);
  float MasterVolume() const { return masterVolume_; }

  float speedOfSound = 343.0f;  // m/s, for the Doppler shift

  // Used by SoundPlayer.
  void Register(SoundPlayer& p);
  void Unregister(SoundPlayer& p);
  void StartVoice(SoundPlayer::Voice& v, const SoundPlayer& owner);
  void StopVoice(SoundPlayer::Voice& v);
  void ReleaseVoice(SoundPlayer::Voice& v);  // stops it and frees its device source

 private:
  void Track(SoundPlayer& p, float dt);
  void TrackListener(World& world, float dt);
  // The first switched-on listener; the scene is searched by type only when its components changed.
  AudioListener* FindListener(World& world);
  void UpdateVoice(SoundPlayer& p, SoundPlayer::Voice& v, float pitch, float dt);
  int AcquireSource();
  void ReleaseSource(int source);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<SoundPlayer*> players_;
  std::vector<int> freeSources_;
  float masterVolume_ = 1.0f;
  Ref<AudioListener> listener_;
  std::vector<AudioListener*> listeners_;  // every listener of the scene, as of listenersVersion_
  const Scene* listenersIn_ = nullptr;
  uint64_t listenersVersion_ = 0;
  Vector3 listenerPosition_;
  Vector3 listenerLast_;
  Vector3 listenerVelocity_;
  bool listenerTracked_ = false;
  uint64_t frames_ = 0;
  uint64_t physicsStepsSeen_ = 0;
  bool devicePaused_ = false;
};

// The world's audio system, or null.
inline AudioSystem* FindAudio(World& world) { return world.GetSystem<AudioSystem>(); }
// Master volume through the world (no effect and 1 when there is no audio system).
void SetMasterVolume(World& world, float volume);
float MasterVolume(World& world);

}  // namespace engine
