#pragma once
// The scene's main camera as the karts' scenes use it: a 62° lens that sees
// 900 m, the listener of the game's sound, and the chase camera that follows
// one kart (named by the caller).
#include "camera/KartCamera.h"
#include "engine/core/Scene.h"

namespace content {

Skidpan::KartCamera& BuildChaseCamera(engine::Scene& scene);

}  // namespace content
