/*
 * Places widgets on screen, routes pointers, wheel and navigation to them, and draws them. Layout
 * walks the tree and fills order_ with the active, enabled widgets, parents before children; hit
 * tests read that list from the back and drawing from the front, so what is drawn last is hit
 * first. Input and drawing therefore work on the result of the last Layout. A press is held in
 * captures_ by pointer id until release, going to the pressed widget or, once it has moved far
 * enough, to the dragging one around it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine::ui {

void Canvas::Layout(Vector2 screenPixels) {
  // A size below one pixel keeps the previous one, as zero would break the logarithms and the
  // division.
  if (screenPixels.x >= 1 && screenPixels.y >= 1) screen_ = screenPixels;
  float rw = std::max(1.0f, referenceResolution.x), rh = std::max(1.0f, referenceResolution.y);
  float logW = std::log2(screen_.x / rw), logH = std::log2(screen_.y / rh);
  // Blending logarithms treats doubling and halving alike: at four times the reference width,
  // equal height and a match of 0.5, the logs are 2 and 0 and the scale is 2.
  scale_ = std::exp2(logW + (logH - logW) * math::Clamp01(matchWidthOrHeight));
  size_ = screen_ / scale_;
  order_.clear();
  LayoutChildren(GetTransform(), Rect{0, 0, size_.x, size_.y}, false, Rect{});
}

void Canvas::LayoutChildren(Transform& t, const Rect& parent, bool clipped, const Rect& clip) {
  for (Transform* child : t.Children()) {
    SceneObject& o = child->Object();
    if (!o.ActiveInHierarchy()) continue;
    Widget* w = o.GetComponent<Widget>();
    // A plain or disabled object takes no space of its own: its children are laid out against the
    // rect above it. An inactive one drops its whole branch.
    if (!w || !w->Enabled()) {
      LayoutChildren(*child, parent, clipped, clip);
      continue;
    }
    w->canvas_ = this;
    w->rect_ = Widget::Layout(parent, w->anchorMin, w->anchorMax, w->pivot, w->position, w->size);
    w->OverrideRect(w->rect_);
    order_.push_back({w, clipped, clip});
    bool childClipped = clipped;
    Rect childClip = clip;
    if (w->ClipsChildren()) {
      // Nested clips shrink to their overlap, so an inner view cannot widen an outer one.
      childClip = clipped ? clip.Intersect(w->rect_) : w->rect_;
      childClipped = true;
    }
    LayoutChildren(*child, w->rect_, childClipped, childClip);
  }
}

Widget* Canvas::HitTest(Vector2 screenPx) const {
  Vector2 p = ScreenToCanvas(screenPx);
  for (size_t i = order_.size(); i-- > 0;) {
    const Entry& e = order_[i];
    if (!e.widget->raycastTarget) continue;
    // A widget scrolled out of its clip is still in order_, so it must be ruled out here.
    if (e.clipped && !e.clip.Contains(p)) continue;
    if (e.widget->GetRect().Contains(p)) return e.widget;
  }
  return nullptr;
}

Widget* Canvas::PressTargetAt(Vector2 screenPx) const {
  Widget* hit = HitTest(screenPx);
  // Climbs from the hit widget, so a label on a button finds the button; the canvas's own object
  // is not asked.
  for (Transform* t = hit ? &hit->GetTransform() : nullptr; t && t != &GetTransform(); t = t->Parent())
    if (Widget* w = t->Object().GetComponent<Widget>())
      if (w->WantsPointer()) return w;
  return nullptr;
}

Widget* Canvas::DraggerFor(Widget* hit) const {
  for (Transform* t = hit ? &hit->GetTransform() : nullptr; t && t != &GetTransform(); t = t->Parent())
    if (Widget* w = t->Object().GetComponent<Widget>())
      if (w->DragsContent()) return w;
  return nullptr;
}

bool Canvas::Reachable(const Widget* w) const {
  for (auto& e : order_)
    if (e.widget == w) return true;
  return false;
}

const Canvas::Entry* Canvas::EntryOf(const Widget* w) const {
  for (auto& e : order_)
    if (e.widget == w) return &e;
  return nullptr;
}

bool Canvas::IsCaptured(const Widget* w) const {
  for (auto& c : captures_)
    if (c.pressed.Get() == w || (c.dragging && c.dragger.Get() == w)) return true;
  return false;
}

bool Canvas::ProcessPointer(const Pointer& p, float dt, bool claimedElsewhere) {
  Vector2 pos = ScreenToCanvas(p.position);
  auto it = std::find_if(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.id == p.id; });
  bool mine = it != captures_.end();

  if (p.began && !mine) {
    // Stops new presses only; a pointer captured earlier keeps coming through.
    if (claimedElsewhere) return false;
    Widget* hit = HitTest(p.position);
    if (!hit) return false;
    Capture c;
    c.id = p.id;
    c.start = c.last = pos;
    // The target may be null; the capture is still made and the function returns true, so the
    // pointer counts as taken.
    Widget* target = PressTargetAt(p.position);
    c.pressed = target;
    c.dragger = DraggerFor(hit);
    captures_.push_back(c);
    // push_back can move the elements, so the iterator is fetched again.
    it = captures_.end() - 1;
    mine = true;
    focusVisible_ = false;
    if (target) {
      if (target->Selectable()) selected_ = target;
      target->OnPointerDown({p.id, pos, {}, pos, true, dt});
    }
  }
  if (!mine) return false;

  Capture& c = *it;
  PointerEvent ev{p.id, pos, pos - c.last, c.start, false, dt};
  c.last = pos;
  if (c.dragging) {
    if (Widget* d = c.dragger.Get()) {
      ev.inside = d->GetRect().Contains(pos);
      d->OnDrag(ev);
    }
  } else {
    Widget* pressed = c.pressed.Get();
    if (pressed && ev.delta != Vector2{}) {
      ev.inside = pressed->GetRect().Contains(pos);
      pressed->OnPointerMove(ev);
    }
    Widget* dragger = c.dragger.Get();
    bool pressedDrags = pressed && pressed->HandlesDrag();
    // Past the threshold the drag takes the press over, unless the pressed widget handles drags
    // itself. The cancel clears a button's pressed state, and resetting c.pressed means the
    // release cannot click it.
    if (dragger && !pressedDrags && (pos - c.start).Length() > dragThreshold) {
      if (pressed) pressed->OnPointerCancel();
      c.pressed.Reset();
      c.dragging = true;
      ev.delta = pos - c.start;  // the content follows the finger from where it went down
      dragger->OnBeginDrag(ev);
      dragger->OnDrag(ev);
    }
  }

  if (p.ended) {
    if (c.dragging) {
      if (Widget* d = c.dragger.Get()) d->OnEndDrag(ev);
    } else if (Widget* pressed = c.pressed.Get()) {
      // Released over the widget itself (not over something covering it).
      ev.inside = pressed->GetRect().Contains(pos) && Reachable(pressed);
      pressed->OnPointerUp(ev);
    }
    captures_.erase(it);
  }
  return true;
}

void Canvas::ProcessHover(Vector2 mousePx, bool mouseSeen) {
  Widget* now = mouseSeen ? PressTargetAt(mousePx) : nullptr;
  Widget* before = hovered_.Get();
  // Enter and exit are sent on a change alone; when no mouse is seen, the hover ends.
  if (now == before) return;
  if (before) {
    before->hovered_ = false;
    before->OnPointerExit();
  }
  hovered_ = now;
  if (now) {
    now->hovered_ = true;
    now->OnPointerEnter();
  }
}

bool Canvas::ProcessWheel(Vector2 mousePx, float steps) {
  if (steps == 0.0f) return false;
  Widget* d = DraggerFor(HitTest(mousePx));
  if (!d) return false;
  d->OnScrollWheel(steps);
  return true;
}

bool Canvas::HasSelectable() const {
  for (auto& e : order_)
    if (e.widget->Selectable()) return true;
  return false;
}

void Canvas::Select(Widget* w) {
  selected_ = w;
  if (w) focusVisible_ = true;
}

void Canvas::Navigate(Vector2 dir) {
  Widget* cur = selected_.Get();
  const Entry* curEntry = cur ? EntryOf(cur) : nullptr;
  // A selection out of sight (scrolled away, panel hidden) starts over.
  if (curEntry && !InView(*curEntry) && !DraggerFor(cur)) curEntry = nullptr;
  if (!curEntry) {
    Widget* first = firstSelected.Get();
    const Entry* fe = first ? EntryOf(first) : nullptr;
    // With no usable selection, a move just selects: the preferred widget if it can be used,
    // otherwise the first selectable one in view, or none.
    if (!fe || !first->Selectable() || !InView(*fe)) {
      first = nullptr;
      for (auto& e : order_)
        if (e.widget->Selectable() && InView(e)) {
          first = e.widget;
          break;
        }
    }
    Select(first);
    return;
  }
  focusVisible_ = true;
  if (!InView(*curEntry)) {  // scrolled away inside its list: bring it back first
    // DraggerFor cannot be null here, since an out-of-view selection without one was reset above.
    DraggerFor(cur)->Reveal(cur->GetRect());
    return;
  }
  if (cur->OnNavigate(dir)) return;
  // The nearest selectable widget whose centre lies within 60 degrees of the
  // direction, preferring ones straight ahead. Widgets scrolled out of sight
  // count only inside the current widget's own scroll view, which then
  // scrolls to show the new one.
  float len = dir.Length();
  if (len <= 0.0f) return;
  Vector2 d = dir / len;
  Vector2 from = cur->GetRect().Center();
  Widget* scroller = DraggerFor(cur);
  Widget* best = nullptr;
  float bestScore = 1e30f;
  for (auto& e : order_) {
    Widget* w = e.widget;
    if (w == cur || !w->Selectable()) continue;
    if (!InView(e) && (!scroller || DraggerFor(w) != scroller)) continue;
    Vector2 to = w->GetRect().Center() - from;
    float dist = to.Length();
    if (dist < 1e-3f) continue;
    float along = (to.x * d.x + to.y * d.y) / dist;
    if (along < 0.5f) continue;
    // along is the cosine of the angle, so 0.5 is 60 degrees. At distance 100, straight ahead
    // scores 100 and 60 degrees off scores 150, so a widget dead ahead beats that one up to 150
    // away.
    float score = dist * (2.0f - along);
    if (score < bestScore) {
      bestScore = score;
      best = w;
    }
  }
  if (!best) return;
  selected_ = best;
  if (Widget* s = DraggerFor(best)) s->Reveal(best->GetRect());
}

void Canvas::Submit() {
  Widget* w = selected_.Get();
  if (w && Reachable(w)) w->OnSubmit();
}

void Canvas::UpdateWidgets(float dt) {
  // The index and re-read size stay valid even if an update changes order_.
  for (size_t i = 0; i < order_.size(); ++i) order_[i].widget->OnUiUpdate(dt);
}

void Canvas::BuildDrawList(DrawList& out, FontLibrary* fonts) const {
  for (auto& e : order_) {
    DrawContext ctx;
    ctx.list = &out;
    ctx.scale = scale_;
    ctx.fonts = fonts;
    ctx.clipped = e.clipped;
    ctx.clip = e.clip.Scaled(scale_);
    e.widget->Draw(ctx);
  }
  Widget* sel = selected_.Get();
  const Entry* se = sel ? EntryOf(sel) : nullptr;
  // Added last, so the frame lies over the widgets.
  if (focusVisible_ && se && InView(*se)) {
    Rect r = sel->GetRect().Scaled(scale_);
    // At a scale of 0.25 the 4 units would be 1 pixel, so 2 is used.
    float t = std::max(2.0f, 4.0f * scale_);
    // The top and bottom strips run over the corners: width 100 with t = 4 makes them 108 wide.
    for (Rect edge : {Rect{r.x - t, r.y - t, r.w + 2 * t, t}, Rect{r.x - t, r.Bottom(), r.w + 2 * t, t},
                      Rect{r.x - t, r.y, t, r.h}, Rect{r.Right(), r.y, t, r.h}}) {
      DrawQuad q;
      q.rect = edge;
      q.color = focusColor;
      if (se->clipped) {
        q.clipped = true;
        q.clip = se->clip.Scaled(scale_);
      }
      out.quads.push_back(q);
    }
  }
}

}  // namespace engine::ui
