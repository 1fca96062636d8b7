/*
 * Handles the menu's buttons: each plays the click first, then switches a panel or hands the
 * request to the ads, the system services or the world. Play runs a sequence: it puts the loading
 * panel up, then starts the routine that later switches the next panel on and the menu and loading
 * panel off.
 */
#include "game/MainMenu.h"

#include "engine/app/Services.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"
#include "game/AdCalls.h"
#include "game/LoadingAnimation.h"
#include "game/MenuSound.h"
#include "game/ProgressKeys.h"

void MainMenu::OnStart() { ad_calls::RequestMainMenuAds(); }

void MainMenu::OnFrame() {
  // Read from the store on every frame, so a total changed elsewhere shows without any
  // notification.
  if (auto* l = TotalEarning.Get()) l->SetText(std::to_string(progress::Store(GetWorld()).GetInt(progress::kTotalEarning)));
}

void MainMenu::Play() {
  menu_sound::Click();
  ad_calls::ShowInterstitial();
  // Has to be switched on here, because the routine only switches it off at its end.
  if (auto* p = loadingPenal.Get()) p->SetActive(true);
  StartRoutine(WaitForLoading(nextPenal));
}

void MainMenu::SettingsButton() {
  menu_sound::Click();
  if (auto* p = SettingPenal.Get()) p->SetActive(true);
}

void MainMenu::Exitbtn() {
  menu_sound::Click();
  if (auto* p = exitPenal.Get()) p->SetActive(true);
}

void MainMenu::ExitDialogYesButton() {
  menu_sound::Click();
  if (auto* services = engine::FindServices(GetWorld()))
    services->Quit(GetWorld());
  else
    GetWorld().RequestQuit();
}

void MainMenu::ExitDialogNoButton() {
  menu_sound::Click();
  if (auto* p = exitPenal.Get()) p->SetActive(false);
}

void MainMenu::Privacy() {
  menu_sound::Click();
  ad_calls::ShowPrivacyDialog();
}

namespace {
// Through the system's opener, which takes http and https addresses only.
void Open(engine::World& world, const std::string& url) {
  if (auto* services = engine::FindServices(world))
    services->OpenUrl(url);
  else
    engine::LogWarning("menu", "no system services in this run; not opening " + url);
}
}  // namespace

void MainMenu::RateUs(const std::string& url) {
  menu_sound::Click();
  Open(GetWorld(), url);
}

void MainMenu::MoreApps(const std::string& url) {
  menu_sound::Click();
  Open(GetWorld(), url);
}

engine::Routine MainMenu::WaitForLoading(engine::Ref<engine::SceneObject> Activate) {
  // Not a coroutine itself: it passes on the shared routine, bound to this menu's panels.
  return loading::WaitForLoading(loadingbar, Loadtime, Activate, mainMenuPenal, loadingPenal);
}
