/*
 * Judges generated sound by measuring the samples: frequency by zero crossings, filters by average
 * loudness, loops by the step across the seam, and finished clips by their exact 16-bit values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Synth.h"

namespace engine::synth {
namespace {

// Each cycle rises through zero once, so over one second the count equals the frequency. A cycle
// starting at the first sample has no sample before it and goes uncounted, which is one reason
// callers allow a small tolerance.
int RisingZeroCrossings(const Samples& s) {
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
  return n;
}

TEST(Synth, TonesHaveTheirLengthAndFrequency) {
  struct Case {
    Wave wave;
    float hz;
  } cases[] = {{Wave::Sine, 440}, {Wave::Square, 100}, {Wave::Saw, 220}, {Wave::Triangle, 330}};
  for (auto c : cases) {
    Samples s = Tone(c.wave, c.hz, 1.0f, 0.5f);
    EXPECT_EQ(s.size(), size_t(kSampleRate));
    EXPECT_NEAR(RisingZeroCrossings(s), c.hz, 2) << int(c.wave);
    float peak = 0;
    for (float v : s) peak = std::fmax(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f, 0.01f);
  }
}

TEST(Synth, NoiseIsTheSameForTheSameSeed) {
  EXPECT_EQ(Noise(0.1f, 7), Noise(0.1f, 7));
  EXPECT_NE(Noise(0.1f, 7), Noise(0.1f, 8));
}

TEST(Synth, EnvelopeStartsAndEndsSilent) {
  // A square wave has the same magnitude throughout, so the envelope's level can be read straight
  // from a single sample.
  Samples s = Tone(Wave::Square, 200, 0.5f);
  ApplyEnvelope(s, {0.01f, 0.05f, 0.5f, 0.1f});
  EXPECT_NEAR(s.front(), 0.0f, 1e-6f);
  EXPECT_NEAR(s.back(), 0.0f, 0.001f);
  // Sustain level in the middle.
  EXPECT_NEAR(std::fabs(s[s.size() / 2]), 0.5f, 0.01f);
}

TEST(Synth, LowPassTamesHighFrequenciesAndHighPassRemovesTheLow) {
  auto rms = [](const Samples& s) {
    double a = 0;
    for (float v : s) a += v * v;
    return std::sqrt(a / s.size());
  };
  Samples high = Tone(Wave::Sine, 8000, 0.2f);
  Samples low = Tone(Wave::Sine, 50, 0.2f);
  Samples h = high, l = low;
  LowPass(h, 300);
  HighPass(l, 3000);
  EXPECT_LT(rms(h), 0.1 * rms(high));
  EXPECT_LT(rms(l), 0.1 * rms(low));
}

TEST(Synth, LoopToneJoinsWithoutAJump) {
  // 97 Hz for 0.5 s makes 48.5 cycles, so cutting at exactly the requested length would not end on
  // a whole cycle.
  Samples s = LoopTone(Wave::Sine, 97, 0.5f);
  // The sample after the last one would be the first: the step matches the slope.
  float step = std::fabs(s.front() - s.back());
  EXPECT_LT(step, 0.02f);
}

TEST(Synth, ClipsAreClippedAndSized) {
  // Values beyond 1 are cut to 32767 on both sides, so -32768 does not appear, and NaN becomes
  // silence.
  ClipRef c = MakeClip("loud", {2.0f, -2.0f, 0.0f, std::nanf("")});
  EXPECT_EQ(c->Frames(), 4u);
  EXPECT_EQ(c->Pcm()[0], 32767);
  EXPECT_EQ(c->Pcm()[1], -32767);
  EXPECT_EQ(c->Pcm()[3], 0);
  EXPECT_NEAR(c->Length(), 4.0f / kSampleRate, 1e-9f);
  Samples m = Mix(Tone(Wave::Sine, 100, 0.1f), Tone(Wave::Sine, 100, 0.2f), 0.5f);
  // The mix is as long as its longer input; adding 0.5 rounds the sample count to the nearest
  // whole number.
  EXPECT_EQ(m.size(), size_t(0.2f * kSampleRate + 0.5f));
}

}  // namespace
}  // namespace engine::synth
