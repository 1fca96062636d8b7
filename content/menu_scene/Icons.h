#pragma once
// The menus' small pictures, drawn in code as white shapes on clear (the
// image's colour tints them): a five-pointed star, a padlock, an arrow head
// and a chequered flag. Each is made once per texture store.
#include "engine/ui/UiSystem.h"

namespace content::menu {

struct Icons {
  engine::ui::TextureId star = 0;
  engine::ui::TextureId lock = 0;
  engine::ui::TextureId arrowRight = 0;  // flip the image's uv for left
  engine::ui::TextureId flag = 0;
};

// Adds the icons to `ui` (all 0 without a widget system).
Icons MakeIcons(engine::ui::UiSystem* ui);

}  // namespace content::menu
