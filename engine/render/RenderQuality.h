#pragma once
// Graphics quality levels and what each costs the GPU. Low draws without
// multisampling and with a small shadow map of the nearest casters, for
// software renderers and weak phones; high is the full picture.
#include <string>
#include <string_view>

#include "engine/render/GlRenderer.h"

namespace engine {

// Stored in the settings store under kRenderQualityKey; 0 (never chosen) means automatic.
enum class RenderQuality { Automatic = 0, Low = 1, Medium = 2, High = 3 };

inline constexpr const char* kRenderQualityKey = "QualityLevel";

// "low", "medium", "high" (and "auto"); false for anything else.
bool ParseRenderQuality(std::string_view text, RenderQuality& out);
const char* RenderQualityName(RenderQuality q);
// A stored value, or Automatic when it is none of the levels (a damaged or future value).
RenderQuality RenderQualityFromStored(int value);

// The level a run draws at: the one asked for (command line), else the saved
// one, else low on a software renderer and high on a GPU.
RenderQuality ChooseRenderQuality(RenderQuality asked, RenderQuality saved, bool softwareRenderer);

GlRendererOptions RendererOptionsFor(RenderQuality q);

}  // namespace engine
