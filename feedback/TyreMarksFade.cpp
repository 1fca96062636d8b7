#include "feedback/TyreMarksFade.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Skidpan {

void TireMark::OnFrame() {
  const float dt = GetTime().deltaTime;
  if (!fading) {
    if (lifeTime > 0)
      lifeTime = std::max(0.0f, lifeTime - dt);
    else if (lifeTime == 0)
      fading = true;
    return;
  }
  if (alpha <= 0) {
    GetWorld().Destroy(Object());
    return;
  }
  const float loss = fadeRate * dt;
  alpha -= loss;
  if (colors.empty()) return;
  // Alpha stops at 0: a negative vertex alpha would blend as a bright smear.
  for (engine::Color& c : colors) c.a = std::max(0.0f, c.a - loss);
  if (mesh) mesh->SetColors(colors);
}

}  // namespace Skidpan
