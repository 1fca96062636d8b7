#pragma once
// SplashLoader: the splash scene's only behaviour. It keeps the screen awake
// while the game runs, waits 2 s, then shows the loading panel and loads the
// scene after the splash in the build list, the bar following the load.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"

class SplashLoader : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> LoadingPanel;  // off until the 2 s have passed
  engine::Ref<engine::ui::Slider> loadingbar;

  void OnStart() override;

 private:
  engine::Routine LoadMainMenu();
};
