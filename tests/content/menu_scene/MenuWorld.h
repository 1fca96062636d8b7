#pragma once
// The menu scene built headless from the game's own data, with a silent sound
// device, an in-memory settings store, a stand-in race scene and an opener
// that records the addresses it is given.
#include <string>
#include <vector>

#include "content/menu_scene/MenuParts.h"
#include "content/menu_scene/MenuScene.h"
#include "engine/app/Services.h"
#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Ui.h"
#include "game/AudioManager.h"

struct MenuWorld {
  engine::InputSystem input;
  engine::AudioSystem audio;
  engine::ui::UiSystem widgets{std::string(SKIDPAN_SOURCE_DIR) + "/assets/fonts"};
  std::vector<std::string> opened;
  double clockSeconds = 0;  // the services' clock: at most one address a second opens
  engine::SystemServices services{[this](const std::string& url, std::string&) {
                                    opened.push_back(url);
                                    return true;
                                  },
                                  [this] { return clockSeconds; }};
  engine::SettingsStore store;  // in memory
  engine::World world;

  explicit MenuWorld(engine::Vector2 screen = {1920, 1080}) {
    for (auto* s : Systems()) world.AddSystem(s);
    world.Provide<engine::SettingsStore>(&store);
    widgets.SetScreenSize(screen);
    content::menu::MenuSceneConfig config;
    config.assetsDir = std::string(SKIDPAN_SOURCE_DIR) + "/assets";
    config.visuals = false;
    world.AddScene("MainMenu", engine::SceneBuilder([config](engine::Scene& s) {
      return content::menu::BuildMenuScene(s, config);
    }));
    world.AddScene("GamePlay", [](engine::Scene& s) { s.CreateObject("RaceStandIn"); });
  }
  ~MenuWorld() {
    for (auto* s : Systems()) world.RemoveSystem(s);
  }
  std::vector<engine::WorldSystem*> Systems() { return {&input, &audio, &widgets, &services}; }

  // Loads the menu scene and runs its first frames.
  void Open() {
    world.LoadScene("MainMenu");
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(1.0f / 60.0f);
  }
  void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }

  engine::SceneObject* Object(const std::string& name) { return world.CurrentScene().Find(name); }
  bool Showing(const std::string& name) {
    auto* o = Object(name);
    return o && o->ActiveInHierarchy();
  }
  engine::ui::Button* ButtonNamed(const std::string& name) {
    auto* o = Object(name);
    return o ? o->GetComponent<engine::ui::Button>() : nullptr;
  }
  // Clicks it as a finger would and runs a frame; false when it is not there.
  bool Press(const std::string& name) {
    auto* b = ButtonNamed(name);
    if (!b) return false;
    b->Click();
    Frames(1);
    return true;
  }
  std::string Panel() { return content::menu::PanelMarker::Showing(world); }
  // Button clicks started and still sounding.
  int Clicks() {
    auto* a = AudioManager::instance;
    return a && a->gameAudio ? a->gameAudio->OneShotsPlaying() : 0;
  }
  int Key(std::string_view k) { return store.GetInt(k); }

  // Main menu -> garage (Play and the loading animation).
  void ToGarage() {
    Press("Play");
    Seconds(0.7f);
  }
  // ... -> level selection (Choose).
  void ToLevels() {
    ToGarage();
    Press("Confirm");
    Seconds(0.7f);
  }
};
