#pragma once
// content/render_demo: the "render-demo" scene, a showcase of drawing: lit and
// shadowed low-poly shapes on a ground, trees drawn instanced, a smoke
// emitter, a skid ribbon rebuilt every frame, and a top-down second camera
// whose picture sits in the top-right corner. `--look` picks one of the four
// environment looks. Depends on engine/app and engine/render; no physics.
#include "engine/app/App.h"
#include "engine/core/Math.h"
#include "engine/render/Environment.h"
#include "engine/render/Overlay.h"

namespace content {

void AddRenderDemoScene(engine::SceneCatalog& catalog);

// Where things are, for the scene tests and the bench.
namespace render_demo {
constexpr engine::Vector3 kCameraPosition{0, 7, -16};
constexpr engine::Vector3 kCameraTarget{0, 0.5f, 6};
constexpr float kCameraFov = 55.0f;
constexpr engine::Vector3 kPillarBase{-5, 0, 6};
constexpr engine::Vector3 kPillarSize{1.6f, 6, 1.6f};
constexpr engine::Vector3 kLitGround{5, 0, 1};  // open grass in full sun
constexpr float kMinimapSide = 240, kMinimapMargin = 16;
constexpr engine::Color kMinimapBorder = engine::Color(1, 1, 1, 1);

// Ground point in the middle of the pillar's shadow under the given sun.
engine::Vector3 PillarShadowPoint(const engine::Environment& env);
// Pixel (origin top left) where the main camera shows a world point on a screen of this size.
engine::Vector2 ProjectToScreen(engine::Vector3 world, engine::Vector2 screen);
// The corner picture's place on a screen of this size.
engine::Rect MinimapRect(engine::Vector2 screen);
// Builds the scene's objects (for benches that run it without the catalog).
void Build(engine::Scene& scene, engine::EnvironmentLook look);
}  // namespace render_demo

}  // namespace content
