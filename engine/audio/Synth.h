#pragma once
// Sound made in code: tones, sweeps, noise, envelopes and simple filters that
// build the game's clips (engine hum, screech, whoosh, clicks, chimes) so it
// ships no recorded sound files. Buffers are mono float samples, -1..1.
// Everything is deterministic: noise takes a seed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::synth {

constexpr int kSampleRate = 44100;
using Samples = std::vector<float>;

enum class Wave { Sine, Square, Saw, Triangle };

Samples Silence(float seconds, int rate = kSampleRate);
Samples Tone(Wave wave, float hz, float seconds, float amplitude = 1.0f, int rate = kSampleRate);
// Frequency glides exponentially from hzStart to hzEnd.
Samples Sweep(Wave wave, float hzStart, float hzEnd, float seconds, float amplitude = 1.0f, int rate = kSampleRate);
// A tone whose length is rounded to whole periods, so it loops without a click.
Samples LoopTone(Wave wave, float hz, float approxSeconds, float amplitude = 1.0f, int rate = kSampleRate);
// White noise.
Samples Noise(float seconds, uint64_t seed, float amplitude = 1.0f, int rate = kSampleRate);

// Attack, decay, sustain level and release; the release ends the buffer.
struct Envelope {
  float attack = 0.005f;  // s
  float decay = 0.05f;    // s
  float sustain = 0.7f;   // 0..1 of the peak
  float release = 0.1f;   // s
};
void ApplyEnvelope(Samples& s, const Envelope& env, int rate = kSampleRate);
// Exponential decay with the given half-life in seconds (bells, clicks).
void Decay(Samples& s, float halfLife, int rate = kSampleRate);
// Short linear fades at both ends, against clicks.
void FadeEdges(Samples& s, float seconds, int rate = kSampleRate);

// One-pole filters; the sweep moves the cut-off exponentially over the buffer.
void LowPass(Samples& s, float cutoffHz, int rate = kSampleRate);
void HighPass(Samples& s, float cutoffHz, int rate = kSampleRate);
void LowPassSweep(Samples& s, float cutoffStartHz, float cutoffEndHz, int rate = kSampleRate);
// Vibrato-free amplitude wobble (0..1 depth) at hz.
void Tremolo(Samples& s, float hz, float depth, int rate = kSampleRate);
// Soft clipping; drive above 1 roughens the sound.
void Drive(Samples& s, float drive);

void Gain(Samples& s, float gain);
// Scales so the loudest sample is `peak` (silence stays silent).
void Normalize(Samples& s, float peak = 0.9f);
// a + b × gainB, as long as the longer of the two.
Samples Mix(const Samples& a, const Samples& b, float gainB = 1.0f);
// b starting `atSeconds` into a (a grows when needed).
void MixAt(Samples& a, const Samples& b, float atSeconds, float gainB = 1.0f, int rate = kSampleRate);
Samples Concat(const Samples& a, const Samples& b);

ClipRef MakeClip(std::string name, const Samples& s, int rate = kSampleRate);

}  // namespace engine::synth
