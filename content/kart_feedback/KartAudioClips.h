#pragma once
// The kart's synthesised sound clips: the engine, boost and tyre loops (each
// loops without a seam) and the one-shots for jump, landing, impacts, boost
// start and failure, item use and item hit. Built once per process on first
// use; every build gives the same samples.
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content {

struct KartAudioClips {
  // Loops.
  engine::ClipRef engine;  // firing pulses at 110.25 Hz at pitch 1
  engine::ClipRef boost;   // roar and whoosh
  engine::ClipRef screech; // tyre squeal on hard ground, the default tyre sound
  engine::ClipRef scrub;   // tyres sliding over grass
  engine::ClipRef gravel;  // tyres crunching over dirt
  engine::ClipRef sand;    // tyres hissing through sand
  // One-shots.
  engine::ClipRef jump;
  engine::ClipRef land;
  std::vector<engine::ClipRef> impacts;
  engine::ClipRef boostStart;
  engine::ClipRef boostFail;
  engine::ClipRef itemUse;
  engine::ClipRef itemHit;
  // Surface tyre-sound names and the loop each stands for.
  std::vector<std::pair<std::string, engine::ClipRef>> surfaceTireSnds;
};

const KartAudioClips& GetKartAudioClips();

}  // namespace content
