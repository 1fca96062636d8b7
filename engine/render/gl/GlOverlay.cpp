// The 2D overlay: quads batched by picture and clip rectangle.
#include <algorithm>
#include <cmath>

#include "engine/render/gl/GlState.h"

namespace engine::gl {

namespace {
constexpr int kOverlayFloats = 18;  // pos 2, uv 2, colour 4, local 4, shape 2, border colour 4

// A render texture wins over a texture. One with no target yet takes the white picture, as does a
// plain quad, so that the quad's own colour shows.
GLuint PictureOf(State& s, const OverlayQuad& q) {
  if (q.renderTexture) {
    GLuint t = s.res.TargetColor(q.renderTexture);
    return t ? t : s.res.White();
  }
  if (q.texture) return s.res.Texture(q.texture);
  return s.res.White();
}

void PutQuad(std::vector<float>& out, const OverlayQuad& q) {
  float hw = q.rect.w * 0.5f, hh = q.rect.h * 0.5f;
  float cx = q.rect.x + hw, cy = q.rect.y + hh;
  // No corner can be rounder than half the shorter side: a 100 by 20 quad asking for radius 30
  // gets 10.
  float radius = std::clamp(q.cornerRadius, 0.0f, std::min(hw, hh));
  float a = q.rotationDeg * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
  float u0 = q.uv.x, u1 = q.uv.x + q.uv.w, v0 = q.uv.y, v1 = q.uv.y + q.uv.h;
  if (q.renderTexture) {  // a camera's picture is stored bottom row first
    // With uv.y 0 and uv.h 0.25, v0 becomes 1 and v1 0.75, the same strip counted from the other
    // end.
    v0 = 1.0f - v0;
    v1 = 1.0f - v1;
  }
  Color top = q.color, bottom = q.gradient ? q.bottomColor : q.color;
  const float lx[4] = {-hw, hw, hw, -hw}, ly[4] = {-hh, -hh, hh, hh};
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  static const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int k : order) {
    // Only the position is turned about the centre; lx and ly go out unturned, so they stay
    // measured along the quad's own sides.
    float x = cx + lx[k] * cs - ly[k] * sn, y = cy + lx[k] * sn + ly[k] * cs;
    const Color& c = k < 2 ? top : bottom;
    out.insert(out.end(), {x, y, us[k], vs[k], c.r, c.g, c.b, c.a, lx[k], ly[k], hw, hh, radius,
                           std::max(0.0f, q.borderWidth), q.borderColor.r, q.borderColor.g, q.borderColor.b,
                           q.borderColor.a});
  }
}
}  // namespace

// Merges a command only into the batch just before it. Joining it to an earlier one with the same
// picture would change which quad lies on top.
void BuildOverlay(State& s, const Overlay& overlay, RenderStats& stats) {
  const auto& cmds = overlay.Commands();
  auto& batches = s.overlayBatches;
  batches.clear();
  s.overlayVerts.clear();
  s.overlayScreen = overlay.Size();
  if (cmds.empty()) return;
  for (const auto& c : cmds) {
    GLuint tex = PictureOf(s, c.quad);
    // Taken before PutQuad appends: after two quads there are 12 vertices, 216 floats, so the
    // third starts at vertex 12.
    GLint first = GLint(s.overlayVerts.size() / kOverlayFloats);
    PutQuad(s.overlayVerts, c.quad);
    if (!batches.empty() && batches.back().tex == tex && batches.back().clip == c.clip)
      batches.back().count += 6;
    else
      batches.push_back({tex, c.clip, first, 6});
  }
  stats.overlayQuads += int(cmds.size());
  glBindBuffer(GL_ARRAY_BUFFER, s.overlayVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.overlayVerts.size() * sizeof(float)), s.overlayVerts.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void DrawOverlayBatches(State& s, int width, int height, RenderStats* stats) {
  if (s.overlayBatches.empty()) return;
  // The overlay is laid out in the window's pixels; a target of another size
  // (a frame not yet re-made after a resize) takes it scaled.
  float sw = std::max(1.0f, s.overlayScreen.x), sh = std::max(1.0f, s.overlayScreen.y);
  float kx = float(width) / sw, ky = float(height) / sh;
  glBindVertexArray(s.overlayVao);
  s.overlay.Use();
  s.overlay.Set("uScreen", Vector2(sw, sh));
  s.overlay.Set("uTex", 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The source colour is added unscaled, so the shader's output has to be multiplied by its alpha
  // already.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  for (const auto& b : s.overlayBatches) {
    // Edges round outward so that scaling does not shave a partly covered pixel.
    int x0 = int(std::floor(b.clip.x * kx)), y0 = int(std::floor(b.clip.y * ky));
    int x1 = int(std::ceil(b.clip.Right() * kx)), y1 = int(std::ceil(b.clip.Bottom() * ky));
    // GL counts scissor rows from the bottom: at scale 1 in a target 100 high, a clip from y 10 to
    // 30 starts at row 70 and is 20 high. An inverted clip becomes empty, since a negative size is
    // a GL error.
    glScissor(x0, height - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
    glBindTexture(GL_TEXTURE_2D, b.tex);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
    if (stats) ++stats->drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace engine::gl
