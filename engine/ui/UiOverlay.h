#pragma once
// The bridge from the widgets to the renderer: an overlay layer that, while
// the renderer draws its overlay, tells the ui system the drawable's size,
// collects the widgets' drawing and hands it over as overlay quads. It also
// keeps the textures widgets show (font atlases, pictures, a camera's render
// texture) under the small ids widgets use.
//
//   auto& ui = app.AddSystem<engine::ui::UiSystem>(fontsDir);
//   app.AddSystem<engine::ui::UiDrawSystem>(ui);  // finds the world's renderer itself
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Overlay.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

class UiOverlay : public OverlayLayer {
 public:
  UiOverlay(UiSystem& ui, World& world);
  void DrawOverlay(Overlay& overlay) override;

  // An id for Image::texture that shows a camera's picture (a minimap).
  TextureId Register(RenderTextureRef texture);
  size_t LastQuadCount() const { return list_.quads.size(); }

 private:
  UiSystem& ui_;
  World& world_;
  DrawList list_;
  std::vector<TextureRef> textures_;  // the ui system's pictures, made on first draw
  std::vector<RenderTextureRef> renderTextures_;
};

// Owns a UiOverlay and adds it to the world's renderer (the GL one or the
// headless null one) at the first frame that has one.
class UiDrawSystem : public WorldSystem {
 public:
  explicit UiDrawSystem(UiSystem& ui) : ui_(ui) {}
  void BeginFrame(World& world) override;
  // Null until a renderer was found.
  UiOverlay* Bridge() { return bridge_.get(); }

 private:
  UiSystem& ui_;
  std::unique_ptr<UiOverlay> bridge_;
  Renderer* renderer_ = nullptr;
};

}  // namespace engine::ui
