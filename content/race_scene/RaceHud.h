#pragma once
// The race scene's screens: the race display (position, laps, lap banner,
// wrong-way message, pause button, boost, reserve and air meters, held item),
// the countdown, and the pause, result, failure and loading panels. Laid out
// on the 1920x1080 reference canvas so that from 1280x720 to 2400x1080 the
// touch controls (bottom corners), the advertising banner (top centre), the
// minimap (top right) and the display stay clear of each other.
#include "engine/core/Scene.h"

class GameManager;
class CarCpmanager;
class RaceStartingCountDown;
namespace Skidpan {
class UIControl;
class BasicWaypointFollowerPlayer;
}  // namespace Skidpan

namespace content {

struct RaceHud {
  engine::SceneObject* canvas = nullptr;  // the race display, on after the start hold
  Skidpan::UIControl* ui = nullptr;
  engine::SceneObject* wrongText = nullptr;
};

// Builds every screen and wires it to the manager (panels, buttons, banner,
// result fields) and to the player's lap counter (position and lap texts).
RaceHud BuildRaceHud(engine::Scene& scene, GameManager& gm, CarCpmanager& playerLaps);

}  // namespace content
