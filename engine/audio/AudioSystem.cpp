/*
 * Keeps sound players and the sound device in step. A player registers, starts voices that borrow
 * device sources, and from then on each unsuspended frame tracks movement, works out the Doppler
 * pitch, pushes the parameters to the device and reads back what is still playing. Sources are
 * pooled: a released one is stopped and parked for the next voice. A voice without a source still
 * runs on a clock kept here, so its state advances unheard.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
std::unique_ptr<AudioBackend> HeadlessSound() {
  LogInfo("audio", "sound is off in this run (headless); sound players run silent");
  return SilentBackend("headless run");
}

// Frequency ratio heard for a source moving at vs and a listener at vl, both
// already scaled by the source's Doppler level.
float DopplerRatio(Vector3 source, Vector3 listener, Vector3 vs, Vector3 vl, float c) {
  // d points from source to listener, so a positive sv means the source is closing in and raises
  // the pitch: at c = 343, 34.3 m/s towards a still listener gives 343 / 308.7, about 1.11.
  // Capping both speeds at 0.9c keeps the divisor at 0.1c or more. With both at the same spot
  // there is no direction, and the pitch is unchanged.
  Vector3 d = (listener - source).Normalized();
  if (d == Vector3{} || c <= 0.0f) return 1.0f;
  float limit = 0.9f * c;
  float sv = std::clamp(Vector3::Dot(vs, d), -limit, limit);
  float lv = std::clamp(Vector3::Dot(vl, d), -limit, limit);
  return std::clamp((c - lv) / (c - sv), 0.25f, 4.0f);
}
}  // namespace

AudioSystem::AudioSystem() : backend_(HeadlessSound()) {}
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : SilentBackend("no backend given")) {}

AudioSystem::~AudioSystem() {
  for (SoundPlayer* p : players_) {
    StopVoice(p->main_);
    for (auto& v : p->oneShots_) StopVoice(v);
    // Parks the source in freeSources_, which the loop after this one destroys, so the players
    // have to be handled first.
    ReleaseSource(std::exchange(p->main_.source, -1));
    p->system_ = nullptr;
  }
  for (int s : freeSources_) backend_->DestroySource(s);
}

void AudioSystem::SetMasterVolume(float volume) {
  // NaN or infinity falls back to full volume, because clamp would let NaN through.
  masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void AudioSystem::Register(SoundPlayer& p) {
  if (p.system_ == this) return;
  p.system_ = this;
  players_.push_back(&p);
}

void AudioSystem::Unregister(SoundPlayer& p) {
  StopVoice(p.main_);
  ReleaseSource(std::exchange(p.main_.source, -1));
  for (auto& v : p.oneShots_) {
    StopVoice(v);
    ReleaseSource(std::exchange(v.source, -1));
  }
  std::erase(players_, &p);
  p.system_ = nullptr;
}

int AudioSystem::AcquireSource() {
  if (!freeSources_.empty()) {
    int s = freeSources_.back();
    freeSources_.pop_back();
    return s;
  }
  return backend_->CreateSource();
}

// Callers swap their handle for -1 as they pass it in, so a source cannot enter the pool twice and
// end up shared by two voices.
void AudioSystem::ReleaseSource(int source) {
  if (source < 0) return;
  backend_->Stop(source);
  freeSources_.push_back(source);
}

void AudioSystem::StartVoice(SoundPlayer::Voice& v, const SoundPlayer& owner) {
  if (v.source < 0) v.source = AcquireSource();
  if (v.source < 0) return;  // plays silent, kept by UpdateVoice
  SourceParams params;
  // volumeScale is applied after the clamp, so it can still lift the gain above 1.
  params.gain = std::clamp(std::isfinite(owner.volume) ? owner.volume : 0.0f, 0.0f, 1.0f) * v.volumeScale;
  params.pitch = std::max(0.01f, std::isfinite(owner.pitch) ? owner.pitch : 1.0f);
  params.spatial = owner.spatial;
  params.position = owner.Object().GetTransform().Position();
  params.minDistance = owner.minDistance;
  params.maxDistance = owner.maxDistance;
  // Applied before the start so that the first samples already have the right gain and position.
  // The Doppler shift joins at the next EndFrame.
  backend_->Apply(v.source, params);
  backend_->Start(v.source, v.clip, v.loop, v.time);
}

void AudioSystem::StopVoice(SoundPlayer::Voice& v) {
  if (v.source >= 0) backend_->Stop(v.source);
  v.playing = false;
}

void AudioSystem::ReleaseVoice(SoundPlayer::Voice& v) {
  StopVoice(v);
  ReleaseSource(std::exchange(v.source, -1));
}

void AudioSystem::Track(SoundPlayer& p, float dt) {
  Vector3 pos = p.Object().GetTransform().Position();
  // The first call only records a position; otherwise the velocity would be a jump from the
  // default one. With dt 0 the previous velocity stays.
  if (p.hasLastPosition_ && dt > 0.0f) p.velocity_ = (pos - p.lastPosition_) / dt;
  p.lastPosition_ = pos;
  p.hasLastPosition_ = true;
}

AudioListener* AudioSystem::FindListener(World& world) {
  const Scene& scene = world.CurrentScene();
  if (&scene != listenersIn_ || scene.ComponentsVersion() != listenersVersion_) {
    listenersIn_ = &scene;
    listenersVersion_ = scene.ComponentsVersion();
    listeners_.clear();
    // Inactive listeners are collected too, because activity is tested below on each call.
    world.FindObjectsOfType<AudioListener>(listeners_, /*includeInactive=*/true);
  }
  for (AudioListener* l : listeners_)
    if (!l->IsDestroyed() && l->Object().ActiveInHierarchy()) return l;
  return nullptr;
}

void AudioSystem::TrackListener(World& world, float dt) {
  if (!listener_ || !listener_->IsActiveAndEnabled()) listener_ = FindListener(world);
  Vector3 pos = listener_ ? listener_->GetTransform().Position() : Vector3{};
  if (listenerTracked_ && dt > 0.0f) listenerVelocity_ = (pos - listenerLast_) / dt;
  listenerLast_ = pos;
  listenerPosition_ = pos;
  listenerTracked_ = true;
}

void AudioSystem::PhysicsStep(World& world, float dt) {
  // EndFrame picks the listener as well, so fixed tracking begins once a frame has found one.
  if (!listener_ || listener_->velocityUpdateMode != VelocityUpdateMode::Fixed) return;
  TrackListener(world, dt);
  for (SoundPlayer* p : players_) Track(*p, dt);
}

void AudioSystem::EndFrame(World& world) {
  // The app is suspended under a full-screen ad: every sound holds where it
  // is and nothing is tracked until the game runs again.
  if (world.Suspended() != devicePaused_) {
    devicePaused_ = world.Suspended();
    backend_->SetPaused(devicePaused_);
  }
  if (devicePaused_) return;
  float dt = world.time.unscaledDeltaTime;
  if (!listener_ || !listener_->IsActiveAndEnabled()) listener_ = FindListener(world);
  // Without a listener, movement is measured per frame against the world origin.
  bool dynamic = !listener_ || listener_->velocityUpdateMode == VelocityUpdateMode::Dynamic;
  if (dynamic) {
    TrackListener(world, dt);
  } else if (world.time.physicsStepCount == physicsStepsSeen_) {
    // Measured per physics step, but none ran this frame (time scale 0): nothing moved.
    listenerVelocity_ = {};
    for (SoundPlayer* p : players_) p->velocity_ = {};
  }
  physicsStepsSeen_ = world.time.physicsStepCount;
  Quaternion facing = listener_ ? listener_->GetTransform().Rotation() : Quaternion::Identity();
  backend_->SetListener(listenerPosition_, facing, masterVolume_);

  for (SoundPlayer* p : players_) {
    // Must come before the Doppler step, which reads the position and velocity stored here.
    if (dynamic) Track(*p, dt);
    float pitch = std::max(0.01f, std::isfinite(p->pitch) ? p->pitch : 1.0f);
    if (p->spatial && p->dopplerLevel > 0.0f) {
      float level = p->dopplerLevel;
      pitch *= DopplerRatio(p->lastPosition_, listenerPosition_, p->velocity_ * level, listenerVelocity_ * level,
                            speedOfSound);
    }
    p->effectivePitch_ = pitch;
    UpdateVoice(*p, p->main_, pitch, dt);
    for (auto& v : p->oneShots_) UpdateVoice(*p, v, pitch, dt);
    // Sources go back to the pool before the finished voices are erased, since erasing a voice
    // loses its handle.
    for (auto& v : p->oneShots_)
      if (!v.playing) ReleaseSource(std::exchange(v.source, -1));
    std::erase_if(p->oneShots_, [](const SoundPlayer::Voice& v) { return !v.playing; });
  }
  if (++frames_ % 300 == 0) backend_->CollectGarbage();
}

// Where the device reports on a source, its answer decides the playing state and time; otherwise
// the time is advanced here.
void AudioSystem::UpdateVoice(SoundPlayer& p, SoundPlayer::Voice& v, float pitch, float dt) {
  if (!v.playing) return;
  float length = v.clip ? v.clip->Length() : 0.0f;
  if (v.source >= 0) {
    SourceParams params;
    params.gain = std::clamp(std::isfinite(p.volume) ? p.volume : 0.0f, 0.0f, 1.0f) * v.volumeScale;
    params.pitch = pitch;
    params.spatial = p.spatial;
    params.position = p.Object().GetTransform().Position();
    params.minDistance = std::max(0.01f, p.minDistance);
    params.maxDistance = std::max(params.minDistance, p.maxDistance);
    backend_->Apply(v.source, params);
    // Only the main voice follows a change of the player's loop setting while playing; one-shots
    // keep the value they have.
    if (&v == &p.main_ && v.loop != p.loop) {
      v.loop = p.loop;
      backend_->SetLoop(v.source, v.loop);
    }
  }
  bool playing = true;
  float offset = 0.0f;
  if (v.source >= 0 && backend_->Query(v.source, playing, offset)) {
    v.playing = playing;
    v.time = playing ? offset : 0.0f;
    return;
  }
  // No device behind this voice: keep time as the device would.
  if (&v == &p.main_) v.loop = p.loop;
  v.time += dt * pitch;
  // A looping clip wraps and keeps the overshoot: 2.03 s into a 2 s clip becomes 0.03 s. A missing
  // or zero-length clip ends at once even when looping, which also keeps fmod from dividing by
  // zero.
  if (v.time >= length) {
    if (v.loop && length > 0.0f) {
      v.time = std::fmod(v.time, length);
    } else {
      v.playing = false;
      v.time = 0.0f;
    }
  }
}

void SetMasterVolume(World& world, float volume) {
  if (AudioSystem* a = FindAudio(world)) a->SetMasterVolume(volume);
}
float MasterVolume(World& world) {
  AudioSystem* a = FindAudio(world);
  return a ? a->MasterVolume() : 1.0f;
}

}  // namespace engine
