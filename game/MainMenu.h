#pragma once
// MainMenu: the main menu panel of the menu scene. Shows the coin total,
// asks for the menu banner, and offers Play (to the garage, behind an
// interstitial and the loading animation), Settings, Rate, More games,
// Privacy and Exit with its confirmation dialog.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

class MainMenu : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> mainMenuPenal;  // switched off when the loading animation ends
  engine::Ref<engine::SceneObject> exitPenal;      // exit confirmation
  engine::Ref<engine::SceneObject> loadingPenal;
  engine::Ref<engine::SceneObject> nextPenal;      // opened by Play (the garage)
  engine::Ref<engine::SceneObject> SettingPenal;
  engine::Ref<engine::ui::Slider> loadingbar;
  float Loadtime = 0.5f;  // s of the loading animation
  engine::Ref<engine::ui::Label> TotalEarning;     // coin total

  void OnStart() override;
  void OnFrame() override;

  void Play();
  void SettingsButton();
  void Exitbtn();
  void ExitDialogYesButton();
  void ExitDialogNoButton();
  void Privacy();
  void RateUs(const std::string& url);
  void MoreApps(const std::string& url);
  // The loading animation towards `Activate`, ending with this panel off.
  engine::Routine WaitForLoading(engine::Ref<engine::SceneObject> Activate);
};
