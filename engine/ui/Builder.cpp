/*
 * Builds ready-made widgets as scene objects. Except for the canvas, which starts a tree of its
 * own, each function goes through Make, which creates an object under the parent, adds the
 * component and places it; the function then sets the look and adds any child images or labels.
 * Composite widgets keep links to the children they drive, and a starting value is applied after
 * those links are set.
 */
#include "engine/ui/Builder.h"

namespace engine::ui {

Canvas& MakeCanvas(Scene& scene, std::string name, int sortOrder) {
  Canvas& c = scene.CreateObject(std::move(name)).AddComponent<Canvas>();
  c.sortOrder = sortOrder;
  return c;
}

Image& MakeImage(Transform& parent, std::string name, const Place& at, Color color, float cornerRadius) {
  Image& i = Make<Image>(parent, std::move(name), at);
  i.color = color;
  i.cornerRadius = cornerRadius;
  return i;
}

Label& MakeLabel(Transform& parent, std::string name, const Place& at, std::string text, float fontSize, Color color,
                 HAlign h) {
  Label& l = Make<Label>(parent, std::move(name), at);
  l.text = std::move(text);
  l.fontSize = fontSize;
  l.color = color;
  l.hAlign = h;
  return l;
}

Button& MakeButton(Transform& parent, std::string name, const Place& at, std::string text, Color color,
                   std::function<void()> onClick, float fontSize) {
  // The name is copied, not moved, because the label's name is built from it below.
  Button& b = Make<Button>(parent, name, at);
  b.color = color;
  b.cornerRadius = 16;
  if (onClick) b.onClick.AddListener(std::move(onClick));
  if (!text.empty()) MakeLabel(b.GetTransform(), name + " Text", {Anchor::Stretch, {}, {}}, std::move(text), fontSize);
  return b;
}

Slider& MakeSlider(Transform& parent, std::string name, const Place& at, float minValue, float maxValue, float value,
                   Color track, Color fill, bool interactable) {
  Slider& s = Make<Slider>(parent, name, at);
  s.minValue = minValue;
  s.maxValue = maxValue;
  s.interactable = interactable;
  float radius = at.size.y * 0.5f;
  Image& bg = MakeImage(s.GetTransform(), name + " Track", {Anchor::Stretch, {}, {}}, track, radius);
  // Hit tests skip the decoration, so a press lands on the slider behind it.
  bg.raycastTarget = false;
  Image& f = MakeImage(s.GetTransform(), name + " Fill", {Anchor::Stretch, {}, {}}, fill, radius);
  f.raycastTarget = false;
  // Pivoting at the middle of the left edge keeps that edge in place when the width changes.
  f.pivot = {0, 0.5f};
  s.fill = &f;
  if (interactable) {
    // A bar 40 high gets a 64-unit handle with radius 32, a circle that stands out above and
    // below.
    float d = at.size.y * 1.6f;
    Image& h = MakeImage(s.GetTransform(), name + " Handle", {Anchor::Center, {}, {d, d}}, Color::White(), d * 0.5f);
    h.raycastTarget = false;
    s.handle = &h;
  }
  s.SetValue(value, false);
  return s;
}

Toggle& MakeToggle(Transform& parent, std::string name, const Place& at, std::string text, bool on, Color box,
                   Color mark) {
  Toggle& t = Make<Toggle>(parent, name, at);
  t.color = Color::Clear();
  float side = at.size.y;
  Image& b = MakeImage(t.GetTransform(), name + " Box", {Anchor::Left, {}, {side, side}}, box, side * 0.2f);
  b.raycastTarget = false;
  Image& m = MakeImage(b.GetTransform(), name + " Mark", {Anchor::Stretch, {}, {-side * 0.4f, -side * 0.4f}}, mark,
                       side * 0.12f);
  m.raycastTarget = false;
  t.checkmark = &m;
  // The offset is half the width taken off, 30 and 60 for a height of 50, so with a centred pivot
  // just the left edge moves in, past the box.
  Label& l = MakeLabel(t.GetTransform(), name + " Text", {Anchor::Stretch, {side * 0.6f, 0}, {-side * 1.2f, 0}},
                       std::move(text), at.size.y * 0.6f, Color::White(), HAlign::Left);
  (void)l;
  // Needs the checkmark link above: SetIsOn shows or hides the mark even when the state is
  // unchanged, so a toggle that starts off hides it here. No listener is called.
  t.SetIsOn(on, false);
  return t;
}

ScrollView& MakeScrollView(Transform& parent, std::string name, const Place& at, Vector2 contentSize, bool horizontal,
                           Color background) {
  ScrollView& v = Make<ScrollView>(parent, name, at);
  v.color = background;
  v.horizontal = horizontal;
  v.vertical = !horizontal;
  Widget& content = Make<Widget>(v.GetTransform(), name + " Content", {Anchor::TopLeft, {}, contentSize});
  v.content = &content;
  return v;
}

TouchButton& MakeTouchButton(Transform& parent, std::string name, const Place& at, std::string text, Color color) {
  TouchButton& b = Make<TouchButton>(parent, name, at);
  b.color = color;
  // Half the shorter side: 200 by 120 gives radius 60, so the short ends are round.
  b.cornerRadius = std::min(at.size.x, at.size.y) * 0.5f;
  if (!text.empty())
    MakeLabel(b.GetTransform(), name + " Text", {Anchor::Stretch, {}, {}}, std::move(text), at.size.y * 0.26f);
  return b;
}

TouchSteering& MakeTouchSteering(Transform& parent, std::string name, const Place& at, std::string axis, Color track,
                                 Color knob) {
  TouchSteering& s = Make<TouchSteering>(parent, name, at);
  s.axisName = std::move(axis);
  s.color = track;
  s.cornerRadius = at.size.y * 0.5f;
  // A track 100 high gets a round knob 90 across.
  float d = at.size.y * 0.9f;
  Image& k = MakeImage(s.GetTransform(), name + " Knob", {Anchor::Center, {}, {d, d}}, knob, d * 0.5f);
  k.raycastTarget = false;
  s.knob = &k;
  return s;
}

}  // namespace engine::ui
