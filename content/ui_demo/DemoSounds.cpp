/*
 * Synthesises the demo's six clips from tones, noise and sweeps, with no sound files. Each builder
 * shapes a sample buffer and normalises it last, so the earlier steps cannot change the final
 * peak.
 */
#include "content/ui_demo/DemoSounds.h"

#include "engine/audio/Synth.h"

namespace content::ui_demo {

using namespace engine::synth;

namespace {
Samples Click() {
  Samples s = Tone(Wave::Square, 1800, 0.03f, 0.5f);
  s = Mix(s, Noise(0.012f, 5), 0.4f);
  Decay(s, 0.006f);
  HighPass(s, 600);
  FadeEdges(s, 0.001f);
  Normalize(s, 0.7f);
  return s;
}

Samples Chime() {
  Samples s = Silence(0.9f);
  // The second note starts at 0.12 s and lasts 0.75 s, so it ends at 0.87 s, inside the 0.9 s
  // buffer.
  for (auto [at, hz] : {std::pair{0.0f, 880.0f}, std::pair{0.12f, 1318.5f}}) {
    Samples note = Mix(Tone(Wave::Sine, hz, 0.75f, 0.6f), Tone(Wave::Sine, hz * 2.0f, 0.75f, 0.2f));
    Decay(note, 0.18f);
    FadeEdges(note, 0.002f);
    MixAt(s, note, at);
  }
  Normalize(s, 0.7f);
  return s;
}

Samples Whoosh() {
  Samples s = Noise(0.7f, 9);
  LowPassSweep(s, 250, 3500);
  ApplyEnvelope(s, {0.25f, 0.1f, 0.8f, 0.3f});
  Normalize(s, 0.6f);
  return s;
}

Samples Star() {
  Samples s = Sweep(Wave::Triangle, 1200, 2600, 0.35f, 0.6f);
  Decay(s, 0.1f);
  FadeEdges(s, 0.002f);
  Normalize(s, 0.5f);
  return s;
}

Samples Buzz() {
  Samples s = Tone(Wave::Square, 110, 0.25f, 0.4f);
  LowPass(s, 1200);
  ApplyEnvelope(s, {0.005f, 0.05f, 0.7f, 0.08f});
  Normalize(s, 0.5f);
  return s;
}

Samples EngineHum() {
  // Whole periods of 55 and 110 Hz in one second, so the loop has no seam.
  Samples s = Mix(LoopTone(Wave::Saw, 55, 1.0f, 0.6f), LoopTone(Wave::Square, 110, 1.0f, 0.25f));
  // No edge fade here, unlike the click: it would be heard as a dip at every repeat.
  Drive(s, 1.6f);
  Tremolo(s, 8, 0.15f);
  Normalize(s, 0.5f);
  return s;
}
}  // namespace

DemoSounds MakeDemoSounds() {
  // The order must match the fields of DemoSounds; they share one type, so a swap would still
  // compile.
  return {MakeClip("click", Click()),   MakeClip("chime", Chime()), MakeClip("whoosh", Whoosh()),
          MakeClip("star", Star()),     MakeClip("buzz", Buzz()),   MakeClip("engine hum", EngineHum())};
}

}  // namespace content::ui_demo
