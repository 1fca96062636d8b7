#pragma once
// The base of every widget: where it sits inside its parent widget (anchors,
// pivot, position, size, in canvas units) and the pointer, focus and drawing
// hooks the canvas calls. One widget per scene object; the object tree is the
// widget tree, so switching an object off hides its widgets (a panel).
//
// Layout, as canvas units with y down: the anchors pick a box inside the
// parent's rectangle (anchorMin..anchorMax as fractions); the widget's size is
// that box's size plus `size`; its pivot point sits at the box's pivot
// fraction plus `position`.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Canvas;
class FontLibrary;

enum class Anchor {
  TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight,
  Stretch,        // fills the parent (size is then a margin: negative shrinks)
  StretchTop,     // full width along the top
  StretchBottom,  // full width along the bottom
  StretchLeft,    // full height along the left
  StretchRight,   // full height along the right
};

struct PointerEvent {
  int64_t pointerId = 0;
  Vector2 position;  // canvas units
  Vector2 delta;     // canvas units since the last event
  Vector2 start;     // where it went down
  bool inside = false;  // over this widget now
  float dt = 0.0f;
};

struct DrawContext {
  DrawList* list = nullptr;
  float scale = 1.0f;  // pixels per canvas unit
  FontLibrary* fonts = nullptr;
  bool clipped = false;
  Rect clip;  // pixels
  float alpha = 1.0f;
  void Add(DrawQuad q) const;
};

class Widget : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 position;          // pivot offset from the anchors, canvas units
  Vector2 size{100, 100};    // canvas units added to the anchor box
  bool raycastTarget = true; // blocks and receives pointers
  RoutineId tween = 0;       // the value tween running on it (engine/ui/Tweens.h), 0 for none

  // Sets anchors and pivot together, with position and size.
  Widget& Place(Anchor a, Vector2 pos, Vector2 sz);
  Widget& SetAnchor(Anchor a);

  // The rectangle from the last layout, canvas units.
  const Rect& GetRect() const { return rect_; }
  Canvas* GetCanvas() const { return canvas_; }
  // Screen pixels of the last layout.
  Rect ScreenRect() const;

  // Computes this widget's rectangle inside `parent` (canvas units).
  static Rect Layout(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                     Vector2 size);

  // --- hooks the canvas calls ---
  // Takes presses (buttons, sliders, toggles, touch controls).
  virtual bool WantsPointer() const { return false; }
  // A press that moves past the drag threshold is handed to the nearest
  // ancestor that drags (a scroll view) unless the pressed widget drags itself.
  virtual bool HandlesDrag() const { return false; }
  virtual bool DragsContent() const { return false; }
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerMove(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerCancel() {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  virtual void OnScrollWheel(float) {}
  // Moves its content so `rect` (canvas units, a descendant's) is in view (scroll views).
  virtual void Reveal(const Rect& /*rect*/) {}
  // Keyboard and gamepad focus.
  virtual bool Selectable() const { return false; }
  virtual void OnSubmit() {}
  // A move of the focus: a widget may use it (a slider's left/right) and return true.
  virtual bool OnNavigate(Vector2 /*direction*/) { return false; }
  // Once per frame after layout, before drawing (unscaled frame seconds).
  virtual void OnUiUpdate(float /*dt*/) {}
  virtual void Draw(const DrawContext&) {}
  // Clips its children to its rectangle (scroll views).
  virtual bool ClipsChildren() const { return false; }
  // Its own rectangle, moved after layout (world labels); false keeps the layout.
  virtual bool OverrideRect(Rect&) { return false; }

  bool IsSelected() const;
  bool IsHovered() const { return hovered_; }

 private:
  friend class Canvas;
  Rect rect_;
  Canvas* canvas_ = nullptr;
  bool hovered_ = false;
};

}  // namespace engine::ui
