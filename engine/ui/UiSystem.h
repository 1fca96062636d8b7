#pragma once
// The widgets' part of each frame. BeginFrame lays out every canvas of the
// current scene and hands them the frame's pointers, mouse hover and wheel
// (topmost canvas first) and keyboard/gamepad navigation (arrows, d-pad, left
// stick, Tab; Return, Space or the south button submits), then runs the
// widgets' own updates (scroll inertia). Render() lays out again and collects
// the drawing; the overlay bridge (UiOverlay.h) calls it while the renderer
// draws its overlay. Without a renderer, EndFrame keeps the layout current.
// Canvases are looked up by type only when the scene's components change.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"

namespace engine::ui {

class UiSystem : public WorldSystem {
 public:
  // fontsDir: where DejaVuSans.ttf and DejaVuSans-Bold.ttf are (assets/fonts).
  explicit UiSystem(std::string fontsDir);

  void BeginFrame(World& world) override;
  void EndFrame(World& world) override;

  // Window size in pixels (the overlay bridge sets it every frame).
  void SetScreenSize(Vector2 pixels);
  Vector2 ScreenSize() const { return screen_; }
  FontLibrary& Fonts() { return fonts_; }

  // Pictures for Image::texture, kept as RGBA8 pixels (rows top to bottom)
  // until the renderer first draws them; usable before any renderer exists.
  struct TexturePixels {
    int width = 0, height = 0;
    bool smooth = true;  // false: nearest pixel, for crisp pixel art
    std::vector<uint8_t> rgba;
  };
  TextureId AddTexture(int width, int height, const uint8_t* rgba, bool smooth = true);
  const TexturePixels* Texture(TextureId id) const;
  // Font atlases no text used for this many drawn frames are let go (their
  // pixels here, and the drawing bridge's texture, through TakeReleasedTextures).
  static constexpr uint64_t kKeepFontFrames = 600;
  // The picture ids let go since the last call; their ids are not used again.
  std::vector<TextureId> TakeReleasedTextures() { return std::exchange(released_, {}); }

  // Lays out the current scene's canvases and appends their drawing to `out`,
  // lowest sortOrder first.
  void Render(World& world, DrawList& out);
  // True when the last BeginFrame gave this pointer to a widget (so the game
  // should not also treat it as a camera drag, say).
  bool PointerOverUi(int64_t pointerId) const;

  bool navigation = true;
  float repeatDelay = 0.4f;     // s before a held direction repeats
  float repeatInterval = 0.12f; // s between repeats

 private:
  void Gather(World& world);
  void Navigate(World& world, float dt);

  FontLibrary fonts_;
  std::vector<TexturePixels> textures_;
  std::vector<TextureId> released_;
  Vector2 screen_{1280, 720};
  std::vector<Canvas*> canvases_;  // sortOrder ascending; valid during one call
  std::vector<Canvas*> found_;     // every canvas of the scene, as of foundVersion_
  const Scene* foundIn_ = nullptr;
  uint64_t foundVersion_ = 0;
  uint64_t renderedFrame_ = ~uint64_t(0) - 1;  // frame of the last Render (none yet)
  std::vector<int64_t> claimed_;
  Vector2 heldDir_;
  float heldTime_ = 0.0f;
  float nextRepeat_ = 0.0f;
};

}  // namespace engine::ui
