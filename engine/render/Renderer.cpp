/*
 * Ends each frame in a fixed order: layers fill the overlay, the backend draws, then the overlay
 * is emptied and debug lines age.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

void Renderer::AddOverlayLayer(OverlayLayer* layer) {
  // Null and repeated layers are ignored, so no layer draws twice in a frame.
  if (layer && std::find(layers_.begin(), layers_.end(), layer) == layers_.end()) layers_.push_back(layer);
}

void Renderer::RemoveOverlayLayer(OverlayLayer* layer) { std::erase(layers_, layer); }

void Renderer::SetScreenSize(int width, int height) {
  screenSize_ = {float(std::max(1, width)), float(std::max(1, height))};
}

void Renderer::EndFrame(World& world) {
  overlay_.SetSize(screenSize_);
  for (OverlayLayer* layer : layers_) layer->DrawOverlay(overlay_);
  DrawFrame(world);
  overlay_.Clear();
  // Without elapsed time, lines age by a nominal 1/60 s and so still expire.
  debug_.Age(world.time.unscaledDeltaTime > 0 ? world.time.unscaledDeltaTime : 1.0f / 60.0f);
}

}  // namespace engine
