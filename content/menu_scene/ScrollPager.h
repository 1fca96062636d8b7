#pragma once
// The signs and controls of a sideways row that is wider than its window (the
// level selection's tracks): an arrow at each end that pages one window of
// whole cards at a press (greyed while there is nothing more that way), and
// a dot per card, lit while that card is in the window. Dragging and the mouse
// wheel go on scrolling the row as before; a drag stops a page move.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Builder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"

namespace content::menu {

// A page arrow takes presses, clicks and touches but never the key or gamepad
// focus: keys walk the cards themselves (the row scrolls to the one focused)
// and the shoulders page, so the arrows must not stand in the way between two cards.
class PageArrow : public engine::ui::Button {
 public:
  bool Selectable() const override { return false; }
};

// A page arrow: a rounded button with the arrow icon (pointing left when `flipped`).
PageArrow& MakePageArrow(engine::Transform& parent, const std::string& name, const engine::ui::Place& at,
                         engine::ui::TextureId arrow, engine::Color color, bool flipped, std::function<void()> onClick);

class ScrollPager : public engine::Component {
 public:
  engine::Ref<engine::ui::ScrollView> scroll;
  engine::Ref<engine::SceneObject> back, forward;  // the arrows
  std::vector<engine::Ref<engine::ui::Widget>> cards;
  std::vector<engine::Ref<engine::ui::Image>> dots;  // one per card
  float pitch = 0;  // a card and its gap, canvas units (pages stop on whole cards)
  engine::Color dotOn, dotOff;

  // One window of cards towards the end (+1) or the start (-1).
  void Page(int direction);
  // Whether the row is wider than its window.
  bool Overflows() const { return Range() > 0.5f; }
  void OnActivate() override;
  void OnFrame() override;

 private:
  float Range() const;  // how far the row moves, canvas units
  void Show();
  bool moving_ = false;
  float target_ = 0;
};

}  // namespace content::menu
