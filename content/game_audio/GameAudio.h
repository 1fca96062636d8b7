#pragma once
// The game's interface and result sounds, made in code, and the AudioManager
// that plays them: every menu and race scene adds one with AddGameAudio.
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "game/AudioManager.h"

namespace content {

struct GameAudioClips {
  engine::ClipRef click;          // short bright tick
  engine::ClipRef levelComplete;  // rising four-note fanfare
  engine::ClipRef levelFailed;    // falling two-note buzz
  engine::ClipRef itemPickup;     // quick upward blip pair
  engine::ClipRef star;           // sparkling chime
};

// Made once per process and shared by every scene.
const GameAudioClips& GameAudioClipSet();

// Adds a non-spatial sound player and an AudioManager with the clips to `obj`.
// on/off: the sound switch's markers (may be null). Without `sounds` (a headless
// run, where nobody hears them) the clips are not made and the manager plays nothing.
AudioManager& AddGameAudio(engine::SceneObject& obj, engine::SceneObject* on = nullptr,
                           engine::SceneObject* off = nullptr, bool sounds = true);

}  // namespace content
