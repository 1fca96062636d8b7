#pragma once
// Sound test helpers: an audio system whose device records what was started,
// and a kart world with it.
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "tests/kart/KartTestWorld.h"

namespace kart_audio_test {

// A device that keeps no sound but remembers every start and the gain it had.
class RecordingBackend : public engine::AudioBackend {
 public:
  struct Started {
    int source;
    engine::ClipRef clip;
    bool loop;
    float offset;
    float gain;
  };
  std::vector<Started>* starts;  // owned by the test, outlives the backend's use
  explicit RecordingBackend(std::vector<Started>* out) : starts(out) {}

  bool Silent() const override { return true; }
  std::string Describe() const override { return "recording"; }
  int CreateSource() override { return next_++; }
  void DestroySource(int) override {}
  void Start(int source, const engine::ClipRef& clip, bool loop, float offset) override {
    starts->push_back({source, clip, loop, offset, gains_[source]});
  }
  void Stop(int) override {}
  void SetLoop(int, bool) override {}
  void Apply(int source, const engine::SourceParams& p) override { gains_[source] = p.gain; }
  bool Query(int, bool&, float&) override { return false; }  // time kept by the audio system
  void SetListener(engine::Vector3, const engine::Quaternion&, float) override {}

 private:
  int next_ = 1;
  std::map<int, float> gains_;
};

// A kart test world with a recording audio system.
struct AudioKartWorld {
  std::vector<RecordingBackend::Started> starts;
  engine::AudioSystem audio{std::make_unique<RecordingBackend>(&starts)};  // outlives the world
  kart_test::KartTestWorld k;

  AudioKartWorld() { k.world.AddSystem(&audio); }
  ~AudioKartWorld() { k.world.RemoveSystem(&audio); }

  // Starts of this clip, in order.
  std::vector<RecordingBackend::Started> StartsOf(const engine::ClipRef& clip) const {
    std::vector<RecordingBackend::Started> out;
    for (auto& s : starts)
      if (s.clip == clip) out.push_back(s);
    return out;
  }
};

inline engine::ClipRef TestLoop(const char* name, float hz = 100) {
  return engine::synth::MakeClip(name, engine::synth::LoopTone(engine::synth::Wave::Sine, hz, 0.5f, 0.5f));
}

}  // namespace kart_audio_test
