#pragma once
// Every scene the command line can start by name (--scene NAME).
#include "engine/app/App.h"

namespace content {

void RegisterScenes(engine::SceneCatalog& catalog);

// The scene a plain run starts in.
const char* DefaultSceneName(const engine::SceneCatalog& catalog);

}  // namespace content
