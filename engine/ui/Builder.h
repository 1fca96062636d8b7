#pragma once
// Short ways to build widget trees in scene code: each makes a scene object
// under `parent` with the widget (and its children: a button's label, a
// slider's track, fill and handle, a toggle's box and mark, a scroll view's
// content) placed by anchor, position and size in canvas units.
#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchControls.h"

namespace engine::ui {

struct Place {
  Anchor anchor = Anchor::Center;
  Vector2 position;
  Vector2 size{200, 80};
};

Canvas& MakeCanvas(Scene& scene, std::string name = "Canvas", int sortOrder = 0);

template <class W>
W& Make(Transform& parent, std::string name, const Place& at) {
  SceneObject& o = parent.Object().GetScene().CreateObject(std::move(name), &parent);
  W& w = o.AddComponent<W>();
  w.Place(at.anchor, at.position, at.size);
  return w;
}

Image& MakeImage(Transform& parent, std::string name, const Place& at, Color color, float cornerRadius = 0);
Label& MakeLabel(Transform& parent, std::string name, const Place& at, std::string text, float fontSize = 36,
                 Color color = Color::White(), HAlign h = HAlign::Center);
Button& MakeButton(Transform& parent, std::string name, const Place& at, std::string text, Color color,
                   std::function<void()> onClick = {}, float fontSize = 36);
// A bar: track image, fill image and, when interactable, a round handle.
Slider& MakeSlider(Transform& parent, std::string name, const Place& at, float minValue, float maxValue, float value,
                   Color track, Color fill, bool interactable = true);
Toggle& MakeToggle(Transform& parent, std::string name, const Place& at, std::string text, bool on, Color box,
                   Color mark);
// The content is `contentSize` canvas units, anchored at the view's top left.
ScrollView& MakeScrollView(Transform& parent, std::string name, const Place& at, Vector2 contentSize,
                           bool horizontal, Color background = Color::Clear());
TouchButton& MakeTouchButton(Transform& parent, std::string name, const Place& at, std::string text, Color color);
TouchSteering& MakeTouchSteering(Transform& parent, std::string name, const Place& at, std::string axis,
                                 Color track, Color knob);

}  // namespace engine::ui
