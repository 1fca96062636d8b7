/*
 * Turns raw samples into shared clips: float input is converted to 16-bit and handed on to the PCM
 * path, which settles the format and stamps a new serial.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

namespace engine {

namespace {
uint64_t NextSerial() {
  static uint64_t serial = 0;
  return ++serial;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, std::vector<int16_t> pcm, int sampleRate,
                                                int channels) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = channels == 2 ? 2 : 1;
  clip->sampleRate_ = sampleRate > 0 ? sampleRate : 44100;
  // Drops a trailing partial frame so the channels stay paired: 5 stereo samples become 4, or 2
  // frames.
  pcm.resize(pcm.size() - pcm.size() % size_t(clip->channels_));
  clip->pcm_ = std::move(pcm);
  clip->serial_ = NextSerial();
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, const std::vector<float>& samples,
                                                  int sampleRate, int channels) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    float s = std::isfinite(samples[i]) ? samples[i] : 0.0f;
    s = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
    // Full scale maps to -32767..32767, so 0.5 becomes 16384 and -32768 is not produced.
    pcm[i] = int16_t(std::lround(s * 32767.0f));
  }
  return FromPcm16(std::move(name), std::move(pcm), sampleRate, channels);
}

}  // namespace engine
