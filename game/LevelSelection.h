#pragma once
// LevelSelection: the level selection panel. Each time it is shown it reads
// the unlock progress and the star records, makes the unlocked levels'
// buttons usable with their stars, and scrolls back to the start. Choosing an
// unlocked level stores it in "level" and loads "GamePlay" behind the loading
// bar; choosing a locked one stores it too and shows the lock notice.
//
// A level button's child 0 is the marker on the furthest unlocked level and
// its child 2 the lock mark. Locked is the scene's starting look: buttons not
// interactable, lock marks on, markers and stars off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

// The star images of one level button, in order.
struct Stars {
  std::vector<engine::Ref<engine::SceneObject>> stars;
};

class LevelSelection : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::SceneObject>;

  std::vector<ObjectRef> levelButtons;  // one per level, in level order
  std::vector<Stars> levelStars;        // one per level
  ObjectRef PreviousPanel;              // Back returns here
  ObjectRef CurrentPenal;               // this panel
  ObjectRef lockLevelPanel;             // notice for a locked level
  int unlockLevelNum = 0;
  float LoadTime = 0.5f;  // s of the loading animation
  engine::Ref<engine::ui::Slider> loadingbar;
  ObjectRef loadingpanel;
  engine::Ref<engine::ui::ScrollView> scroll;  // may be absent
  int levelNumber = 0;                         // the level chosen last

  void OnActivate() override;

  void unlockLevels(int num);
  void stars(int no);
  void LoadLevel(int levelNum);
  void Next();
  void BackButton();
  void DoLoadingAnimation(ObjectRef Activate);
  engine::Routine WaitForLoading(ObjectRef Activate);

 private:
  engine::Routine Wait();
};
