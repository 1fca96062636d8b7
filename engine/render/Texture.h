#pragma once
// Textures as the renderer sees them: CPU-side pictures that a backend uploads
// when it first needs them (and again when their version grows), and render
// textures that a camera draws into. Both are shared by reference; a backend
// frees its GPU copy when the last reference goes.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// A picture of 8-bit RGBA pixels, rows top to bottom.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes

  bool Empty() const { return width <= 0 || height <= 0; }
  const uint8_t* Pixel(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
  uint8_t* Pixel(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

enum class TextureFilter : uint8_t { Linear, Nearest };

class Texture {
 public:
  // Pixels are copied; rgba may be null for a transparent black texture.
  Texture(int width, int height, const uint8_t* rgba, TextureFilter filter = TextureFilter::Linear);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return image_.width; }
  int Height() const { return image_.height; }
  TextureFilter Filter() const { return filter_; }
  const Bitmap& Pixels() const { return image_; }
  // Replaces a w x h block at (x, y); parts outside the texture are ignored.
  void Update(int x, int y, int w, int h, const uint8_t* rgba);
  uint64_t Id() const { return id_; }
  uint32_t Version() const { return version_; }

 private:
  Bitmap image_;
  TextureFilter filter_;
  uint64_t id_;
  uint32_t version_ = 1;
};
using TextureRef = std::shared_ptr<Texture>;

// Creates a texture from RGBA8 pixels (rows top to bottom). Sizes below 1 become 1.
TextureRef CreateTexture(int width, int height, const uint8_t* rgba,
                         TextureFilter filter = TextureFilter::Linear);

// A picture a camera draws into (the minimap), shown by the overlay or a material.
class RenderTexture {
 public:
  RenderTexture(int width, int height);
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint64_t Id() const { return id_; }
  // Frames drawn into it so far (0 until a camera has drawn it once).
  uint64_t FramesDrawn() const { return framesDrawn_; }
  void MarkDrawn() { ++framesDrawn_; }

 private:
  int width_, height_;
  uint64_t id_;
  uint64_t framesDrawn_ = 0;
};
using RenderTextureRef = std::shared_ptr<RenderTexture>;

RenderTextureRef CreateRenderTexture(int width, int height);

// Unique ids for GPU-side caches (meshes, textures, render textures, materials).
uint64_t NextRenderResourceId();

}  // namespace engine
