#pragma once
// content/freedrive: the player's kart alone on a track, with the chase
// camera, keyboard, gamepad and touch controls; --autopilot lets a waypoint
// follower drive it instead. Headless runs write a report of the drive.
#include "engine/app/App.h"

namespace content {

void AddFreeDriveScene(engine::SceneCatalog& catalog);

}  // namespace content
