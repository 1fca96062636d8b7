#pragma once
// UIControl: the race display of the player's kart. The boost meter (fill green
// when a boost is ready), the boost reserve, the air time, the held item's name
// with its icon and the remaining uses ("x3").
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace Skidpan {

class Kart;
class ItemCaster;

class UIControl : public engine::Component {
 public:
  engine::Ref<Kart> targetKart;
  engine::Ref<ItemCaster> caster;
  engine::Ref<engine::ui::Slider> boostMeter;
  engine::Ref<engine::ui::Image> boostMeterFill;
  engine::Color boostReadyColor{0, 1, 0, 1};
  engine::Color boostNotReadyColor{1, 0, 0, 1};
  engine::Ref<engine::ui::Slider> boostReserveMeter;
  float boostReserveCap = 10;  // reserve that fills the meter when the kart's limit is infinite
  engine::Ref<engine::ui::Slider> airTimeMeter;
  float airTimeCap = 3;  // s
  engine::Ref<engine::ui::Label> itemText;
  engine::Ref<engine::ui::Label> ammoText;
  engine::Ref<engine::SceneObject> Bomb, Rocket, Boost, Bounce;

  void Initialize(Kart* kart);
  void OnFrame() override;
};

}  // namespace Skidpan
