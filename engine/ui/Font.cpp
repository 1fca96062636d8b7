/*
 * Turns a font file into drawable text. A pixel size is baked once into a coverage atlas kept per
 * font, the layout code walks decoded lines through that atlas to emit one quad per visible glyph,
 * and the library uploads the coverage as a texture when it is first wanted. Lookups stamp an
 * atlas with the font's clock, and the end-of-frame pass uses those stamps to evict. An atlas
 * pointer therefore holds only until the next eviction or successful load.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include "engine/assets/AssetFile.h"
#include "engine/core/Log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine::ui {

// Characters outside the baked ranges borrow the '?' glyph; null is returned only when that is
// absent too.
const Glyph* FontAtlas::Find(uint32_t cp) const {
  auto it = glyphs.find(cp);
  if (it != glyphs.end()) return &it->second;
  it = glyphs.find('?');
  return it != glyphs.end() ? &it->second : nullptr;
}

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = '?';
    size_t n = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 6 && i + 1 < s.size()) {
      // The lead byte gives the high bits and each following byte six more: C3 A9 becomes (3 << 6)
      // | 41 = 233, which is é.
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      n = 2;
    } else if ((c >> 4) == 14 && i + 2 < s.size()) {
      cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
      n = 3;
    } else if ((c >> 3) == 30 && i + 3 < s.size()) {
      // Four-byte characters lie beyond the baked ranges, so the whole sequence is consumed as a
      // single '?'. A stray or cut-off lead byte falls through with n = 1 and decoding resumes at
      // the next byte.
      cp = '?';
      n = 4;
    }
    out.push_back(cp);
    i += n;
  }
  return out;
}

bool Font::Load(const std::string& path, std::string& error) {
  std::string text, why;
  if (!ReadAssetFile(path, text, why)) {
    error = "font file: " + why;
    return false;
  }
  std::vector<unsigned char> bytes(text.begin(), text.end());
  stbtt_fontinfo info;
  if (bytes.size() < 12 || !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
    error = path + " is not a TrueType font";
    return false;
  }
  // Reached only once the new bytes parse, so a failed load leaves the previous font usable. The
  // old atlases go because their glyphs came from the old data.
  data_ = std::move(bytes);
  atlases_.clear();
  return true;
}

FontAtlas* Font::Atlas(int pixelSize) {
  if (data_.empty()) return nullptr;
  // Clamped before the lookup, so requests for 3 and 6 share one atlas.
  pixelSize = std::clamp(pixelSize, 6, 160);
  auto it = atlases_.find(pixelSize);
  if (it != atlases_.end()) {
    // A hit renews the stamp too; without this, text in constant use would be evicted.
    it->second->lastUsed = clock_;
    return it->second.get();
  }

  auto atlas = std::make_unique<FontAtlas>();
  atlas->pixelSize = pixelSize;
  atlas->lastUsed = clock_;
  stbtt_fontinfo info;
  stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
  // This scale makes ascent minus descent equal the pixel size; the line gap comes on top of that.
  float scale = stbtt_ScaleForPixelHeight(&info, float(pixelSize));
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  atlas->ascent = asc * scale;
  atlas->descent = desc * scale;
  atlas->lineGap = gap * scale;

  // Covers codes 32 to 126 and 160 to 255, leaving out the control codes between them.
  constexpr int kFirstA = 32, kCountA = 95, kFirstB = 160, kCountB = 96;
  stbtt_packedchar a[kCountA], b[kCountB];
  stbtt_pack_range ranges[2] = {};
  ranges[0].font_size = float(pixelSize);
  ranges[0].first_unicode_codepoint_in_range = kFirstA;
  ranges[0].num_chars = kCountA;
  ranges[0].chardata_for_range = a;
  ranges[1].font_size = float(pixelSize);
  ranges[1].first_unicode_codepoint_in_range = kFirstB;
  ranges[1].num_chars = kCountB;
  ranges[1].chardata_for_range = b;
  // Tries squares of doubling side until both ranges fit. The bitmap is cleared on each try
  // because a failed pack may have drawn some glyphs. One pixel of padding keeps neighbours from
  // bleeding into each other.
  for (int side = 256; side <= 4096; side *= 2) {
    atlas->width = atlas->height = side;
    atlas->alpha.assign(size_t(side) * side, 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, atlas->alpha.data(), side, side, 0, 1, nullptr)) continue;
    int ok = stbtt_PackFontRanges(&pc, data_.data(), 0, ranges, 2);
    stbtt_PackEnd(&pc);
    if (ok) break;
  }
  auto add = [&](stbtt_packedchar* chars, int first, int count) {
    for (int i = 0; i < count; ++i) {
      float x = 0, y = 0;
      stbtt_aligned_quad q;
      // The pen starts at 0,0 for each glyph, so the stored corners are offsets from the pen and
      // can be reused at any position.
      stbtt_GetPackedQuad(chars, atlas->width, atlas->height, i, &x, &y, &q, 0);
      atlas->glyphs[uint32_t(first + i)] = {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, chars[i].xadvance};
    }
  };
  add(a, kFirstA, kCountA);
  add(b, kFirstB, kCountB);
  FontAtlas* raw = atlas.get();
  atlases_[pixelSize] = std::move(atlas);
  return raw;
}

// Works in two passes: first by age, then by memory among atlases last used before the current
// layout. Atlases used since the layout changed are exempt from the second pass, whatever their
// size.
void Font::DropUnusedAtlases(uint64_t keep, std::vector<TextureId>& freed) {
  auto drop = [&](std::map<int, std::unique_ptr<FontAtlas>>::iterator it) {
    // An atlas that was never drawn has texture id 0 and so nothing to release.
    if (it->second->texture) freed.push_back(it->second->texture);
    return atlases_.erase(it);
  };
  size_t spare = 0;
  for (auto it = atlases_.begin(); it != atlases_.end();) {
    // With keep = 60 and the clock at 100, a stamp of 39 is dropped and 40 stays.
    if (clock_ - it->second->lastUsed > keep) {
      it = drop(it);
      continue;
    }
    if (it->second->lastUsed < layoutSince_) spare += it->second->alpha.size();
    ++it;
  }
  // Counts one byte per atlas pixel: two old 1024 x 1024 atlases make exactly 2 MiB and stay,
  // while a third pushes out the oldest.
  while (spare > kSpareAtlasBytes) {
    auto oldest = atlases_.end();
    for (auto it = atlases_.begin(); it != atlases_.end(); ++it)
      if (it->second->lastUsed < layoutSince_ &&
          (oldest == atlases_.end() || it->second->lastUsed < oldest->second->lastUsed))
        oldest = it;
    if (oldest == atlases_.end()) break;
    spare -= oldest->second->alpha.size();
    drop(oldest);
  }
  // Advanced last, so ages above are measured against the tick that just ended and later requests
  // get a new stamp.
  ++clock_;
}

namespace {
std::vector<std::vector<uint32_t>> Lines(std::string_view text) {
  // Starts with one line, so empty text still yields an empty line and the line count minus one
  // cannot wrap below zero. Dropping '\r' makes CRLF text split like LF text.
  std::vector<std::vector<uint32_t>> lines(1);
  for (uint32_t cp : DecodeUtf8(text)) {
    if (cp == '\n')
      lines.emplace_back();
    else if (cp != '\r')
      lines.back().push_back(cp);
  }
  return lines;
}
float LineWidth(const FontAtlas& atlas, const std::vector<uint32_t>& line) {
  float w = 0;
  for (uint32_t cp : line)
    if (const Glyph* g = atlas.Find(cp)) w += g->advance;
  return w;
}
}  // namespace

float Font::Measure(std::string_view text, int pixelSize) {
  FontAtlas* atlas = Atlas(pixelSize);
  if (!atlas) return 0.0f;
  float w = 0;
  for (auto& line : Lines(text)) w = std::max(w, LineWidth(*atlas, line));
  return w;
}

void LayoutText(const FontAtlas& atlas, std::string_view text, const Rect& box, HAlign h, VAlign v,
                const std::function<void(const Rect&, const Rect&)>& emit) {
  auto lines = Lines(text);
  float lineH = atlas.LineHeight();
  // The gap counts between lines but not after the last. With ascent 15, descent -5, gap 2 and two
  // lines, the height is 20 + 22 = 42, so a 100-pixel box centres it 29 below its top.
  float textH = atlas.ascent - atlas.descent + lineH * float(lines.size() - 1);
  float top = v == VAlign::Top ? box.y : v == VAlign::Middle ? box.y + (box.h - textH) * 0.5f : box.Bottom() - textH;
  for (size_t li = 0; li < lines.size(); ++li) {
    float width = LineWidth(atlas, lines[li]);
    float x = h == HAlign::Left ? box.x : h == HAlign::Center ? box.x + (box.w - width) * 0.5f : box.Right() - width;
    // Line start and baseline are rounded to whole pixels to keep glyphs sharp. Nothing is cut to
    // the box, so a line that is too wide runs past it.
    x = std::round(x);
    float baseline = std::round(top + atlas.ascent + lineH * float(li));
    for (uint32_t cp : lines[li]) {
      const Glyph* g = atlas.Find(cp);
      if (!g) continue;
      // Spaces have no area and emit no quad, but still advance the pen.
      if (g->x1 > g->x0 && g->y1 > g->y0)
        emit({x + g->x0, baseline + g->y0, g->x1 - g->x0, g->y1 - g->y0}, {g->u0, g->v0, g->u1 - g->u0, g->v1 - g->v0});
      x += g->advance;
    }
  }
}

FontLibrary::FontLibrary(std::string fontsDir) : dir_(std::move(fontsDir)) {}

Font* FontLibrary::Get(FontStyle style) {
  int i = style == FontStyle::Bold ? 1 : 0;
  if (!tried_[i]) {
    // Set before loading, so a missing file is read and logged once rather than on every call.
    tried_[i] = true;
    std::string error;
    std::string path = AssetPath(dir_, i ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    if (!fonts_[i].Load(path, error)) {
      LogWarning("ui", error + "; " + (i ? "bold text falls back to the regular font" : "text is not drawn") +
                           ". The fonts belong in assets/fonts");
      if (i == 1) return Get(FontStyle::Regular);
      return nullptr;
    }
  }
  // Later calls after a failed load land here. Bold retries as regular, and regular ends the
  // recursion with null.
  if (!fonts_[i].Loaded()) return i == 1 ? Get(FontStyle::Regular) : nullptr;
  return &fonts_[i];
}

// Must run once per frame, since each call is one tick of every font's clock. The list is cleared
// first so that no texture is released twice.
void FontLibrary::EndFrame(uint64_t keepFrames) {
  freed_.clear();
  for (Font& f : fonts_) f.DropUnusedAtlases(keepFrames, freed_);
  if (releaser_)
    for (TextureId id : freed_) releaser_(id);
}

TextureId FontLibrary::TextureFor(FontAtlas& atlas) {
  // If the maker returns 0, the id stays 0 and the next call tries again.
  if (atlas.texture || !maker_) return atlas.texture;
  std::vector<uint8_t> rgba(atlas.alpha.size() * 4);
  for (size_t i = 0; i < atlas.alpha.size(); ++i) {
    // White with coverage in alpha lets one texture serve text of any colour.
    rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
    rgba[i * 4 + 3] = atlas.alpha[i];
  }
  atlas.texture = maker_(atlas.width, atlas.height, rgba.data());
  return atlas.texture;
}

}  // namespace engine::ui
