// OpenAL Soft behind AudioBackend. OpenAL's axes are right-handed (-z ahead);
// the game's are left-handed (+z ahead), so z is mirrored on the way in.
#include <AL/al.h>
#include <AL/alc.h>

#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// A cached device buffer, keyed by clip serial. The weak pointer leaves the clip free to die,
// which CollectGarbage looks for; an id of 0 records a clip the device refused.
struct Buffer {
  std::weak_ptr<const AudioClip> clip;
  ALuint id = 0;
};

// Owns a device and a context that must already be current, since alDistanceModel acts on the
// current context. Callers hold int handles; Source turns them into OpenAL names, and its 0 for an
// unknown handle makes a call do nothing.
class OpenAl final : public AudioBackend {
 public:
  OpenAl(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    name_ = name ? name : "default device";
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  }
  // Sources go before buffers, because OpenAL won't delete a buffer still attached to a source,
  // and the context is released and destroyed before its device is closed.
  ~OpenAl() override {
    for (auto& [i, s] : sources_) {
      alSourceStop(s);
      alDeleteSources(1, &s);
    }
    for (auto& [serial, b] : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  bool Silent() const override { return false; }
  std::string Describe() const override { return "OpenAL on " + name_; }

  int CreateSource() override {
    ALuint s = 0;
    // Clears any older error, so the check below reports on alGenSources alone.
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) {
      if (!warnedOut_) LogWarning("audio", "the sound device has no more sources; further sounds play silent");
      warnedOut_ = true;
      return -1;
    }
    // Handles count up from 1 and aren't reused, so a stale one finds nothing even when OpenAL
    // gives out the same name again.
    int handle = ++lastHandle_;
    sources_[handle] = s;
    return handle;
  }

  void DestroySource(int source) override {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    // Without this, a later resume would query a deleted name.
    std::erase(held_, it->second);
    alSourceStop(it->second);
    alSourcei(it->second, AL_BUFFER, 0);
    alDeleteSources(1, &it->second);
    sources_.erase(it);
  }

  void Start(int source, const ClipRef& clip, bool loop, float offset) override {
    ALuint s = Source(source);
    if (!s || !clip) return;
    ALuint b = BufferFor(clip);
    // OpenAL refuses a new buffer on a playing or paused source, so it is stopped first. With b at
    // 0 the source is left empty and silent.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, ALint(b));
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    if (b) {
      alSourcef(s, AL_SEC_OFFSET, offset);
      alSourcePlay(s);
    }
  }

  void Stop(int source) override {
    if (ALuint s = Source(source)) alSourceStop(s);
  }
  void SetLoop(int source, bool loop) override {
    if (ALuint s = Source(source)) alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }

  void Apply(int source, const SourceParams& p) override {
    ALuint s = Source(source);
    if (!s) return;
    alSourcef(s, AL_GAIN, p.gain);
    alSourcef(s, AL_PITCH, p.pitch);
    if (p.spatial) {
      alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
      alSource3f(s, AL_POSITION, p.position.x, p.position.y, -p.position.z);
      alSourcef(s, AL_REFERENCE_DISTANCE, p.minDistance);
      alSourcef(s, AL_MAX_DISTANCE, p.maxDistance);
      // At rolloff 1 the clamped inverse model comes to minDistance / distance: with limits of 1
      // and 500 metres, a source 4 metres away plays at 0.25, and beyond 500 it stays at 0.002.
      alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
      // Pinned to the listener with no rolloff, so neither distance nor turning changes it. This
      // also undoes what an earlier spatial call set.
      alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(s, AL_POSITION, 0, 0, 0);
      alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    }
    // Doppler is worked out by the audio system per source, so OpenAL's is off.
    alSource3f(s, AL_VELOCITY, 0, 0, 0);
  }

  bool Query(int source, bool& playing, float& offset) override {
    ALuint s = Source(source);
    if (!s) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    playing = state == AL_PLAYING;
    alGetSourcef(s, AL_SEC_OFFSET, &offset);
    return true;
  }

  void SetPaused(bool paused) override {
    // A repeated pause must stop here: it would clear the held list, find nothing playing and
    // leave nothing to resume.
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
      held_.clear();
      for (auto& [handle, s] : sources_) {
        ALint state = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) held_.push_back(s);
      }
      if (!held_.empty()) alSourcePausev(ALsizei(held_.size()), held_.data());
    } else {
      for (ALuint s : held_) {
        ALint state = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        // Only a source still paused is resumed; playing one that was stopped or restarted
        // meanwhile would start it from the beginning.
        if (state == AL_PAUSED) alSourcePlay(s);
      }
      held_.clear();
    }
  }

  void SetListener(Vector3 pos, const Quaternion& rot, float gain) override {
    Vector3 f = rot.Forward();
    Vector3 u = rot.Up();
    // OpenAL wants forward, then up, in one array. Looking along the game's (0, 0, 1) becomes (0,
    // 0, -1).
    ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListener3f(AL_POSITION, pos.x, pos.y, -pos.z);
    alListenerfv(AL_ORIENTATION, orientation);
    alListener3f(AL_VELOCITY, 0, 0, 0);
    alListenerf(AL_GAIN, gain);
  }

  void CollectGarbage() override {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      if (it->second.clip.expired()) {
        // No source holds the clip any more (sources keep their clip alive).
        alDeleteBuffers(1, &it->second.id);
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  ALuint Source(int handle) const {
    auto it = sources_.find(handle);
    return it != sources_.end() ? it->second : 0;
  }
  // Uploads a clip on first use and returns the cached id afterwards. An empty clip, or a failure
  // to create the buffer, gives 0 uncached.
  ALuint BufferFor(const ClipRef& clip) {
    if (clip->Frames() == 0) return 0;
    auto it = buffers_.find(clip->Serial());
    if (it != buffers_.end()) return it->second.id;
    ALuint b = 0;
    alGetError();
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return 0;
    ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(b, format, clip->Pcm().data(), ALsizei(clip->Pcm().size() * sizeof(int16_t)),
                 clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
      LogWarning("audio", "the sound device refused clip \"" + clip->Name() + "\"; it plays silent");
      alDeleteBuffers(1, &b);
      b = 0;
    }
    // A refused clip is cached with id 0 too, so while the entry lasts it is neither uploaded nor
    // warned about again.
    buffers_[clip->Serial()] = {clip, b};
    return b;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::string name_;
  std::unordered_map<int, ALuint> sources_;
  std::unordered_map<uint64_t, Buffer> buffers_;
  int lastHandle_ = 0;
  bool warnedOut_ = false;
  bool paused_ = false;
  std::vector<ALuint> held_;  // sources paused by SetPaused
};

}  // namespace

// Returns null when any step fails, after releasing what was opened so far; on success the OpenAl
// object takes over both.
std::unique_ptr<AudioBackend> OpenAlBackend() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAl>(device, context);
}

std::unique_ptr<AudioBackend> OpenSoundDevice() {
  if (auto al = OpenAlBackend()) {
    LogInfo("audio", "sound: " + al->Describe());
    return al;
  }
  LogWarning("audio", "no sound device could be opened (OpenAL found none); the game runs silent");
  return SilentBackend("no sound device");
}

}  // namespace engine
