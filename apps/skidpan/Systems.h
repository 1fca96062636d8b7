#pragma once
#include "engine/app/App.h"

// Adds the engine systems (physics, drawing, sound, input) and, unless headless,
// the window, in the order they run within a frame.
void AddEngineSystems(engine::App& app);
