#pragma once
// Where the input manager's standard channel reads its controls: named axes,
// held buttons, buttons that went down this frame, and key-down by key code.
// The game reads the engine's input system through EngineControls; tests give
// a scripted source instead.
#include <string_view>

namespace engine {
class World;
}

namespace Skidpan {

class ControlSource {
 public:
  virtual ~ControlSource() = default;
  virtual float Axis(std::string_view name) = 0;
  virtual bool Button(std::string_view name) = 0;
  virtual bool ButtonDown(std::string_view name) = 0;
  virtual bool KeyDown(int keyCode) = 0;
};

// The engine's input system of a world; reads 0/false when the world has none.
ControlSource& EngineControls(engine::World& world);

}  // namespace Skidpan
