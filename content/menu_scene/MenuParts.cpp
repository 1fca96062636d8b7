/*
 * Hooks that keep the menus in step with the screen, the focus and the frame clock. The two
 * fitting components reread the screen size from UiSystem each frame, so a resize or rotation
 * needs no event. The show and hide behaviours act purely on activation, so switching a panel's
 * object on or off is enough to drive them.
 */
#include "content/menu_scene/MenuParts.h"

#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

namespace content::menu {

float CanvasFit::MatchFor(engine::Vector2 screen) {
  // Written as a negation so that NaN falls in here along with zero and negative sizes.
  if (!(screen.x > 0 && screen.y > 0)) return 1.0f;
  // The small tolerance keeps rounding at exactly 16:9 from flipping the match to width.
  return screen.x / screen.y >= 1920.0f / 1080.0f - 1e-4f ? 1.0f : 0.0f;
}

void CanvasFit::Fit() {
  auto* canvas = GetComponent<engine::ui::Canvas>();
  auto* ui = GetWorld().GetSystem<engine::ui::UiSystem>();
  if (canvas && ui) canvas->matchWidthOrHeight = MatchFor(ui->ScreenSize());
}

std::string PanelMarker::Showing(engine::World& world) {
  std::vector<PanelMarker*> panels;
  world.FindObjectsOfType<PanelMarker>(panels);
  PanelMarker* top = nullptr;
  // On equal layers the one found last wins.
  for (PanelMarker* p : panels)
    if (!top || p->layer >= top->layer) top = p;
  return top ? top->Object().name : std::string();
}

void PanelFocus::OnActivate() {
  engine::ui::Widget* w = first.Get();
  if (!w) return;
  auto* canvas = w->GetComponentInParent<engine::ui::Canvas>();
  if (!canvas) return;
  canvas->firstSelected = w;
  // Someone steering with keys or a gamepad gets the focus at once.
  bool steering = false;
  std::vector<engine::ui::Canvas*> canvases;
  // Every canvas is asked, because a dialog opens on its own canvas while the visible focus may
  // still be on the panels' one.
  GetWorld().FindObjectsOfType<engine::ui::Canvas>(canvases);
  for (auto* c : canvases) steering = steering || c->FocusVisible();
  if (steering)
    canvas->Select(w);
  else
    canvas->Select(nullptr);
}

void ShowWithPanel::OnActivate() {
  if (auto* t = target.Get()) t->SetActive(true);
}

void ShowWithPanel::OnDeactivate() {
  if (auto* t = target.Get()) t->SetActive(false);
}

void Turntable::OnFrame() {
  angle_ += degreesPerSecond * GetTime().unscaledDeltaTime;
  // One subtraction is enough while a frame turns less than a full circle; it keeps the angle
  // small and so precise.
  if (angle_ >= 360.0f) angle_ -= 360.0f;
  GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, angle_, 0));
}

float FitView::FieldOfViewFor(float fov, engine::Vector2 screen) {
  const float wide = 16.0f / 9.0f;
  if (!(screen.x > 0 && screen.y > 0) || screen.x / screen.y >= wide) return fov;
  float half = fov * 0.5f * float(M_PI) / 180.0f;
  // The tangent of the half angle is scaled, not the angle, since that is what view width is
  // proportional to. 36 degrees at 4:3 is scaled by 4/3 and becomes about 47.
  float widened = 2.0f * std::atan(std::tan(half) * wide / (screen.x / screen.y));
  return widened * 180.0f / float(M_PI);
}

void FitView::OnFrame() {
  auto* camera = GetComponent<engine::Camera>();
  auto* ui = GetWorld().GetSystem<engine::ui::UiSystem>();
  if (camera && ui) camera->fieldOfView = FieldOfViewFor(fieldOfView16x9, ui->ScreenSize());
}

void ShoulderPaging::OnFrame() {
  auto* in = engine::FindInput(GetWorld());
  if (!in) return;
  for (auto& b : blockers)
    if (auto* o = b.Get(); o && o->ActiveInHierarchy()) return;
  bool left = in->GamepadButtonDown(engine::GamepadButton::LeftShoulder) || in->GetKeyDown(engine::key::Q);
  bool right = in->GamepadButtonDown(engine::GamepadButton::RightShoulder) || in->GetKeyDown(engine::key::E);
  if (left && previous) previous();
  if (right && next) next();
}

// The flag belongs to the UiSystem and holders are not counted, so the latest call decides.
void HoldNavigation::Set(bool on) {
  if (auto* ui = GetWorld().GetSystem<engine::ui::UiSystem>()) ui->navigation = on;
}

}  // namespace content::menu
