#pragma once
// TrueType text with stb_truetype: a font file's glyphs baked into an atlas
// per pixel size (printable ASCII and Latin-1), metrics, measuring and laying
// out a line or lines of text into glyph quads. Atlases are made on the CPU;
// the texture is made on first draw through the library's texture maker.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiTypes.h"

namespace engine::ui {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class FontStyle { Regular, Bold };

struct Glyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels from the pen on the baseline, y down
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float advance = 0;
};

struct FontAtlas {
  int pixelSize = 0;
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;  // coverage, width × height
  float ascent = 0, descent = 0, lineGap = 0;  // pixels (descent negative)
  std::map<uint32_t, Glyph> glyphs;
  TextureId texture = 0;
  uint64_t lastUsed = 0;  // the font's use clock when last asked for
  const Glyph* Find(uint32_t codepoint) const;
  float LineHeight() const { return ascent - descent + lineGap; }
};

class Font {
 public:
  // False with `error` set when the file is missing or not a font.
  bool Load(const std::string& path, std::string& error);
  bool Loaded() const { return !data_.empty(); }
  // The atlas for a pixel size (clamped to 6..160), baked on first use.
  FontAtlas* Atlas(int pixelSize);
  // Advances the use clock and drops the atlases not asked for in the last
  // `keep` ticks, and, while those not asked for since the window's size last
  // changed hold more than kSpareAtlasBytes, the least recently used of them;
  // their textures (those made) are appended to `freed`. A window being
  // resized asks for many sizes in turn, and an atlas of a large size takes
  // megabytes in its copies; text that only comes and goes keeps its atlas.
  void DropUnusedAtlases(uint64_t keep, std::vector<TextureId>& freed);
  // The window's size changed: atlases asked for before now belong to the old layout.
  void NewLayout() { layoutSince_ = clock_; }
  static constexpr size_t kSpareAtlasBytes = size_t(2) << 20;
  size_t AtlasCount() const { return atlases_.size(); }
  // Width in pixels of the widest line of `text`.
  float Measure(std::string_view text, int pixelSize);

 private:
  std::vector<unsigned char> data_;
  std::map<int, std::unique_ptr<FontAtlas>> atlases_;
  uint64_t clock_ = 0;
  uint64_t layoutSince_ = 0;  // the clock when the window's size last changed
};

// Makes an RGBA8 texture and returns its id (0 when it cannot).
using TextureMaker = std::function<TextureId(int width, int height, const uint8_t* rgba)>;

class FontLibrary {
 public:
  // Looks for DejaVuSans.ttf and DejaVuSans-Bold.ttf in `fontsDir`.
  explicit FontLibrary(std::string fontsDir);
  // The font of a style; null (after one log line) when its file cannot be read.
  Font* Get(FontStyle style);
  void SetTextureMaker(TextureMaker maker) { maker_ = std::move(maker); }
  // The atlas's texture, made now if needed (0 without a texture maker).
  TextureId TextureFor(FontAtlas& atlas);
  // Once a frame: atlases no text asked for in `keepFrames` frames are dropped,
  // and the textures made for them are handed to the releaser (if set).
  void EndFrame(uint64_t keepFrames);
  void NewLayout() {
    for (Font& f : fonts_) f.NewLayout();
  }
  void SetTextureReleaser(std::function<void(TextureId)> releaser) { releaser_ = std::move(releaser); }
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
  Font fonts_[2];
  bool tried_[2] = {false, false};
  TextureMaker maker_;
  std::function<void(TextureId)> releaser_;
  std::vector<TextureId> freed_;
};

// Decodes UTF-8, one code point at a time (bad bytes read as '?').
std::vector<uint32_t> DecodeUtf8(std::string_view s);

// Lays out `text` (lines split at '\n') inside `box` (pixels), calling `emit`
// with each glyph's rectangle and texture coordinates.
void LayoutText(const FontAtlas& atlas, std::string_view text, const Rect& box, HAlign h, VAlign v,
                const std::function<void(const Rect& rect, const Rect& uv)>& emit);

}  // namespace engine::ui
