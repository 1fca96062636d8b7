#pragma once
// What the items look and sound like: the pickup, launch and explosion clips
// (synthesised once per process), the particle settings of trails, pickups
// and explosions, and three small presentation components.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/ParticleEmitter.h"

namespace content::items {

struct ItemClips {
  engine::ClipRef pickup;         // a bright rising chime
  engine::ClipRef rocketBoom;     // a sharp crack with a short rumble
  engine::ClipRef bombBoom;       // a deep thump with a long rumble
  engine::ClipRef bounce;         // a short metallic ping
};
const ItemClips& GetItemClips();

engine::EmitterSettings TrailSettings(const char* model, engine::Color colour);
engine::EmitterSettings PickupSettings();
engine::EmitterSettings ExplosionFireSettings(bool bomb);
engine::EmitterSettings ExplosionSmokeSettings(bool bomb);

// Turns its object about the world's up and bobs it, as an item box does.
class SpinAndBob : public engine::Component {
 public:
  float degreesPerSecond = 90;
  float bobHeight = 0.15f;  // m
  float bobRate = 1.6f;     // cycles per second
  void OnStart() override;
  void OnFrame() override;

 private:
  engine::Vector3 home_{};
  float t_ = 0;
};

// Destroys its object after `seconds` of game time (explosion effects).
class DestroyAfter : public engine::Component {
 public:
  float seconds = 2;
  void OnStart() override;
};

}  // namespace content::items
