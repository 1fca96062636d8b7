/*
 * Polls the Back inputs each frame and answers a press by searching the panel list from its end.
 */
#include "game/BackNavigation.h"

#include "engine/input/Input.h"

bool BackNavigation::GoBack() {
  for (auto& b : busy)
    if (auto* o = b.Get(); o && o->ActiveInHierarchy()) return false;
  for (size_t i = entries.size(); i-- > 0;) {
    auto* o = entries[i].panel.Get();
    if (!o || !o->ActiveInHierarchy()) continue;
    if (entries[i].back) entries[i].back();
    // A showing panel without an operation still counts as handled, so nothing beneath it reacts.
    return true;
  }
  return false;
}

void BackNavigation::OnFrame() {
  auto* in = engine::FindInput(GetWorld());
  if (!in) return;
  if (in->GetKeyDown(engine::key::Escape) || in->GetKeyDown(engine::key::AppBack) ||
      in->GamepadButtonDown(engine::GamepadButton::B))
    GoBack();
}
