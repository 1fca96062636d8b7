/*
 * Moves a slider for two kinds of wait: a fixed-time swap of panels, and a real background scene
 * load. For a load, the caller takes the handle from StartLoad and passes it to FollowLoad, which
 * polls it once a frame and turns its progress into a bar value on the chosen scale. Nothing is
 * kept here between calls.
 */
#include "game/LoadingAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Tweens.h"

namespace loading {

float BarValue(float progress) {
  if (!(progress > 0.0f)) return 0.0f;  // NaN and below 0
  return std::trunc(std::min(progress, 1.0f) * 112.0f);
}

float SplashBarValue(float progress) {
  if (!(progress > 0.0f)) return 0.0f;
  // Progress 0.45 gives 0.45 / 0.9 x 112 = 56; a full 1.0 gives about 124.
  return std::min(progress, 1.0f) / 0.9f * 112.0f;
}

engine::Routine WaitForLoading(engine::Ref<engine::ui::Slider> bar, float loadTime,
                               engine::Ref<engine::SceneObject> activate, engine::Ref<engine::SceneObject> current,
                               engine::Ref<engine::SceneObject> loadingPanel) {
  // Negated so that NaN, like a negative time, becomes 0.
  if (!(loadTime >= 0.0f)) loadTime = 0.0f;
  if (auto* b = bar.Get()) {
    b->SetValue(0.0f);
    engine::ui::TweenValue(*b, b->maxValue, loadTime, /*snap=*/true);
  }
  co_await engine::WaitSeconds(loadTime);
  if (auto* o = activate.Get()) o->SetActive(true);
  if (auto* o = current.Get()) o->SetActive(false);
  if (auto* o = loadingPanel.Get()) o->SetActive(false);
}

engine::Routine FollowLoad(std::shared_ptr<const engine::SceneLoad> load, engine::Ref<engine::ui::Slider> bar,
                           BarScale scale) {
  if (!load) co_return;
  while (!load->done) {
    // Looked up again after each wait, since the slider may be gone by then.
    if (auto* b = bar.Get())
      b->SetValue(scale == BarScale::Splash ? SplashBarValue(load->progress) : BarValue(load->progress));
    co_await engine::NextFrame();
  }
}

std::shared_ptr<const engine::SceneLoad> StartLoad(engine::World& world, std::string_view scene) {
  if (world.SceneChangePending()) return nullptr;
  return world.LoadSceneAsync(scene);
}

std::shared_ptr<const engine::SceneLoad> StartLoad(engine::World& world, int buildIndex) {
  if (world.SceneChangePending()) return nullptr;
  return world.LoadSceneAsync(buildIndex);
}

}  // namespace loading
