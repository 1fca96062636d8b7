#pragma once
// Puts a tyre-mark maker on each wheel of a default kart, with the game's
// mark materials: dark rubber on the road and kerbs, darker soil tones on
// verge, grass, dirt and sand.
#include "feedback/TyreMarksMaterials.h"
#include "kart/Kart.h"

namespace content {

// The game's tyre-mark materials by surface name (made once, shared by every kart).
Skidpan::TireMarkMaterialsRef TyreMarkMaterials();

}  // namespace content

// Adds a TireMarkMaker to every wheel in kart.wheels (after its KartWheel, so
// the maker reads the wheel's sliding state of the same frame).
void AttachTyreMarks(Skidpan::Kart& kart);
