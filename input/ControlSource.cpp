/*
 * Adapts the engine's input system to the ControlSource interface, answering 0 or false when there
 * is none.
 */
#include "input/ControlSource.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace Skidpan {
namespace {

class EngineControlSource : public ControlSource {
 public:
  engine::InputSystem* input = nullptr;
  float Axis(std::string_view name) override { return input ? input->GetAxis(name) : 0.0f; }
  bool Button(std::string_view name) override { return input && input->GetButton(name); }
  bool ButtonDown(std::string_view name) override { return input && input->GetButtonDown(name); }
  bool KeyDown(int keyCode) override { return input && input->GetKeyDown(keyCode); }
};

}  // namespace

ControlSource& EngineControls(engine::World& world) {
  // One source serves the whole process and each call points it at the given world, so fetch it
  // again for each use instead of keeping it.
  static EngineControlSource source;
  source.input = world.GetSystem<engine::InputSystem>();
  return source;
}

}  // namespace Skidpan
