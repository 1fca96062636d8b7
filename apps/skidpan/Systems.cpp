#include "Systems.h"

void AddEngineSystems(engine::App& app) { (void)app; }
