#pragma once
// content/ui_demo: the widget, sound and input demo ("skidpan --scene ui-demo"):
// every widget kind, a synthesised sound for each button, a live view of the
// input axes and buttons, touch controls, and labels over objects in 3D.
// Depends on engine/ui, engine/audio, engine/input, engine/render.
#include <string>

#include "engine/app/App.h"

namespace content {

void AddUiDemoScene(engine::SceneCatalog& catalog);
// Fills a scene with the demo; `script` is "", "tour" or "panel" (see DemoScript).
void BuildUiDemo(engine::Scene& scene, const std::string& script);

}  // namespace content
