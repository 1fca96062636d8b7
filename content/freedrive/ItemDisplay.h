#pragma once
// The held item in the free-drive display: a tile in the kind's colour with
// its name and, for more than one use, the count; a dim empty slot otherwise.
#include "engine/core/Transform.h"

namespace Skidpan {
class ItemCaster;
}

namespace content {

void BuildItemDisplay(engine::Transform& canvas, Skidpan::ItemCaster& caster);

}  // namespace content
