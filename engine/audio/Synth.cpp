/*
 * Generates float sample buffers, shapes them in place and turns the result into a clip.
 * Generators size their buffers through Count, and the filters share Alpha for their smoothing
 * factor. Samples aren't clamped along the way, so mixes and gains can leave -1..1; Normalize can
 * bring the peak back before MakeClip. The rate must be the same in each step, as buffers don't
 * carry it.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine::synth {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Zero, negative and NaN durations give 0 samples; 0.5 s at 44100 gives 22050.
size_t Count(float seconds, int rate) {
  if (!(seconds > 0.0f) || rate <= 0) return 0;
  return size_t(std::lround(double(seconds) * rate));
}

float Shape(Wave w, double phase) {  // phase 0..1
  switch (w) {
    case Wave::Sine: return float(std::sin(kTwoPi * phase));
    case Wave::Square: return phase < 0.5 ? 1.0f : -1.0f;
    case Wave::Saw: return float(2.0 * phase - 1.0);
    case Wave::Triangle: return float(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
  }
  return 0.0f;
}

// Smoothing factor of a one-pole filter, the share of the gap to the input closed per sample. A
// 1000 Hz cut-off at 44100 gives about 0.125.
float Alpha(float cutoff, int rate) {
  double rc = 1.0 / (kTwoPi * std::max(1.0f, cutoff));
  double dt = 1.0 / rate;
  return float(dt / (rc + dt));
}
}  // namespace

Samples Silence(float seconds, int rate) { return Samples(Count(seconds, rate), 0.0f); }

Samples Tone(Wave wave, float hz, float seconds, float amplitude, int rate) {
  return Sweep(wave, hz, hz, seconds, amplitude, rate);
}

Samples Sweep(Wave wave, float hzStart, float hzEnd, float seconds, float amplitude, int rate) {
  Samples s(Count(seconds, rate));
  if (s.empty()) return s;
  double f0 = std::max(1.0f, hzStart), f1 = std::max(1.0f, hzEnd);
  double phase = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / double(s.size());
    // Equal times give equal ratios: from 200 to 800 Hz, the halfway point is 400. The 1 Hz floor
    // on both ends keeps the ratio and power valid.
    double f = f0 * std::pow(f1 / f0, t);
    s[i] = amplitude * Shape(wave, phase);
    // Phase is accumulated, so a changing frequency causes no jump in the wave, and wrapped to the
    // 0..1 that Shape expects.
    phase += f / rate;
    phase -= std::floor(phase);
  }
  return s;
}

Samples LoopTone(Wave wave, float hz, float approxSeconds, float amplitude, int rate) {
  double f = std::max(1.0f, hz);
  // 440 Hz for 0.101 s is 44.44 periods, rounded to 44, which gives 0.1 s or 4410 samples at
  // 44100.
  double periods = std::max(1.0, std::round(approxSeconds * f));
  // A whole number of samples close to a whole number of periods.
  float seconds = float(periods / f);
  Samples s(Count(seconds, rate));
  for (size_t i = 0; i < s.size(); ++i) {
    // Spreads the periods over the real sample count, so the sample after the last would match the
    // first; the pitch shifts slightly to fit.
    double phase = double(i) * periods / double(s.size());
    s[i] = amplitude * Shape(wave, phase - std::floor(phase));
  }
  return s;
}

Samples Noise(float seconds, uint64_t seed, float amplitude, int rate) {
  Samples s(Count(seconds, rate));
  Random r(seed);
  for (auto& v : s) v = amplitude * r.Range(-1.0f, 1.0f);
  return s;
}

void ApplyEnvelope(Samples& s, const Envelope& e, int rate) {
  size_t n = s.size();
  // Attack, decay and release take what is left in that order. At a rate of 1000, a 0.1 s buffer
  // with the default envelope gets 5, 50 and 45 samples, not the 100 the release asks for.
  size_t a = std::min(n, Count(e.attack, rate));
  size_t d = std::min(n - a, Count(e.decay, rate));
  size_t r = std::min(n - a - d, Count(e.release, rate));
  size_t releaseStart = n - r;
  float sustain = math::Clamp01(e.sustain);
  for (size_t i = 0; i < n; ++i) {
    float g;
    if (i < a)
      g = float(i) / float(a);
    else if (i < a + d)
      g = 1.0f - (1.0f - sustain) * float(i - a) / float(d);
    else
      g = sustain;
    if (i >= releaseStart && r > 0) g *= 1.0f - float(i - releaseStart) / float(r);
    s[i] *= g;
  }
}

void Decay(Samples& s, float halfLife, int rate) {
  if (!(halfLife > 0.0f)) return;
  // Chosen so the gain is exactly one half after halfLife × rate samples.
  double k = std::log(0.5) / (double(halfLife) * rate);
  for (size_t i = 0; i < s.size(); ++i) s[i] *= float(std::exp(k * double(i)));
}

void FadeEdges(Samples& s, float seconds, int rate) {
  // Capped at half the buffer so the two fades can't overlap.
  size_t f = std::min(s.size() / 2, Count(seconds, rate));
  for (size_t i = 0; i < f; ++i) {
    float g = float(i) / float(f);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

void LowPass(Samples& s, float cutoffHz, int rate) {
  float a = Alpha(cutoffHz, rate);
  float y = 0.0f;
  for (auto& v : s) {
    y += a * (v - y);
    v = y;
  }
}

void HighPass(Samples& s, float cutoffHz, int rate) {
  float a = Alpha(cutoffHz, rate);
  float low = 0.0f;
  for (auto& v : s) {
    low += a * (v - low);
    // What the low-pass follows is subtracted, leaving the fast changes.
    v -= low;
  }
}

void LowPassSweep(Samples& s, float c0, float c1, int rate) {
  if (s.empty()) return;
  double f0 = std::max(1.0f, c0), f1 = std::max(1.0f, c1);
  float y = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / double(s.size());
    float a = Alpha(float(f0 * std::pow(f1 / f0, t)), rate);
    y += a * (s[i] - y);
    s[i] = y;
  }
}

void Tremolo(Samples& s, float hz, float depth, int rate) {
  depth = math::Clamp01(depth);
  for (size_t i = 0; i < s.size(); ++i) {
    // m runs from 0 to 1, so a depth of 0.4 moves the gain between 0.6 and 1, starting at 0.8.
    double m = 0.5 * (1.0 + std::sin(kTwoPi * hz * double(i) / rate));
    s[i] *= float(1.0 - depth * m);
  }
}

void Drive(Samples& s, float drive) {
  float d = std::max(0.01f, drive);
  // Dividing by this keeps an input of 1 at 1. With drive 2, 0.5 rises to about 0.79. The floor on
  // d prevents a division by zero.
  float norm = std::tanh(d);
  for (auto& v : s) v = std::tanh(v * d) / norm;
}

void Gain(Samples& s, float gain) {
  for (auto& v : s) v *= gain;
}

void Normalize(Samples& s, float peak) {
  float m = 0.0f;
  for (float v : s) m = std::max(m, std::fabs(v));
  // Near-silence is left alone rather than hugely amplified or divided by zero.
  if (m > 1e-6f) Gain(s, peak / m);
}

Samples Mix(const Samples& a, const Samples& b, float gainB) {
  Samples out(std::max(a.size(), b.size()), 0.0f);
  for (size_t i = 0; i < a.size(); ++i) out[i] += a[i];
  for (size_t i = 0; i < b.size(); ++i) out[i] += b[i] * gainB;
  return out;
}

void MixAt(Samples& a, const Samples& b, float atSeconds, float gainB, int rate) {
  // A negative start counts as 0.
  size_t at = Count(atSeconds, rate);
  if (a.size() < at + b.size()) a.resize(at + b.size(), 0.0f);
  for (size_t i = 0; i < b.size(); ++i) a[at + i] += b[i] * gainB;
}

Samples Concat(const Samples& a, const Samples& b) {
  Samples out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

ClipRef MakeClip(std::string name, const Samples& s, int rate) { return AudioClip::FromSamples(std::move(name), s, rate); }

}  // namespace engine::synth
