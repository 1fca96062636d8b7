// The sky, particles and debug lines.
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/gl/GlShaderSources.h"
#include "engine/render/gl/GlState.h"

namespace engine::gl {

namespace {
// Put must append exactly this many floats, because vertex offsets and counts are found by
// dividing the stream's size by it.
constexpr int kStreamFloats = 9;  // position 3, colour 4, uv 2

void Put(std::vector<float>& out, Vector3 p, const Color& c, float u, float v) {
  out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, u, v});
}

// Leaves the stream's vertex array bound for the caller's draw calls. Giving the buffer new
// storage each time lets the driver keep the old data for draws still in flight.
void UploadStream(State& s) {
  glBindVertexArray(s.streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.streamVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.stream.size() * sizeof(float)), s.stream.data(), GL_STREAM_DRAW);
}
}  // namespace

void DrawSky(State& s, const View& v, const Environment& env) {
  s.sky.Use();
  s.sky.Set("uInvViewProj", v.viewProj.Inverse());
  s.sky.Set("uCamPos", v.position);
  s.sky.SetRgb("uTop", env.skyTop);
  s.sky.SetRgb("uHorizon", env.skyHorizon);
  s.sky.SetRgb("uGround", env.skyGround);
  s.sky.Set("uToSun", -env.sunDirection.Normalized());
  s.sky.SetRgb("uSunColor", env.sunColor);
  s.sky.Set("uSunSize", env.sunDiscSize);
  // At the far plane with the depth test on: pixels already covered are not shaded.
  glEnable(GL_DEPTH_TEST);
  // GL_LESS would reject a sky at depth 1 against a depth buffer cleared to 1.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(s.emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Depth writes must come back on, since glClear also obeys the mask. Culling stays off and the
  // depth function stays GL_LEQUAL on return.
  glDepthMask(GL_TRUE);
}

// Writes the quads of all visible emitters into one stream, uploads it once, then draws each
// emitter's range separately so that it can have its own light and blend mode.
void DrawParticles(State& s, const View& v, const Environment& env, RenderStats& stats) {
  if (s.emitters.empty()) return;
  auto& ranges = s.emitterRanges;
  ranges.clear();
  for (auto* e : s.emitters) {
    // The layer picks one mask bit, so layer 3 tests the value 8; the & 31 keeps the shift within
    // the width of the mask.
    if (!(v.cullingMask & (1u << (unsigned(e->Object().layer) & 31u)))) continue;
    Bounds b = e->ParticleBounds();
    // Local bounds have to be in world space before they meet the frustum.
    if (e->settings.space == SimulationSpace::Local) b = b.Transformed(e->GetTransform().LocalToWorld());
    if (!v.frustum.Intersects(b)) continue;
    ranges.push_back({e, Vector3::Dot(e->GetTransform().Position() - v.position, v.forward), 0, 0});
  }
  // Far emitters go first, since alpha blending depends on order. The distance is that of the
  // emitter's origin along the view direction; particles within one emitter are not sorted.
  std::sort(ranges.begin(), ranges.end(),
            [](const auto& a, const auto& b) { return a.distance > b.distance; });

  s.stream.clear();
  for (auto& r : ranges) {
    const ParticleEmitter& e = *r.emitter;
    bool local = e.settings.space == SimulationSpace::Local;
    Matrix4 toWorld = local ? e.GetTransform().LocalToWorld() : Matrix4::Identity();
    // Counted in vertices, as glDrawArrays expects: 540 floats already in the stream give a first
    // vertex of 60.
    GLint first = GLint(s.stream.size() / kStreamFloats);
    for (const Particle& p : e.Particles()) {
      Vector3 c = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
      float half = e.SizeAt(p) * 0.5f;
      if (half <= 0) continue;
      Color col = e.ColorAt(p);
      float a = p.rotationDeg * kDeg2Rad, cs = std::cos(a) * half, sn = std::sin(a) * half;
      // The camera's axes turned by the particle's angle and scaled to half its size. At 0 degrees
      // rx points right and uy up; at 90 degrees rx points up and uy left.
      Vector3 rx = v.right * cs + v.up * sn, uy = v.up * cs - v.right * sn;
      Vector3 p00 = c - rx - uy, p10 = c + rx - uy, p11 = c + rx + uy, p01 = c - rx + uy;
      Put(s.stream, p00, col, 0, 0);
      Put(s.stream, p10, col, 1, 0);
      Put(s.stream, p11, col, 1, 1);
      Put(s.stream, p00, col, 0, 0);
      Put(s.stream, p11, col, 1, 1);
      Put(s.stream, p01, col, 0, 1);
    }
    r.first = first;
    r.count = GLsizei(s.stream.size() / kStreamFloats) - first;
    // Six vertices make one quad, so particles skipped for having no size are not counted.
    stats.particles += r.count / 6;
  }
  if (s.stream.empty()) return;
  UploadStream(s);

  Program& p = s.particle;
  p.Use();
  p.Set("uViewProj", v.viewProj);
  p.Set("uCamPos", v.position);
  p.SetRgb("uFogColor", env.fogColor);
  // With fog off, the range starts so far away that nothing in view reaches it.
  p.Set("uFog", v.fog ? Vector2(env.fogStart, env.fogEnd) : Vector2(1e9f, 2e9f));
  // Quads have no surface normal to shade by, so one light serves all lit emitters: ambient taken
  // 70% of the way from ground to sky, plus 65% of the sun.
  Color amb = Color::Lerp(env.ambientGround, env.ambientSky, 0.7f) * env.ambientIntensity;
  Color sunLit = amb + env.sunColor * (env.sunIntensity * 0.65f);
  glEnable(GL_DEPTH_TEST);
  // Solid things still hide particles, but particles do not write depth and so cannot cut holes in
  // one another.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  for (const auto& r : ranges) {
    if (r.count == 0) continue;
    const EmitterSettings& st = r.emitter->settings;
    bool additive = st.blend == ParticleBlend::Additive;
    p.SetRgb("uLight", st.lit ? sunLit : Color::White());
    p.Set("uAdditive", additive ? 1.0f : 0.0f);
    if (additive)
      glBlendFunc(GL_ONE, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, r.first, r.count);
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

void DrawLines(State& s, const View& v, const DebugLines& lines, RenderStats& stats) {
  if (lines.Lines().empty()) return;
  // Reuses the particles' scratch stream, whose contents were uploaded before their draw. Each
  // line adds two vertices, which is the count drawn below.
  s.stream.clear();
  for (const auto& l : lines.Lines()) {
    Put(s.stream, l.a, l.color, 0, 0);
    Put(s.stream, l.b, l.color, 0, 0);
  }
  UploadStream(s);
  s.line.Use();
  s.line.Set("uViewProj", v.viewProj);
  // Whichever depth test state is chosen here remains set on return.
  if (lines.depthTest)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_LINES, 0, GLsizei(lines.Lines().size() * 2));
  ++stats.drawCalls;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine::gl
