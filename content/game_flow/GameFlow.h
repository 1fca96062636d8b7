#pragma once
// content/game_flow: the game as a player meets it ("skidpan" with no scene):
// the build list splash (first), "MainMenu" and "GamePlay", started at the
// splash; and the scripted player (--script FILE.json) that walks it.
#include "engine/app/App.h"

namespace content {

void AddGameScene(engine::SceneCatalog& catalog);

}  // namespace content
