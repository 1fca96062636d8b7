/*
 * Synthesizes the interface and result sounds from tones, noise and envelopes, and hands them to
 * an AudioManager on a given object. Each sound is built as raw samples, shaped, and brought to
 * its level last; GameAudioClipSet turns them into clips on its first call and keeps them for
 * later ones. AddGameAudio asks for that set only when sounds are wanted.
 */
#include "content/game_audio/GameAudio.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/audio/Synth.h"

namespace content {

using namespace engine::synth;

namespace {
// A plucked note: sine with a soft octave, fast attack, exponential decay.
Samples Note(float hz, float seconds, float halfLife, float amplitude = 0.6f) {
  Samples s = Mix(Tone(Wave::Sine, hz, seconds, amplitude), Tone(Wave::Triangle, hz * 2.0f, seconds, amplitude * 0.25f));
  // The decay shapes the whole note; the 2 ms edge fade then keeps its start and end from
  // clicking.
  Decay(s, halfLife);
  FadeEdges(s, 0.002f);
  return s;
}

Samples Click() {
  Samples s = Tone(Wave::Square, 1600, 0.035f, 0.5f);
  s = Mix(s, Noise(0.01f, 11), 0.35f);
  Decay(s, 0.007f);
  HighPass(s, 500);
  FadeEdges(s, 0.001f);
  // Last, because mixing, decay and filtering have all changed the level by now.
  Normalize(s, 0.6f);
  return s;
}

Samples LevelComplete() {
  // C E G C', the last held longer.
  Samples s = Silence(1.4f);
  const float hz[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  // Notes start at 0, 0.13, 0.26 and 0.39 s, so each 0.35 s note still rings when the next begins.
  for (int i = 0; i < 4; ++i) MixAt(s, Note(hz[i], i == 3 ? 1.1f : 0.35f, i == 3 ? 0.35f : 0.12f), 0.13f * float(i));
  FadeEdges(s, 0.01f);
  Normalize(s, 0.75f);
  return s;
}

Samples LevelFailed() {
  Samples s = Silence(1.0f);
  // The second buzz starts at 0.28 s, over the tail of the first, and ends at 0.88 s, inside the 1
  // s buffer.
  for (auto [at, hz] : {std::pair{0.0f, 220.0f}, std::pair{0.28f, 164.8f}}) {
    Samples n = Tone(Wave::Saw, hz, 0.6f, 0.5f);
    LowPass(n, 900);
    ApplyEnvelope(n, {0.01f, 0.1f, 0.6f, 0.3f});
    MixAt(s, n, at);
  }
  FadeEdges(s, 0.01f);
  Normalize(s, 0.6f);
  return s;
}

Samples ItemPickup() {
  Samples s = Silence(0.3f);
  MixAt(s, Note(880.0f, 0.12f, 0.04f), 0.0f);
  MixAt(s, Note(1318.5f, 0.18f, 0.06f), 0.07f);
  Normalize(s, 0.6f);
  return s;
}

Samples Star() {
  Samples s = Sweep(Wave::Triangle, 1400, 2800, 0.4f, 0.5f);
  s = Mix(s, Note(2093.0f, 0.4f, 0.1f, 0.4f));
  Decay(s, 0.12f);
  FadeEdges(s, 0.002f);
  Normalize(s, 0.5f);
  return s;
}
}  // namespace

const GameAudioClips& GameAudioClipSet() {
  static const GameAudioClips clips{MakeClip("ui-click", Click()), MakeClip("level-complete", LevelComplete()),
                                    MakeClip("level-failed", LevelFailed()), MakeClip("item-pickup", ItemPickup()),
                                    MakeClip("star", Star())};
  return clips;
}

AudioManager& AddGameAudio(engine::SceneObject& obj, engine::SceneObject* on, engine::SceneObject* off,
                           bool sounds) {
  auto& player = obj.AddComponent<engine::SoundPlayer>();
  player.spatial = false;
  player.dopplerLevel = 0.0f;
  auto& am = obj.AddComponent<AudioManager>();
  if (sounds) {
    const GameAudioClips& c = GameAudioClipSet();
    am.buttonClick = c.click;
    am.levelComplete = c.levelComplete;
    am.levelFailed = c.levelFailed;
    am.AmmoCollect = c.itemPickup;
    am.StarSound = c.star;
  }
  // Set even without sounds, so the switch's markers do not depend on the clips.
  am.On = on;
  am.Off = off;
  return am;
}

}  // namespace content
