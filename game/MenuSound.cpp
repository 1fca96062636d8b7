/*
 * Forwards the click to whichever AudioManager is current at the call.
 */
#include "game/MenuSound.h"

#include "game/AudioManager.h"

namespace menu_sound {
void Click() {
  if (auto* a = AudioManager::instance) a->ButtonClick();
}
}  // namespace menu_sound
