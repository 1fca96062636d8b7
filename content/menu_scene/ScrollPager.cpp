/*
 * Moves a row of cards by pages and keeps its arrows and dots in step with it. Page only picks a
 * target; OnFrame carries the row there and then lets Show redraw the signs from the row's real
 * position, so they also follow drags. Positions are worked out in canvas units and turned into
 * the ScrollView's 0 to 1 fraction by dividing by Range.
 */
#include "content/menu_scene/ScrollPager.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "game/MenuSound.h"

namespace content::menu {

PageArrow& MakePageArrow(engine::Transform& parent, const std::string& name, const engine::ui::Place& at,
                         engine::ui::TextureId arrow, engine::Color color, bool flipped, std::function<void()> onClick) {
  using namespace engine::ui;
  PageArrow& b = Make<PageArrow>(parent, name, at);
  b.color = color;
  b.cornerRadius = 28;
  b.onClick.AddListener(std::move(onClick));
  const float side = std::min(at.size.x, at.size.y) * 0.6f;
  Image& i = MakeImage(b.GetTransform(), name + " Icon", {Anchor::Center, {}, {side, side}}, engine::Color::White());
  i.texture = arrow;
  if (flipped) i.uv = {1, 0, -1, 1};
  i.raycastTarget = false;
  return b;
}

// A missing view or content, or a row that fits, gives 0, which the callers treat as nothing to
// scroll.
float ScrollPager::Range() const {
  engine::ui::ScrollView* s = scroll.Get();
  engine::ui::Widget* c = s ? s->content.Get() : nullptr;
  return c ? std::max(0.0f, c->GetRect().w - s->GetRect().w) : 0.0f;
}

void ScrollPager::Page(int direction) {
  engine::ui::ScrollView* s = scroll.Get();
  const float range = Range();
  if (!s || range <= 0.5f || direction == 0) return;
  menu_sound::Click();
  const float window = s->GetRect().w;
  // A 1000 wide window with a pitch of 300 holds three whole cards, so a page is 900. The floor of
  // one card keeps a very narrow window moving.
  const float step = pitch > 0 ? std::max(1.0f, std::floor(window / pitch)) * pitch : window;
  // During a move the next page counts from the target, so quick presses add up instead of
  // restarting from a halfway position.
  const float from = moving_ ? target_ : s->HorizontalPosition() * range;
  float to = from + (direction > 0 ? step : -step);
  if (pitch > 0) to = std::round(to / pitch) * pitch;  // a whole card at the window's left edge
  // Clamping comes after the rounding, so the last page stops at the row's end even when that is
  // not a whole card.
  target_ = std::clamp(to, 0.0f, range);
  moving_ = true;
}

void ScrollPager::OnActivate() {
  moving_ = false;
  Show();
}

void ScrollPager::OnFrame() {
  engine::ui::ScrollView* s = scroll.Get();
  const float range = Range();
  if (s && moving_) {
    if (s->Dragging() || range <= 0.5f) {
      moving_ = false;
    } else {
      // Eases in real time, so it moves the same at any frame rate (and while paused).
      float at = s->HorizontalPosition() * range;
      at += (target_ - at) * (1.0f - std::exp(-14.0f * GetTime().unscaledDeltaTime));
      // The easing only approaches its target, so the last unit is jumped to end the move.
      if (std::fabs(target_ - at) < 1.0f) {
        at = target_;
        moving_ = false;
      }
      // Range is above 0.5 in this branch, so the division never meets zero.
      s->SetHorizontalPosition(at / range);
    }
  }
  Show();
}

void ScrollPager::Show() {
  engine::ui::ScrollView* s = scroll.Get();
  const float range = Range();
  const float t = s ? s->HorizontalPosition() : 0.0f;
  const bool more = range > 0.5f;
  // Both arrows show while the row is too wide; the one with nothing more its way is greyed and does nothing.
  auto arrow = [more](engine::SceneObject* o, bool can) {
    if (!o) return;
    o->SetActive(more);
    if (auto* b = o->GetComponent<engine::ui::Button>()) b->interactable = can;
    for (engine::Transform* c : o->GetTransform().Children())
      if (auto* icon = c->Object().GetComponent<engine::ui::Image>()) icon->color.a = can ? 1.0f : 0.3f;
  };
  // The one unit margin keeps rounding at either end from leaving an arrow lit.
  arrow(back.Get(), more && t * range > 1.0f);
  arrow(forward.Get(), more && t * range < range - 1.0f);
  if (!s) return;
  const engine::ui::Rect view = s->GetRect();
  for (size_t i = 0; i < dots.size(); ++i) {
    engine::ui::Image* dot = dots[i].Get();
    engine::ui::Widget* card = i < cards.size() ? cards[i].Get() : nullptr;
    if (!dot) continue;
    dot->Object().SetActive(more);
    if (!card) continue;
    const engine::ui::Rect r = card->GetRect();
    // The overlap of card and window goes negative for a card fully outside, which leaves its dot
    // off; half a card or more in view lights it.
    const float shown = std::min(r.Right(), view.Right()) - std::max(r.x, view.x);
    dot->color = shown >= r.w * 0.5f ? dotOn : dotOff;
  }
}

}  // namespace content::menu
