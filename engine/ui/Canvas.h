#pragma once
// The root of a widget tree: scales a 1920x1080 reference layout to the
// window, lays its widgets out, finds the widget under a pointer, hands
// presses, drags, the mouse wheel and keyboard/gamepad focus to widgets, and
// collects their drawing. Every scene object under the canvas's object that
// carries a Widget is part of it.
//
// Scaling: the canvas is `referenceResolution` scaled by the window's width
// ratio, its height ratio, or a blend of the two (`matchWidthOrHeight`, 0 =
// width, 1 = height). Matching height keeps the interface the same size on
// wide phones (19.5:9 and wider) and gives the extra room to the sides.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Canvas : public Component {
 public:
  Vector2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 1.0f;
  int sortOrder = 0;           // higher canvases are drawn later and hit first
  float dragThreshold = 12.0f; // canvas units a press moves before it becomes a drag
  Ref<Widget> firstSelected;   // what keyboard or gamepad focus starts on

  // --- layout ---
  void Layout(Vector2 screenPixels);
  float Scale() const { return scale_; }           // pixels per canvas unit
  Vector2 Size() const { return size_; }           // canvas units
  Vector2 ScreenSize() const { return screen_; }   // pixels
  Vector2 ScreenToCanvas(Vector2 px) const { return px / scale_; }
  Vector2 CanvasToScreen(Vector2 u) const { return u * scale_; }
  // The topmost widget that takes pointers (raycastTarget) at a screen point.
  Widget* HitTest(Vector2 screenPx) const;
  // The widget a press there goes to: the hit widget or its nearest ancestor that takes presses.
  Widget* PressTargetAt(Vector2 screenPx) const;

  // --- input (the ui system calls these; tests may too) ---
  // Returns true when the pointer belongs to this canvas (it went down on one of its widgets).
  bool ProcessPointer(const Pointer& p, float dt, bool claimedElsewhere);
  void ProcessHover(Vector2 mousePx, bool mouseSeen);
  bool ProcessWheel(Vector2 mousePx, float steps);
  // Moves the focus one step in a direction (x right, y down); the first step selects.
  void Navigate(Vector2 direction);
  void Submit();
  void Select(Widget* w);
  Widget* Selected() const { return selected_.Get(); }
  bool FocusVisible() const { return focusVisible_; }
  bool HasSelectable() const;
  bool IsCaptured(const Widget* w) const;

  // --- per frame ---
  void UpdateWidgets(float dt);
  void BuildDrawList(DrawList& out, FontLibrary* fonts) const;
  Color focusColor = Color::Hex(0xFFD23F);

  // The camera used to place world labels: its view-projection matrix and the
  // window it draws to.
  void SetCamera(const Matrix4& viewProjection) {
    viewProjection_ = viewProjection;
    hasCamera_ = true;
  }
  bool HasCamera() const { return hasCamera_; }
  const Matrix4& ViewProjection() const { return viewProjection_; }

  // Widgets in drawing order from the last layout.
  size_t WidgetCount() const { return order_.size(); }
  Widget* WidgetAt(size_t i) const { return order_[i].widget; }

 private:
  struct Entry {
    Widget* widget;
    bool clipped;
    Rect clip;  // canvas units
  };
  struct Capture {
    int64_t id = 0;
    Ref<Widget> pressed;
    Ref<Widget> dragger;
    bool dragging = false;
    Vector2 start, last;
  };
  void LayoutChildren(Transform& t, const Rect& parent, bool clipped, const Rect& clip);
  Widget* DraggerFor(Widget* w) const;
  bool Reachable(const Widget* w) const;
  const Entry* EntryOf(const Widget* w) const;
  // Its centre is not clipped away (by a scroll view).
  static bool InView(const Entry& e) { return !e.clipped || e.clip.Contains(e.widget->GetRect().Center()); }

  Vector2 screen_{1920, 1080};
  Vector2 size_{1920, 1080};
  float scale_ = 1.0f;
  std::vector<Entry> order_;
  std::vector<Capture> captures_;
  Ref<Widget> hovered_;
  Ref<Widget> selected_;
  bool focusVisible_ = false;
  Matrix4 viewProjection_;
  bool hasCamera_ = false;
};

}  // namespace engine::ui
