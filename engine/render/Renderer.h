#pragma once
// engine/render: drawing. A Renderer is the world system that draws the current
// scene at the end of every frame: each Camera (by depth; into its render
// texture or the screen), the MeshRenderers and ParticleEmitters it sees, the
// sky, sun, shadows, fog, debug lines, and then the 2D overlay.
// Two backends: GlRenderer (OpenGL ES 3.0, shaders in "#version 300 es") and
// NullRenderer (headless: touches no GPU, draws nothing, still runs overlay
// layers so widget code behaves the same).
// Depends on engine/core and libpng; GlRenderer alone (target engine_render_gl,
// part of the window platform) on OpenGL ES 3.0. Does not open windows or read
// input (engine/app's SdlPlatform does); knows nothing of the game.
//
// A content builder, in short:
//   auto mat = MakeMaterial();                          // lit, vertex colours
//   auto& crate = scene.CreateObject("Crate");
//   crate.GetTransform().SetPosition({0, 1, 5});
//   crate.AddComponent<MeshRenderer>(shapes::Box({1, 1, 1}, Color::Hex(0xd08040)), mat);
//   MeshBuilder b; b.Cone(...); b.Box(...); auto tree = b.Build();   // flat-shaded low-poly
//   auto& cam = scene.CreateObject("Camera").AddComponent<Camera>(); // looks along its +z
//   cam.nearClip = 0.3f;
//   auto& smoke = scene.CreateObject("Smoke").AddComponent<ParticleEmitter>(settings);
//   smoke.Play(); smoke.Stop(); smoke.IsEmitting();
//   if (auto* r = scene.GetWorld().GetSystem<Renderer>()) {
//     r->SetEnvironment(Environment::Look(EnvironmentLook::Sunset));
//     r->Debug().AddRay(from, dir, Color::Red());
//   }
// A tyre mark: a Mesh made with Mesh(true) (dynamic) on a MeshRenderer with a
// transparent material, given new arrays (SetVertices, SetTriangles, SetColors) as it grows.
// A minimap: a Camera with `target = CreateRenderTexture(256, 256)`, shown with
// renderer.GetOverlay().DrawRenderTexture(target, rect, tint, cornerRadius).
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Environment.h"
#include "engine/render/Overlay.h"
#include "engine/render/Texture.h"

namespace engine {

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;     // all passes, overlay included
  int meshesDrawn = 0;   // renderers that passed culling, summed over cameras
  int meshesCulled = 0;  // renderers outside a camera's view, summed over cameras
  int particles = 0;
  int overlayQuads = 0;
  long triangles = 0;
};

class Renderer : public WorldSystem {
 public:
  ~Renderer() override = default;

  void SetEnvironment(const Environment& env) { environment_ = env; }
  const Environment& GetEnvironment() const { return environment_; }

  Overlay& GetOverlay() { return overlay_; }
  void AddOverlayLayer(OverlayLayer* layer);
  void RemoveOverlayLayer(OverlayLayer* layer);
  DebugLines& Debug() { return debug_; }

  // Pictures for materials and the overlay (CPU side; uploaded when first drawn).
  TextureRef CreateTexture(int width, int height, const uint8_t* rgba) {
    return engine::CreateTexture(width, height, rgba);
  }
  RenderTextureRef CreateRenderTexture(int width, int height) {
    return engine::CreateRenderTexture(width, height);
  }

  // Drawable size in pixels (the window's; set by the platform).
  Vector2 ScreenSize() const { return screenSize_; }
  virtual void SetScreenSize(int width, int height);

  // The last frame drawn to the screen, rows top to bottom; false with `error`
  // set when there is none (the null renderer never has one).
  virtual bool ReadFrame(Bitmap& out, std::string& error) = 0;
  // True when this renderer touches a GPU.
  virtual bool DrawsOnGpu() const = 0;
  const RenderStats& Stats() const { return stats_; }

  void EndFrame(World& world) override;

 protected:
  // Draws the scene for one frame; the overlay has been filled by then.
  virtual void DrawFrame(World& world) = 0;
  Environment environment_;
  Overlay overlay_;
  DebugLines debug_;
  std::vector<OverlayLayer*> layers_;
  Vector2 screenSize_{1280, 720};
  RenderStats stats_;
};

// Headless: nothing is drawn and nothing of the GPU is touched. The overlay
// layers still run and the last frame's overlay commands stay readable.
class NullRenderer final : public Renderer {
 public:
  bool ReadFrame(Bitmap&, std::string& error) override {
    error = "the null renderer (headless run) draws nothing";
    return false;
  }
  bool DrawsOnGpu() const override { return false; }
  const std::vector<Overlay::Command>& LastOverlay() const { return lastOverlay_; }

 protected:
  void DrawFrame(World&) override { lastOverlay_ = overlay_.Commands(); }

 private:
  std::vector<Overlay::Command> lastOverlay_;
};

}  // namespace engine
