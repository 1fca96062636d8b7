#pragma once
// The menus' loading animation between panels, and the loading bar that
// follows a scene load, shared by the splash, the main menu, the garage and
// the level selection.
#include <memory>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"

namespace loading {

// The bar's value while a scene loads: progress (0..1) x 112, truncated to a
// whole number (0.5 shows 56, 0.9 shows 100).
float BarValue(float progress);
// The splash's bar: progress / 0.9 x 112, not truncated (0.9 shows 112; the
// bar's own range stops it there).
float SplashBarValue(float progress);

// The loading animation: `bar` is set to 0 and tweened to its maximum over
// `loadTime` seconds in whole numbers; after `loadTime` seconds of game time
// `activate` is switched on, then `current` and `loadingPanel` are switched off.
// Missing objects are skipped.
engine::Routine WaitForLoading(engine::Ref<engine::ui::Slider> bar, float loadTime,
                               engine::Ref<engine::SceneObject> activate, engine::Ref<engine::SceneObject> current,
                               engine::Ref<engine::SceneObject> loadingPanel);

enum class BarScale { Truncated, Splash };

// Every frame until `load` reports done, `bar` shows its progress (BarValue or
// SplashBarValue). A null load (the scene is unknown) ends at once.
engine::Routine FollowLoad(std::shared_ptr<const engine::SceneLoad> load, engine::Ref<engine::ui::Slider> bar,
                           BarScale scale);

// Starts loading the named scene in the background unless a scene change is
// already on its way (a second press while the first load runs starts nothing).
// Null when nothing was started.
std::shared_ptr<const engine::SceneLoad> StartLoad(engine::World& world, std::string_view scene);
std::shared_ptr<const engine::SceneLoad> StartLoad(engine::World& world, int buildIndex);

}  // namespace loading
