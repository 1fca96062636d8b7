#pragma once
// What the menu scene's builders share while they make the panels.
#include "content/menu_scene/Icons.h"
#include "content/menu_scene/MenuData.h"
#include "content/menu_scene/MenuScene.h"
#include "engine/core/Scene.h"
#include "engine/ui/Builder.h"

class BackNavigation;
class MainMenu;

namespace content::menu {

struct MenuBuild {
  engine::Scene* scene = nullptr;
  MenuSceneConfig config;
  MenuLinks links;
  MenuData data;
  Icons icons;
  engine::Transform* panels = nullptr;   // the main canvas: one full-screen panel at a time
  engine::Transform* dialogs = nullptr;  // a canvas over it: notices and dialogs
  engine::SceneObject* loadingPanel = nullptr;
  engine::ui::Slider* loadingBar = nullptr;
  BackNavigation* back = nullptr;
  MainMenu* menu = nullptr;
  engine::SceneObject* mainPanel = nullptr;
  engine::SceneObject* settingsPanel = nullptr;
  engine::SceneObject* garagePanel = nullptr;
  engine::SceneObject* levelPanel = nullptr;
  engine::SceneObject* showroom = nullptr;   // the 3D cars of the garage
  engine::SceneObject* menuStand = nullptr;  // the kart beside the main menu
};

// Layers of PanelMarker: which panel the report names when several show.
enum PanelLayer { kPanelLayer = 0, kSettingsLayer = 5, kDialogLayer = 10, kLoadingLayer = 20 };

// The loading panel with its bar (0..112), off; `splash` places it under the logo without the dim.
void BuildLoadingPanel(MenuBuild& b, engine::Transform& root, bool splash);
void BuildMainPanel(MenuBuild& b);
void BuildSettingsPanel(MenuBuild& b);
void BuildGaragePanel(MenuBuild& b);
void BuildLevelPanel(MenuBuild& b);
// The 3D stage: camera, light, floor, the main menu's kart and the garage's cars.
void BuildShowroom(MenuBuild& b);

}  // namespace content::menu
