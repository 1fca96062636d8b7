#pragma once
// content/menu_scene: the splash scene and the menu scene "MainMenu": the
// main menu, settings, garage (each car on a turntable) and level selection
// as panels switched on and off, their notices and dialogs, the loading
// panel, keyboard, gamepad and Back-key navigation, and a layout that fits
// 16:9, phone-wide and 4:3 screens.
// Depends on game/ (the menu components), content/kart_model and the engine's
// widgets, drawing and sound.
#include <filesystem>
#include <string>

#include "content/freedrive/TouchLayout.h"
#include "engine/core/Scene.h"

namespace content::menu {

struct MenuSceneConfig {
  std::filesystem::path assetsDir;  // cars/, levels/, config/
  bool desktop = true;              // offers the full-screen switch
  bool visuals = true;              // false: headless, no pictures drawn
};

// The addresses of Rate and More games (assets/config/links.json). Missing or
// broken files and addresses other than http(s) give "" with a log line, and
// the button then opens nothing.
struct MenuLinks {
  std::string rate;
  std::string moreGames;
};
MenuLinks LoadMenuLinks(const std::filesystem::path& assetsDir);

// The splash: the game's logo and name for 2 s, then the loading bar while
// the next scene of the build list loads. It also starts the advertisement
// manager (assets/config/ads.json), which lives on through every scene.
void BuildSplashScene(engine::Scene& scene, const std::filesystem::path& assetsDir);

// The menu scene, built over a few frames (its progress drives the splash's bar).
engine::SceneBuild BuildMenuScene(engine::Scene& scene, MenuSceneConfig config);

// Settings-store keys of the settings panel's own choices (beside the
// progress keys, which it never changes). The touch controls read theirs
// (content/freedrive/TouchLayout.h); the game applies full screen at its start.
using content::kAutoAccelerateKey;
using content::kSteerSideKey;
inline constexpr const char* kFullScreenKey = "SettingFullScreen";  // 1: full screen (desktop)

}  // namespace content::menu
