/*
 * Per-frame components that move the demo scene and can play it without a user. They copy input
 * state into widgets, circle an object, run a meter up and down and hand the camera's matrix to
 * the canvas. The scripted player feeds touches, keys and mouse positions into the same input
 * system that the input view reads, so its actions show up there too. Components that depend on
 * something else return early when it is missing.
 */
#include "content/ui_demo/DemoParts.h"

#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace content::ui_demo {

using namespace engine;

void InputView::OnFrame() {
  InputSystem* in = FindInput(GetWorld());
  if (!in) return;
  for (auto& row : axes) {
    float v = in->GetAxis(row.axis);
    if (row.bar) row.bar->SetValue(v, false);
    if (row.value) {
      char text[16];
      std::snprintf(text, sizeof text, "%+.2f", double(v));
      row.value->text = text;
    }
  }
  for (auto& row : lamps) {
    bool on = row.button.empty() ? in->GetKey(row.key) : in->GetButton(row.button);
    if (row.lamp) row.lamp->color = on ? Color::Hex(0x2ec4b6) : Color::Hex(0x3a3f52);
  }
  if (devices) {
    devices->text = "gamepads " + std::to_string(in->ConnectedGamepads()) + "   fingers " +
                    std::to_string(in->Pointers().size());
  }
}

// At the default 40 degrees per second a lap takes 9 seconds. The yaw is the negated angle, so the
// object keeps the same side towards the centre.
void Orbiter::OnFrame() {
  angle += degreesPerSecond * GetTime().deltaTime;
  float a = angle * kDeg2Rad;
  GetTransform().SetPose(centre + Vector3(std::cos(a) * radius, 0, std::sin(a) * radius),
                         Quaternion::Euler(0, -angle, 0));
}

void ChargingMeter::OnFrame() {
  ui::Image* f = fill.Get();
  if (!f) return;
  t_ = std::fmod(t_ + GetTime().deltaTime, period);
  float half = period * 0.5f;
  // With a period of 4, half is 2: a t_ of 1 gives 0.5 on the way up, and 3 gives 0.5 on the way
  // down.
  float amount = t_ < half ? t_ / half : 1.0f - (t_ - half) / half;
  f->fillAmount = amount;
  f->color = amount >= 0.8f ? Color::Hex(0x2ec4b6) : Color::Hex(0xe84a5f);
}

void LabelCamera::OnFrame() {
  ui::Canvas* c = canvas.Get();
  // Looked up on this component's own object, so it must sit beside the camera.
  Camera* cam = GetComponent<Camera>();
  if (!c || !cam) return;
  Vector2 screen = c->ScreenSize();
  c->SetCamera(cam->ProjectionMatrix(screen.x / screen.y) * cam->ViewMatrix());
}

}  // namespace content::ui_demo

namespace content::ui_demo {

using namespace engine;

Vector2 DemoScript::At(const char* object, float fx, float fy) const {
  SceneObject* o = GetWorld().Find(object);
  ui::Widget* w = o ? o->GetComponent<ui::Widget>() : nullptr;
  // An unknown name gives negative coordinates, outside the screen.
  if (!w) return {-100, -100};
  ui::Rect r = w->ScreenRect();
  return {r.x + r.w * fx, r.y + r.h * fy};
}

void DemoScript::OnFrame() {
  InputSystem* in = FindInput(GetWorld());
  if (!in) return;
  ++frame_;
  auto tap = [&](int64_t id, Vector2 p) {
    in->TouchDown(id, p);
    in->TouchUp(id, p);
  };
  // Any script other than "panel" falls through to the tour below.
  if (script == "panel") {
    if (frame_ == 5) tap(1, At("Open panel"));
    if (frame_ == 10) {
      in->SetMousePosition(At("Close"));  // hovered look on Close
    }
    return;
  }
  switch (frame_) {
    case 3: in->SetKey(key::Down, true); break;  // the first move selects a button
    case 4: in->SetKey(key::Down, false); break;
    case 6: in->SetKey(key::Return, true); break;  // and Return clicks it
    case 7: in->SetKey(key::Return, false); break;
    case 8: tap(1, At("Load")); break;
    case 10: tap(2, At("Add coins")); break;
    case 12: tap(3, At("Engine")); break;
    case 14:
      // Kept from before the scroll, because the button moves with the list and a later lookup
      // would give a different point.
      dragStart_ = At("Level 2");
      in->TouchDown(4, dragStart_);  // a drag on the list scrolls it
      break;
    case 16: in->TouchMove(4, dragStart_ - Vector2(60, 0)); break;
    case 18: in->TouchMove(4, dragStart_ - Vector2(120, 0)); break;
    case 19: in->TouchUp(4, dragStart_ - Vector2(120, 0)); break;
    case 20:
      in->TouchDown(5, At("Go"));                 // pedal held
      in->TouchDown(6, At("Steer", 0.8f, 0.5f));  // steering right
      in->SetKey(key::Z, true);                   // the item key held
      in->SetMousePosition(At("Whoosh"));          // hovered look
      break;
    case 24: in->SetKey(key::Down, true); break;  // focus down to the next button
    case 25: in->SetKey(key::Down, false); break;
    default: break;
  }
}

}  // namespace content::ui_demo
