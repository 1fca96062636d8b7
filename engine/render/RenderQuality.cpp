/*
 * Resolves a quality level from text, a stored number or the kind of renderer, and maps it to
 * renderer options. Automatic stands for no choice made until ChooseRenderQuality replaces it with
 * a real level.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>

namespace engine {

// The match is exact and case-sensitive, and out keeps its value when nothing matches.
bool ParseRenderQuality(std::string_view text, RenderQuality& out) {
  struct Name {
    const char* text;
    RenderQuality q;
  } names[] = {{"auto", RenderQuality::Automatic},
               {"low", RenderQuality::Low},
               {"medium", RenderQuality::Medium},
               {"high", RenderQuality::High}};
  for (const Name& n : names)
    if (text == n.text) {
      out = n.q;
      return true;
    }
  return false;
}

const char* RenderQualityName(RenderQuality q) {
  switch (q) {
    case RenderQuality::Low: return "low";
    case RenderQuality::Medium: return "medium";
    case RenderQuality::High: return "high";
    case RenderQuality::Automatic: break;
  }
  return "auto";
}

RenderQuality RenderQualityFromStored(int value) {
  // The range is checked before the cast, so 0 or 7 gives Automatic and 2 gives Medium.
  return value >= 1 && value <= 3 ? RenderQuality(value) : RenderQuality::Automatic;
}

RenderQuality ChooseRenderQuality(RenderQuality asked, RenderQuality saved, bool softwareRenderer) {
  // A saved Medium wins even on a software renderer; the renderer decides only when both choices
  // are Automatic.
  if (asked != RenderQuality::Automatic) return asked;
  if (saved != RenderQuality::Automatic) return saved;
  return softwareRenderer ? RenderQuality::Low : RenderQuality::High;
}

// Fields that a case leaves alone keep the GlRendererOptions defaults, as pixelFog and renderScale
// do for Medium, so changing a default also changes those levels.
GlRendererOptions RendererOptionsFor(RenderQuality q) {
  GlRendererOptions o;
  switch (q) {
    case RenderQuality::Low:
      // No multisampling, a small shadow map over the nearest stretch, one shadow tap.
      o.msaaSamples = 0;
      o.shadowMapSize = 1024;
      o.softShadows = false;
      o.pixelFog = false;
      o.farMeshes = true;
      o.maxShadowDistance = 35.0f;
      o.renderTextureEvery = 2;
      o.renderScale = 2.0f / 3.0f;
      break;
    case RenderQuality::Medium:
      o.msaaSamples = 2;
      o.shadowMapSize = 1024;
      o.softShadows = true;
      o.maxShadowDistance = 50.0f;
      break;
    case RenderQuality::High:
    case RenderQuality::Automatic:
      o.msaaSamples = 4;
      o.shadowMapSize = 2048;
      o.softShadows = true;
      o.maxShadowDistance = 0;
      break;
  }
  return o;
}

}  // namespace engine
