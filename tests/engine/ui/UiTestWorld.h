#pragma once
// A world with input and widgets but no window, at a chosen screen size, and
// a finger to poke it with (positions in screen pixels).
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace engine::ui {

struct UiTestWorld : ::testing::Test {
  static constexpr float kFrame = 1.0f / 60.0f;
  InputSystem input;
  UiSystem ui{std::string(SKIDPAN_SOURCE_DIR) + "/assets/fonts"};
  World world;
  Canvas* canvas = nullptr;

  UiTestWorld();
  ~UiTestWorld() override;
  void SetScreen(float w, float h);
  Transform& Root() { return canvas->GetTransform(); }
  void Frame(int n = 1);
  // A whole tap: down in one frame, up in the next.
  void Tap(Vector2 px, int64_t finger = 1);
  void Down(Vector2 px, int64_t finger = 1);
  void Move(Vector2 px, int64_t finger = 1);
  void Up(Vector2 px, int64_t finger = 1);
  void PressKey(int code);  // down for one frame, then up
  // Screen centre of a widget's last layout.
  Vector2 CentreOf(const Widget& w) const;
};

}  // namespace engine::ui
