#pragma once
// The demo's moving parts: the live view of the input axes and buttons, a box
// that circles (with a label over it), the meter that charges and drains, and
// the camera hand-off that places labels over 3D objects.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Ui.h"

namespace content::ui_demo {

// One row of the axes view: an axis shown by a slider and its value, or a
// button (or a key) shown by a lamp.
struct AxisRow {
  std::string axis;
  engine::Ref<engine::ui::Slider> bar;
  engine::Ref<engine::ui::Label> value;
};
struct LampRow {
  std::string button;  // empty: the key below
  int key = 0;
  engine::Ref<engine::ui::Image> lamp;
};

class InputView : public engine::Component {
 public:
  std::vector<AxisRow> axes;
  std::vector<LampRow> lamps;
  engine::Ref<engine::ui::Label> devices;
  void OnFrame() override;
};

class Orbiter : public engine::Component {
 public:
  engine::Vector3 centre;
  float radius = 3.0f;
  float degreesPerSecond = 40.0f;
  float angle = 0.0f;
  void OnFrame() override;
};

// A boost-style meter: its fill grows, turns green when full, drains, repeats.
class ChargingMeter : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> fill;
  float period = 4.0f;
  void OnFrame() override;

 private:
  float t_ = 0.0f;
};

// Gives the canvas the main camera's view each frame, for the world labels.
class LabelCamera : public engine::Component {
 public:
  engine::Ref<engine::ui::Canvas> canvas;
  void OnFrame() override;
};

}  // namespace content::ui_demo

namespace content::ui_demo {
// Keeps shared state alive for the life of its object.
class Holder : public engine::Component {
 public:
  std::shared_ptr<void> state;
};
}  // namespace content::ui_demo

namespace content::ui_demo {
// Drives the demo through the input system as a player would, frame by frame,
// for screenshots and smoke runs: "tour" (focus, clicks, tweens, touch
// controls held, a scrolled list) or "panel" (the modal panel opened).
class DemoScript : public engine::Component {
 public:
  std::string script = "tour";
  void OnFrame() override;

 private:
  engine::Vector2 At(const char* object, float fx = 0.5f, float fy = 0.5f) const;
  int frame_ = 0;
  engine::Vector2 dragStart_;
};
}  // namespace content::ui_demo
