#pragma once
// A map of the track around the kart, seen from straight above, in the top
// right corner: a second camera draws into a picture that a widget shows.
#include "engine/core/Scene.h"

namespace Skidpan {
class Kart;
}

namespace content {

void BuildMinimap(engine::Scene& scene, Skidpan::Kart& kart);

}  // namespace content
