/*
 * Builds the world the widget tests run in and turns finger and key events into frames. Each event
 * is queued on the input system before the tick that handles it, so callers see its effect on
 * return.
 */
#include "UiTestWorld.h"

namespace engine::ui {

UiTestWorld::UiTestWorld() {
  world.AddSystem(&input);
  world.AddSystem(&ui);
  canvas = &MakeCanvas(world.CurrentScene());
  SetScreen(1920, 1080);
}

UiTestWorld::~UiTestWorld() {
  world.RemoveSystem(&ui);
  world.RemoveSystem(&input);
}

void UiTestWorld::SetScreen(float w, float h) {
  ui.SetScreenSize({w, h});
  input.SetScreenSize(int(w), int(h));
  // Flushes first so that widgets made since the last frame take part in the layout.
  world.Flush();
  canvas->Layout({w, h});
}

void UiTestWorld::Frame(int n) {
  for (int i = 0; i < n; ++i) world.Tick(kFrame);
}

void UiTestWorld::Tap(Vector2 px, int64_t finger) {
  Down(px, finger);
  Up(px, finger);
}
void UiTestWorld::Down(Vector2 px, int64_t finger) {
  input.TouchDown(finger, px);
  Frame();
}
void UiTestWorld::Move(Vector2 px, int64_t finger) {
  input.TouchMove(finger, px);
  Frame();
}
void UiTestWorld::Up(Vector2 px, int64_t finger) {
  input.TouchUp(finger, px);
  Frame();
}
void UiTestWorld::PressKey(int code) {
  input.SetKey(code, true);
  Frame();
  input.SetKey(code, false);
  Frame();
}

Vector2 UiTestWorld::CentreOf(const Widget& w) const { return w.ScreenRect().Center(); }

}  // namespace engine::ui
