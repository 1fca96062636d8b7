#pragma once
// Small behaviours the menu scenes are wired with: the canvas fitting any
// screen shape, the focus each panel starts on, objects that show with a
// panel, the turntable, the panel marker that the scripted player reads, and
// keys held off while a loading panel shows.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace content::menu {

// Keeps the whole 1920x1080 reference in view on any screen: wider screens
// match the height (the sides get the extra room), narrower ones the width
// (the top and bottom do).
class CanvasFit : public engine::Component {
 public:
  void OnFrame() override { Fit(); }
  void OnStart() override { Fit(); }
  // The match for a screen of that size: 1 (height) at 16:9 and wider, else 0.
  static float MatchFor(engine::Vector2 screen);

 private:
  void Fit();
};

// A panel of the menus. The scripted player and the report name the panel
// showing: the active one with the highest layer (dialogs over panels).
class PanelMarker : public engine::Component {
 public:
  int layer = 0;
  // The name of the topmost panel showing in the current scene, "" when none.
  static std::string Showing(engine::World& world);
};

// When its panel shows, keyboard and gamepad focus start on `first` (at once
// if the player is already steering the focus, else at the first key press).
class PanelFocus : public engine::Component {
 public:
  engine::Ref<engine::ui::Widget> first;
  void OnActivate() override;
};

// Switches `target` on and off with the object it sits on (the garage's cars
// on their turntable show only with the garage).
class ShowWithPanel : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;
  void OnActivate() override;
  void OnDeactivate() override;
};

// Turns its object about the vertical axis, in real time (a showroom turns on
// while the game is paused).
class Turntable : public engine::Component {
 public:
  float degreesPerSecond = 24.0f;
  void OnFrame() override;

 private:
  float angle_ = 0.0f;
};

// Keeps a camera's sideways view on screens narrower than 16:9 (a 4:3
// tablet) by widening its vertical field of view, so the showroom's car
// stays between the panels; 16:9 and wider keep `fieldOfView16x9`.
class FitView : public engine::Component {
 public:
  float fieldOfView16x9 = 36.0f;  // degrees, vertical
  void OnFrame() override;
  // The vertical field of view for a screen of that size.
  static float FieldOfViewFor(float fieldOfView16x9, engine::Vector2 screen);
};

// Paging with the shoulders: gamepad LB / RB and the Q / E keys call
// `previous` and `next` while its object shows and no dialog is open
// (`blockers`) — the garage's cars without walking the focus to the arrows.
class ShoulderPaging : public engine::Component {
 public:
  std::function<void()> previous, next;
  std::vector<engine::Ref<engine::SceneObject>> blockers;
  void OnFrame() override;
};

// While its object shows (a loading panel), the widgets take no keyboard or
// gamepad navigation.
class HoldNavigation : public engine::Component {
 public:
  void OnActivate() override { Set(false); }
  void OnDeactivate() override { Set(true); }

 private:
  void Set(bool on);
};

}  // namespace content::menu
