/*
 * Starts one routine that pauses, shows the panel, then starts the load and feeds the bar until it
 * is done.
 */
#include "game/SplashLoader.h"

#include "engine/app/Services.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/LoadingAnimation.h"

void SplashLoader::OnStart() {
  // The platform's "never sleep" value.
  if (auto* services = engine::FindServices(GetWorld())) services->SetSleepTimeout(-1);
  StartRoutine(LoadMainMenu());
}

engine::Routine SplashLoader::LoadMainMenu() {
  co_await engine::WaitSeconds(2.0f);
  if (auto* panel = LoadingPanel.Get()) panel->SetActive(true);
  // Null when a scene change is already pending; FollowLoad then returns at once.
  auto load = loading::StartLoad(GetWorld(), GetScene().BuildIndex() + 1);
  co_await loading::FollowLoad(load, loadingbar, loading::BarScale::Splash);
}
