#include "content/kart_feedback/KartAudioClips.h"

#include <cmath>
#include <cstddef>
#include <functional>

#include "engine/audio/Synth.h"
#include "engine/core/Random.h"

namespace content {

namespace {

namespace synth = engine::synth;
using synth::Samples;
using synth::Wave;

constexpr int kRate = synth::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

// Runs a filter over a loop as if it had been playing forever: the buffer is
// filtered twice over and the second pass kept, so the end flows into the start.
void LoopFilter(Samples& s, const std::function<void(Samples&)>& filter) {
  Samples twice = synth::Concat(s, s);
  filter(twice);
  s.assign(twice.begin() + std::ptrdiff_t(s.size()), twice.end());
}

// Adds a decaying sine (a struck resonance) starting at sample `at`; with
// `wrap` it continues from the buffer's start, for loops.
void AddRing(Samples& s, size_t at, float hz, float halfLife, float amplitude, bool wrap) {
  if (s.empty()) return;
  size_t length = size_t(halfLife * 10.0f * kRate);
  double k = std::log(0.5) / (double(halfLife) * kRate);
  for (size_t i = 0; i < length; ++i) {
    size_t j = at + i;
    if (j >= s.size()) {
      if (!wrap) break;
      j %= s.size();
    }
    s[j] += amplitude * float(std::exp(k * double(i)) * std::sin(kTwoPi * hz * double(i) / kRate));
  }
}

// Adds a burst of filtered noise with an exponential tail at sample `at`.
void AddNoiseBurst(Samples& s, size_t at, float seconds, float halfLife, float lowPassHz, float amplitude,
                   uint64_t seed, bool wrap) {
  Samples n = synth::Noise(seconds, seed, amplitude);
  synth::LowPass(n, lowPassHz);
  synth::Decay(n, halfLife);
  synth::FadeEdges(n, 0.0005f);
  for (size_t i = 0; i < n.size(); ++i) {
    size_t j = at + i;
    if (j >= s.size()) {
      if (!wrap) break;
      j %= s.size();
    }
    s[j] += n[i];
  }
}

Samples Filtered(Samples s, float highPassHz, float lowPassHz, bool loop) {
  auto f = [&](Samples& b) {
    if (highPassHz > 0) synth::HighPass(b, highPassHz);
    if (lowPassHz > 0) {
      synth::LowPass(b, lowPassHz);
      synth::LowPass(b, lowPassHz);  // twice: a softer, second-order slope
    }
  };
  if (loop)
    LoopFilter(s, f);
  else
    f(s);
  return s;
}

// ---------------------------------------------------------------- loops

// A small single-cylinder engine: one firing pulse every 400 samples
// (110.25 Hz at pitch 1, 55 Hz at the idle pitch 0.5), each pulse a few
// struck resonances and a puff of exhaust noise, every other one a little
// weaker for the lope of a real engine. 110 whole cycles make the loop.
Samples EngineLoop() {
  constexpr size_t kPeriod = 400;
  constexpr size_t kCycles = 110;
  Samples s(kPeriod * kCycles, 0.0f);
  engine::Random jitter(11);
  for (size_t c = 0; c < kCycles; ++c) {
    float amp = (c % 2 == 0 ? 1.0f : 0.8f) * jitter.Range(0.93f, 1.07f);
    size_t at = c * kPeriod;
    AddRing(s, at, 180.0f, 0.0030f, 0.9f * amp, true);
    AddRing(s, at, 470.0f, 0.0018f, 0.45f * amp, true);
    AddRing(s, at, 1130.0f, 0.0009f, 0.25f * amp, true);
    AddNoiseBurst(s, at, 0.006f, 0.0012f, 2500.0f, 0.25f * amp, 100 + c, true);
  }
  // Body: the firing rate and its half, both whole cycles over the loop.
  s = synth::Mix(s, synth::Tone(Wave::Sine, float(kRate) / kPeriod, float(s.size()) / kRate, 0.22f));
  s = synth::Mix(s, synth::Tone(Wave::Sine, float(kRate) / (2 * kPeriod), float(s.size()) / kRate, 0.12f));
  s.resize(kPeriod * kCycles);
  s = Filtered(std::move(s), 30.0f, 4000.0f, true);
  synth::Drive(s, 1.3f);
  s = Filtered(std::move(s), 25.0f, 0.0f, true);  // the drive's lopsided pulses leave an offset
  synth::Normalize(s, 0.65f);
  return s;
}

// Boost: a low roar of filtered noise under a brighter whoosh, fluttering
// six times a second (twelve whole flutters over the 2 s loop).
Samples BoostLoop() {
  Samples roar = Filtered(synth::Noise(2.0f, 21), 50.0f, 420.0f, true);
  Samples whoosh = Filtered(synth::Noise(2.0f, 22), 700.0f, 2600.0f, true);
  synth::Normalize(roar, 1.0f);
  synth::Normalize(whoosh, 1.0f);
  Samples s = synth::Mix(roar, whoosh, 0.45f);
  synth::Tremolo(s, 6.0f, 0.25f);
  synth::Drive(s, 1.3f);
  synth::Normalize(s, 0.75f);
  return s;
}

// Tyre squeal: an 820 Hz tone wavering a few per cent in pitch and loudness,
// with a hiss of rubber noise. All rates are whole hertz over the 1 s loop.
Samples ScreechLoop() {
  const size_t n = size_t(kRate);
  Samples s(n, 0.0f);
  double phase = 0.0;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double f = 820.0 * (1.0 + 0.025 * std::sin(kTwoPi * 5.0 * t) + 0.012 * std::sin(kTwoPi * 13.0 * t));
    double amp = (0.75 + 0.25 * std::sin(kTwoPi * 9.0 * t)) * (0.9 + 0.1 * std::sin(kTwoPi * 23.0 * t));
    s[i] = float(amp * (std::sin(kTwoPi * phase) + 0.3 * std::sin(2.0 * kTwoPi * phase) +
                        0.1 * std::sin(3.0 * kTwoPi * phase)));
    phase += f / kRate;
    phase -= std::floor(phase);
  }
  Samples hiss = Filtered(synth::Noise(1.0f, 31), 1200.0f, 4000.0f, true);
  synth::Normalize(hiss, 0.35f);
  s = synth::Mix(s, hiss);
  s = Filtered(std::move(s), 0.0f, 4500.0f, true);
  synth::Normalize(s, 0.6f);
  return s;
}

// Grass: a soft, rustling scrub of mid noise.
Samples ScrubLoop() {
  Samples s = Filtered(synth::Noise(1.5f, 41), 150.0f, 900.0f, true);
  synth::Tremolo(s, 10.0f, 0.45f);  // 15 whole cycles over 1.5 s
  synth::Normalize(s, 0.55f);
  return s;
}

// Dirt and sand: a bed of noise with loose grains crunching under the tyres.
// Sand has more, softer grains and a smoother bed.
Samples GrainLoop(uint64_t seed, int grains, float grainLowPassHz, float bedLowPassHz, float grainGain) {
  Samples s = Filtered(synth::Noise(1.5f, seed), 80.0f, bedLowPassHz, true);
  synth::Normalize(s, 0.5f);
  engine::Random r(seed + 1);
  for (int g = 0; g < grains; ++g) {
    size_t at = size_t(r.Range(0.0f, 1.0f) * float(s.size() - 1));
    AddNoiseBurst(s, at, 0.012f, r.Range(0.0015f, 0.004f), grainLowPassHz, grainGain * r.Range(0.4f, 1.0f),
                  seed * 1000 + uint64_t(g), true);
  }
  s = Filtered(std::move(s), 60.0f, 0.0f, true);
  synth::Normalize(s, 0.55f);
  return s;
}

// ---------------------------------------------------------------- one-shots

void Finish(Samples& s, float peak) {
  synth::FadeEdges(s, 0.003f);
  synth::Normalize(s, peak);
}

// A springy hop: a rising tone over a puff of air.
Samples Jump() {
  Samples tone = synth::Sweep(Wave::Triangle, 240.0f, 620.0f, 0.2f, 0.6f);
  synth::ApplyEnvelope(tone, {0.004f, 0.06f, 0.5f, 0.11f});
  synth::LowPass(tone, 2500.0f);
  Samples puff = synth::Noise(0.2f, 51, 0.4f);
  synth::LowPassSweep(puff, 2500.0f, 500.0f);
  synth::Decay(puff, 0.03f);
  Samples s = synth::Mix(tone, puff);
  AddRing(s, 0, 150.0f, 0.02f, 0.35f, false);
  Finish(s, 0.6f);
  return s;
}

// Landing: a deep thud and a clunk of the suspension.
Samples Land() {
  Samples thud = synth::Sweep(Wave::Sine, 180.0f, 55.0f, 0.32f, 0.9f);
  synth::Decay(thud, 0.06f);
  synth::FadeEdges(thud, 0.002f);
  Samples s = thud;
  // Mid-range thump and clunk, so small speakers hear the landing too.
  AddNoiseBurst(s, 0, 0.15f, 0.025f, 900.0f, 1.1f, 61, false);
  AddRing(s, size_t(0.025f * kRate), 330.0f, 0.018f, 0.45f, false);
  AddRing(s, size_t(0.03f * kRate), 760.0f, 0.01f, 0.18f, false);
  Finish(s, 0.7f);
  return s;
}

// An impact: a crunch of noise, a low thud and a short metallic ring; the
// variants differ in colour so repeated hits do not sound copied.
Samples Impact(uint64_t seed, float crunchHz, float thudHz, float ringScale) {
  Samples s = synth::Silence(0.5f);
  AddNoiseBurst(s, 0, 0.2f, 0.022f, crunchHz, 1.6f, seed, false);
  AddNoiseBurst(s, size_t(0.012f * kRate), 0.15f, 0.018f, crunchHz * 0.6f, 0.8f, seed + 1, false);
  Samples thud = synth::Sweep(Wave::Sine, thudHz, thudHz * 0.45f, 0.25f, 0.7f);
  synth::Decay(thud, 0.045f);
  synth::FadeEdges(thud, 0.002f);
  synth::MixAt(s, thud, 0.0f);
  const float partials[] = {523.0f, 1187.0f, 1871.0f};
  const float gains[] = {0.14f, 0.09f, 0.05f};
  for (int i = 0; i < 3; ++i) AddRing(s, 0, partials[i] * ringScale, 0.07f - 0.015f * float(i), gains[i], false);
  synth::LowPass(s, 6000.0f);
  Finish(s, 0.85f);
  return s;
}

// Boost start: an ignition pop, then a rising roar that opens up.
Samples BoostStart() {
  Samples whoosh = synth::Noise(0.8f, 71);
  synth::LowPassSweep(whoosh, 250.0f, 3200.0f);
  synth::LowPass(whoosh, 4000.0f);
  synth::Normalize(whoosh, 1.0f);
  synth::ApplyEnvelope(whoosh, {0.05f, 0.3f, 0.6f, 0.4f});
  Samples rise = synth::Sweep(Wave::Saw, 110.0f, 330.0f, 0.7f, 0.35f);
  synth::LowPass(rise, 900.0f);
  synth::LowPass(rise, 900.0f);
  synth::ApplyEnvelope(rise, {0.08f, 0.2f, 0.7f, 0.35f});
  Samples s = synth::Mix(whoosh, rise);
  AddRing(s, 0, 90.0f, 0.03f, 0.8f, false);
  AddNoiseBurst(s, 0, 0.03f, 0.006f, 1500.0f, 0.6f, 72, false);
  Finish(s, 0.75f);
  return s;
}

// Boost failure: a falling, sputtering tone and a fizz.
Samples BoostFail() {
  Samples tone = synth::Sweep(Wave::Square, 330.0f, 110.0f, 0.42f, 0.5f);
  synth::LowPass(tone, 900.0f);
  synth::LowPass(tone, 900.0f);
  synth::Tremolo(tone, 18.0f, 0.85f);
  synth::ApplyEnvelope(tone, {0.005f, 0.1f, 0.7f, 0.2f});
  Samples fizz = synth::Noise(0.35f, 81, 0.25f);
  synth::HighPass(fizz, 1800.0f);
  synth::LowPass(fizz, 4500.0f);
  synth::Decay(fizz, 0.1f);
  Samples s = synth::Mix(tone, fizz);
  Finish(s, 0.6f);
  return s;
}

// Item use: a quick rising swish as the item leaves.
Samples ItemUse() {
  Samples tone = synth::Sweep(Wave::Triangle, 500.0f, 1400.0f, 0.18f, 0.5f);
  synth::ApplyEnvelope(tone, {0.003f, 0.05f, 0.5f, 0.1f});
  synth::LowPass(tone, 3000.0f);
  Samples air = synth::Noise(0.3f, 91, 0.5f);
  synth::LowPassSweep(air, 800.0f, 3500.0f);
  synth::ApplyEnvelope(air, {0.02f, 0.08f, 0.4f, 0.18f});
  Samples s = synth::Mix(tone, air);
  Finish(s, 0.6f);
  return s;
}

// Item hit: a bonk, then a wobbling, falling tone as the kart spins away.
Samples ItemHit() {
  Samples s = Impact(95, 1800.0f, 120.0f, 0.8f);
  Samples wobble = synth::Sweep(Wave::Triangle, 700.0f, 180.0f, 0.65f, 0.45f);
  synth::Tremolo(wobble, 12.0f, 0.6f);
  synth::LowPass(wobble, 2200.0f);
  synth::ApplyEnvelope(wobble, {0.01f, 0.1f, 0.8f, 0.3f});
  synth::MixAt(s, wobble, 0.04f);
  Finish(s, 0.75f);
  return s;
}

KartAudioClips Build() {
  KartAudioClips c;
  c.engine = synth::MakeClip("kart engine", EngineLoop());
  c.boost = synth::MakeClip("kart boost", BoostLoop());
  c.screech = synth::MakeClip("tyre screech", ScreechLoop());
  c.scrub = synth::MakeClip("tyre scrub", ScrubLoop());
  c.gravel = synth::MakeClip("tyre gravel", GrainLoop(101, 260, 3500.0f, 1400.0f, 0.45f));
  c.sand = synth::MakeClip("tyre sand", GrainLoop(201, 600, 2200.0f, 2500.0f, 0.25f));
  c.jump = synth::MakeClip("kart jump", Jump());
  c.land = synth::MakeClip("kart land", Land());
  c.impacts = {synth::MakeClip("kart impact 1", Impact(301, 2400.0f, 110.0f, 1.0f)),
               synth::MakeClip("kart impact 2", Impact(311, 1700.0f, 90.0f, 0.85f)),
               synth::MakeClip("kart impact 3", Impact(321, 3000.0f, 130.0f, 1.15f))};
  c.boostStart = synth::MakeClip("kart boost start", BoostStart());
  c.boostFail = synth::MakeClip("kart boost fail", BoostFail());
  c.itemUse = synth::MakeClip("kart item use", ItemUse());
  c.itemHit = synth::MakeClip("kart item hit", ItemHit());
  c.surfaceTireSnds = {{"road", c.screech}, {"kerb", c.screech}, {"verge", c.scrub},
                       {"grass", c.scrub},  {"dirt", c.gravel},  {"sand", c.sand}};
  return c;
}

}  // namespace

const KartAudioClips& GetKartAudioClips() {
  static const KartAudioClips clips = Build();
  return clips;
}

}  // namespace content
