/*
 * Holds textures as CPU pixels with an id and a version, from which a backend can tell what to
 * upload again.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

namespace engine {

// Ids start at 1 and are not reused. The counter is not atomic, so calls must not overlap between
// threads.
uint64_t NextRenderResourceId() {
  static uint64_t next = 0;
  return ++next;
}

Texture::Texture(int width, int height, const uint8_t* rgba, TextureFilter filter)
    : filter_(filter), id_(NextRenderResourceId()) {
  image_.width = std::max(1, width);
  image_.height = std::max(1, height);
  image_.rgba.assign(size_t(image_.width) * size_t(image_.height) * 4, 0);
  // A size raised to 1 has no matching source pixels, so copying then could read past the caller's
  // data.
  if (rgba && width > 0 && height > 0) std::memcpy(image_.rgba.data(), rgba, image_.rgba.size());
}

void Texture::Update(int x, int y, int w, int h, const uint8_t* rgba) {
  if (!rgba) return;
  for (int row = 0; row < h; ++row) {
    int ty = y + row;
    if (ty < 0 || ty >= image_.height) continue;
    for (int col = 0; col < w; ++col) {
      int tx = x + col;
      if (tx < 0 || tx >= image_.width) continue;
      // The source index counts clipped pixels too: with x = -1, column 1 of the block lands at
      // texture column 0.
      std::memcpy(image_.Pixel(tx, ty), rgba + (size_t(row) * size_t(w) + size_t(col)) * 4, 4);
    }
  }
  ++version_;
}

TextureRef CreateTexture(int width, int height, const uint8_t* rgba, TextureFilter filter) {
  return std::make_shared<Texture>(width, height, rgba, filter);
}

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(NextRenderResourceId()) {}

RenderTextureRef CreateRenderTexture(int width, int height) {
  return std::make_shared<RenderTexture>(width, height);
}

}  // namespace engine
