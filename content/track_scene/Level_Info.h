#pragma once
// Level_Info lives with the drivers, which read a level's route from it.
#include "drivers/Level_Info.h"
