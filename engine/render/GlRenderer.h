#pragma once
// The OpenGL ES 3.0 renderer. Needs a current GL ES 3.0 context when made
// (engine/app's SdlPlatform makes one) and draws each frame into an off-screen
// picture (multisampled when asked and offered), resolved into a single-sample
// texture that is drawn onto the window, so the last frame can always be read
// back for a screenshot.
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

namespace gl {
struct State;
}

struct GlRendererOptions {
  int msaaSamples = 4;       // 0 or 1: no multisampling
  int shadowMapSize = 2048;  // texels per side; 0: no shadows
  bool softShadows = true;   // filtered shadow edges (five taps) or one tap
  bool farMeshes = false;    // renderers far from the camera draw their coarse far mesh
  bool pixelFog = true;      // fog worked out per pixel, or per vertex (cheaper to fill)
  float maxShadowDistance = 0;  // m; caps the environment's shadow distance (0: no cap)
  int renderTextureEvery = 1;   // cameras drawing into pictures (minimaps) draw every Nth frame
  float renderScale = 1.0f;     // without multisampling: the 3D picture at this share of the
                                // window's size, scaled up; the overlay stays sharp
};

class GlRenderer final : public Renderer {
 public:
  explicit GlRenderer(GlRendererOptions options = {});
  ~GlRenderer() override;

  // False when the GPU could not set up the programs or buffers; the renderer
  // then draws nothing and InitError() says why.
  bool Ok() const { return ok_; }
  const std::string& InitError() const { return initError_; }

  bool ReadFrame(Bitmap& out, std::string& error) override;
  bool DrawsOnGpu() const override { return true; }
  void SetScreenSize(int width, int height) override;
  // Copies the last frame to the window's framebuffer (the platform calls it before swapping).
  void PresentToWindow();
  // The window's own pixels as they are before the swap (what PresentToWindow
  // put there), rows top to bottom; false with `error` set when unreadable.
  bool ReadWindow(Bitmap& out, std::string& error);
  // Samples per pixel of the frame actually drawn (0: none; less than asked
  // where the GPU offers fewer).
  int Multisampling() const;
  const GlRendererOptions& Options() const { return options_; }

  // The off-screen pictures the renderer holds: the frame's size, the 3D
  // picture's size (smaller when scaled), samples per pixel, whether a
  // full-size frame picture is kept (not when scaled: presenting puts the
  // scaled picture and the overlay onto the window), and the bytes they take,
  // counted as each is made and deleted.
  struct Buffers {
    int width = 0, height = 0;
    int sceneWidth = 0, sceneHeight = 0;
    int samples = 0;
    bool framePicture = false;
    size_t bytes = 0;
  };
  Buffers FrameBuffers() const;

 protected:
  void DrawFrame(World& world) override;

 private:
  void RemakeTargets();
  GlRendererOptions options_;
  std::unique_ptr<gl::State> state_;
  bool ok_ = false;
  std::string initError_;
};

// True when the current GL context draws on the CPU (Mesa's llvmpipe or
// softpipe, SwiftShader, ...). Needs a current context.
bool IsSoftwareRenderer();
// The current context's renderer name, for the log.
std::string GlRendererName();

}  // namespace engine
