#pragma once
// Draws the test network's ads on the renderer's overlay, above the widgets:
// the banner and the medium rectangle at their anchors, and a full-screen ad
// (interstitial, rewarded with its countdown, app-open) over the frozen game
// with its close button. Every ad carries a "Test ad" tag.
//
// Add it after the widgets' overlay system, so its layer is drawn on top:
//   app.AddSystem<engine::ads::TestAdDrawing>(network, fontsDir);
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/TestAdNetwork.h"
#include "engine/render/Overlay.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Font.h"

namespace engine::ads {

class TestAdDrawing : public WorldSystem, public OverlayLayer {
 public:
  TestAdDrawing(TestAdNetwork& network, std::string fontsDir);
  ~TestAdDrawing() override;

  void BeginFrame(World& world) override;  // joins the renderer's overlay once there is one
  void DrawOverlay(Overlay& overlay) override;
  // Quads drawn by the last DrawOverlay (tests).
  size_t LastQuadCount() const { return lastQuads_; }

 private:
  void Text(Overlay& o, std::string_view text, const Rect& box, int px, ui::HAlign h, Color color, bool bold = false);
  void Tag(Overlay& o, float x, float y, float s);
  void DrawBanner(Overlay& o, const Rect& r, float s);
  void DrawMRec(Overlay& o, const Rect& r, float s);
  void DrawFullScreen(Overlay& o, AdFormat f, float s);

  TestAdNetwork& network_;
  ui::FontLibrary fonts_;
  std::vector<TextureRef> textures_;  // font atlases, by the id the font library gave them
  Renderer* renderer_ = nullptr;
  size_t lastQuads_ = 0;
};

}  // namespace engine::ads
