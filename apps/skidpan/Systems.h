#pragma once
#include <string>

#include "engine/app/App.h"

// Adds the engine systems (physics, drawing, sound, input) and, unless headless,
// the window, in the order they run within a frame. False with `error` set when
// a windowed run cannot load the window platform (the game then exits with 2).
bool AddEngineSystems(engine::App& app, std::string& error);
