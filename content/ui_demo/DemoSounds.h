#pragma once
// The demo's sounds, made in code: a click, a chime, a whoosh, a star sparkle,
// a refusal buzz and a looping engine hum.
#include "engine/audio/AudioClip.h"

namespace content::ui_demo {

struct DemoSounds {
  engine::ClipRef click, chime, whoosh, star, buzz, engine;
};

DemoSounds MakeDemoSounds();

}  // namespace content::ui_demo
