#include "content/freedrive/TouchLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Builder.h"
#include "input/InputManager.h"

namespace content {

using engine::Color;
using engine::Vector2;
using engine::ui::Anchor;
using engine::ui::Place;

namespace {
// On a desktop the on-screen controls stay hidden until a finger touches the
// screen (the mouse alone does not count); a touch screen shows them at once.
class ShowOnTouch : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> controls;
  void OnFrame() override {
    engine::SceneObject* c = controls.Get();
    auto* input = GetWorld().GetSystem<engine::InputSystem>();
    if (!c || c->ActiveSelf() || !input) return;
    for (const engine::Pointer& p : input->Pointers())
      if (!p.IsMouse()) c->SetActive(true);
  }
};

// Auto-accelerate: while the on-screen controls show, the kart drives on by
// itself and lets go only while the brake is held.
class AutoAccelerate : public engine::Component {
 public:
  engine::Ref<Skidpan::InputManager> input;
  void OnActivate() override { Set(1.0f); }
  void OnDeactivate() override { Set(0.0f); }
  void Set(float v) {
    if (auto* m = input.Get()) m->SetAccelMobile(v);
  }
};

// The same place seen in a mirror (steering under the right thumb).
Place Mirrored(Place p) {
  switch (p.anchor) {
    case Anchor::BottomLeft: p.anchor = Anchor::BottomRight; break;
    case Anchor::BottomRight: p.anchor = Anchor::BottomLeft; break;
    default: break;
  }
  p.position.x = -p.position.x;
  return p;
}
}  // namespace

void BuildTouchLayout(engine::Scene& scene, Skidpan::InputManager& input, bool showAtOnce) {
  engine::ui::Canvas& canvas = engine::ui::MakeCanvas(scene, "TouchControls", 10);
  if (!showAtOnce) {
    canvas.Object().SetActive(false);
    scene.CreateObject("TouchControlsWatch").AddComponent<ShowOnTouch>().controls = &canvas.Object();
  }
  engine::Transform& root = canvas.GetTransform();
  engine::Ref<Skidpan::InputManager> im = &input;
  auto* store = scene.GetWorld().Service<engine::SettingsStore>();
  const bool mirror = store && store->GetInt(kSteerSideKey) == 1;
  const bool autoAccel = store && store->GetInt(kAutoAccelerateKey) == 1;
  auto at = [mirror](Place p) { return mirror ? Mirrored(p) : p; };
  AutoAccelerate* cruise = nullptr;
  if (autoAccel) {
    cruise = &canvas.Object().AddComponent<AutoAccelerate>();
    cruise->input = im;
  }
  const Color glass = Color::Hex(0x101820, 0.35f);
  const Color knob = Color::Hex(0xffffff, 0.8f);

  // Left thumb: a wide steering strip along the bottom left.
  auto& steer = engine::ui::MakeTouchSteering(root, "Steer", at({Anchor::BottomLeft, {70, -70}, {620, 200}}), "TouchSteer",
                                              glass, knob);
  steer.onValueChanged.AddListener([im](float v) {
    if (auto* m = im.Get()) m->SetSteerMobile(v);
  });

  // Right thumb: accelerate is the big one nearest the thumb, brake beside it,
  // drift above them and boost and item at the top of the reach.
  struct Pedal {
    const char* name;
    const char* text;
    Place at;
    Color color;
    void (*press)(Skidpan::InputManager&, bool);
  };
  const Pedal pedals[] = {
      {"Accelerate", "GO", {Anchor::BottomRight, {-70, -70}, {240, 240}}, Color::Hex(0x2fbf71, 0.7f),
       [](Skidpan::InputManager& m, bool on) { m.SetAccelMobile(on ? 1.0f : 0.0f); }},
      {"Brake", "BRAKE", {Anchor::BottomRight, {-340, -70}, {180, 180}}, Color::Hex(0xe5484d, 0.7f),
       [](Skidpan::InputManager& m, bool on) { m.SetBrakeMobile(on ? 1.0f : 0.0f); }},
      {"Drift", "DRIFT", {Anchor::BottomRight, {-120, -340}, {200, 150}}, Color::Hex(0xf5a524, 0.7f),
       [](Skidpan::InputManager& m, bool on) { m.SetDriftMobile(on); }},
      {"Boost", "BOOST", {Anchor::BottomRight, {-360, -300}, {170, 130}}, Color::Hex(0x3e8ef7, 0.7f),
       [](Skidpan::InputManager& m, bool on) { m.SetBoostMobile(on); }},
  };
  engine::Ref<AutoAccelerate> cruiseRef = cruise;
  for (const Pedal& p : pedals) {
    // With auto-accelerate the GO pedal has nothing to do.
    if (autoAccel && std::string_view(p.name) == "Accelerate") continue;
    auto& b = engine::ui::MakeTouchButton(root, p.name, at(p.at), p.text, p.color);
    auto press = p.press;
    bool brake = std::string_view(p.name) == "Brake";
    b.onPress.AddListener([im, press, brake, cruiseRef] {
      if (auto* m = im.Get()) press(*m, true);
      if (auto* c = cruiseRef.Get(); c && brake) c->Set(0.0f);
    });
    b.onRelease.AddListener([im, press, brake, cruiseRef] {
      if (auto* m = im.Get()) press(*m, false);
      if (auto* c = cruiseRef.Get(); c && brake && c->IsActiveAndEnabled()) c->Set(1.0f);
    });
  }
  auto& item = engine::ui::MakeTouchButton(root, "Item", at({Anchor::BottomRight, {-150, -530}, {150, 150}}), "ITEM",
                                           Color::Hex(0xb15cf0, 0.7f));
  item.onPress.AddListener([im] {
    if (auto* m = im.Get()) m->PressItemMobile();
  });
}

}  // namespace content
