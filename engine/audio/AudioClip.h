#pragma once
// A sound clip: 16-bit PCM samples at a sample rate, mono or stereo
// (interleaved). Only mono clips are placed in 3D. Clips are shared between
// players; the sound device keeps its own copy while one is in use.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // Samples -1..1 (values outside are clipped); an empty or bad input gives a
  // clip of length 0 that plays as silence.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, const std::vector<float>& samples,
                                                int sampleRate, int channels = 1);
  static std::shared_ptr<AudioClip> FromPcm16(std::string name, std::vector<int16_t> pcm, int sampleRate,
                                              int channels = 1);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  size_t Frames() const { return channels_ > 0 ? pcm_.size() / size_t(channels_) : 0; }
  float Length() const { return sampleRate_ > 0 ? float(double(Frames()) / sampleRate_) : 0.0f; }
  const std::vector<int16_t>& Pcm() const { return pcm_; }
  uint64_t Serial() const { return serial_; }  // unique for the life of the process

 private:
  AudioClip() = default;
  std::string name_;
  std::vector<int16_t> pcm_;
  int sampleRate_ = 44100;
  int channels_ = 1;
  uint64_t serial_ = 0;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
