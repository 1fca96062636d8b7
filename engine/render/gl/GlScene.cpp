// Gathering the scene's renderers, the shadow map and the mesh pass.
#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/gl/GlShaderSources.h"
#include "engine/render/gl/GlState.h"

namespace engine::gl {

// Points the bound vertex array's instance slots at record `first`. The draw calls used here have
// no starting instance, so the start goes into the byte offsets instead, and this must run after
// binding the vao and before each draw.
void SetInstanceAttribs(GLuint instanceVbo, size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  const GLsizei stride = kInstanceFloats * sizeof(float);
  auto at = [&](int f) { return (void*)((first * kInstanceFloats + size_t(f)) * sizeof(float)); };
  for (unsigned c = 0; c < 4; ++c)
    glVertexAttribPointer(kModel0 + c, 4, GL_FLOAT, GL_FALSE, stride, at(int(c) * 4));
  // Four wide where the other two columns are three: the fourth float carries the receive-shadows
  // flag.
  glVertexAttribPointer(kNormalMat0, 4, GL_FLOAT, GL_FALSE, stride, at(16));
  glVertexAttribPointer(kNormalMat0 + 1, 3, GL_FLOAT, GL_FALSE, stride, at(20));
  glVertexAttribPointer(kNormalMat0 + 2, 3, GL_FLOAT, GL_FALSE, stride, at(24));
  glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, stride, at(28));
}

namespace {

// One shared object, so renderers without a material compare equal by address and can be drawn
// together.
const Material& DefaultMaterial() {
  static const Material m;
  return m;
}

void FillNormalMatrix(const Matrix4& m, float out[9]) {
  // For a rotation-and-scale matrix the inverse transpose is each column over its squared length.
  for (int c = 0; c < 3; ++c) {
    // A scale of 2 along x gives the column (2, 0, 0), squared length 4, and so (0.5, 0, 0). A
    // column squashed to nothing yields zeros instead of a division by zero.
    float x = m.At(0, c), y = m.At(1, c), z = m.At(2, c);
    float len2 = x * x + y * y + z * z;
    float k = len2 > 1e-12f ? 1.0f / len2 : 0.0f;
    out[c * 3] = x * k;
    out[c * 3 + 1] = y * k;
    out[c * 3 + 2] = z * k;
  }
}

// Writes one record in the layout SetInstanceAttribs reads: the model matrix, three normal columns
// padded to four floats, then the tint.
void PutInstance(float* o, const DrawItem& it) {
  std::copy(it.model.m, it.model.m + 16, o);
  o[16] = it.normal[0];
  o[17] = it.normal[1];
  o[18] = it.normal[2];
  o[19] = it.receiveShadows ? 1.0f : 0.0f;
  o[20] = it.normal[3];
  o[21] = it.normal[4];
  o[22] = it.normal[5];
  o[23] = 0;
  o[24] = it.normal[6];
  o[25] = it.normal[7];
  o[26] = it.normal[8];
  o[27] = 0;
  o[28] = it.tint.r;
  o[29] = it.tint.g;
  o[30] = it.tint.b;
  o[31] = it.tint.a;
}

// Replaces the whole buffer, so each pass has to upload its own records before its draws.
void UploadInstances(State& s) {
  glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.instances.size() * sizeof(float)), s.instances.data(),
               GL_STREAM_DRAW);
}

// Draws `instances` copies of `g` and counts the call(s). A chunked mesh drawn
// once draws only the chunks `seen` takes in, adjacent ones in one call.
void DrawGpuMesh(const GpuMesh& g, const Matrix4& model, GLsizei instances, const Frustum& seen,
                 RenderStats& stats) {
  // Several copies stand in different places, so one choice of chunks could not suit them all;
  // they are drawn whole.
  if (g.chunks.empty() || instances != 1) {
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, instances);
    ++stats.drawCalls;
    stats.triangles += long(g.indexCount / 3) * long(instances);
    return;
  }
  // Visible chunks that follow on join into a run. With (0, 300), (300, 600) and (1500, 300) all
  // seen, the first two become one call of 900 indices and the third a second call.
  GLsizei runFirst = 0, runCount = 0;
  auto flush = [&] {
    if (runCount == 0) return;
    glDrawElementsInstanced(GL_TRIANGLES, runCount, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(size_t(runFirst) * sizeof(uint32_t)), 1);
    ++stats.drawCalls;
    stats.triangles += long(runCount / 3);
    runCount = 0;
  };
  for (const MeshChunk& c : g.chunks) {
    if (!seen.Intersects(c.bounds.Transformed(model))) continue;
    if (runCount > 0 && runFirst + runCount == c.first) {
      runCount += c.count;
    } else {
      flush();
      runFirst = c.first;
      runCount = c.count;
    }
  }
  // The last run has no following chunk to push it out.
  flush();
}

bool SameBatch(const DrawItem& a, const DrawItem& b) {
  return a.material == b.material && a.drawMesh->get() == b.drawMesh->get();
}

// How far `p` is from the box (0 inside it).
float DistanceTo(const Bounds& b, Vector3 p) {
  Vector3 d = p - b.center;
  float x = std::max(std::fabs(d.x) - b.extents.x, 0.0f), y = std::max(std::fabs(d.y) - b.extents.y, 0.0f),
        z = std::max(std::fabs(d.z) - b.extents.z, 0.0f);
  return std::sqrt(x * x + y * y + z * z);
}

}  // namespace

// Rebuilds the lists for a frame. They hold plain pointers to components, materials and the
// renderers' mesh fields, so none of those may be destroyed while the lists are in use.
void GatherScene(State& s, Scene& scene) {
  s.items.clear();
  s.cameras.clear();
  s.emitters.clear();
  for (Component* c : scene.ComponentsInOrder()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
      if (!r->visible || !r->mesh || r->mesh->VertexCount() == 0) continue;
      DrawItem it;
      it.renderer = r;
      it.drawMesh = &r->mesh;
      it.material = r->material ? r->material.get() : &DefaultMaterial();
      it.model = r->GetTransform().LocalToWorld();
      FillNormalMatrix(it.model, it.normal);
      it.world = r->mesh->GetBounds().Transformed(it.model);
      it.tint = r->tint;
      it.key = r->mesh->Id();
      // Layers wrap at 32, so layer 33 shares bit 1.
      it.layerBit = 1u << (unsigned(r->Object().layer) & 31u);
      it.castShadows = r->castShadows == ShadowCasting::On && !it.material->transparent;
      it.receiveShadows = r->receiveShadows;
      it.sortDistance = 0;
      s.items.push_back(it);
    } else if (auto* cam = dynamic_cast<Camera*>(c)) {
      s.cameras.push_back(cam);
    } else if (auto* e = dynamic_cast<ParticleEmitter*>(c)) {
      if (e->ParticleCount() > 0) s.emitters.push_back(e);
    }
  }
  // Cameras of equal depth keep their scene order.
  std::stable_sort(s.cameras.begin(), s.cameras.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
}

// Fits a square orthographic view along the sun around the part of the camera's view within
// `distance`, then draws the casters' depth into it. An early return leaves shadowReady false, and
// DrawMeshes then turns shadows off. Afterwards the shadow framebuffer and viewport are still set
// and face culling is off, so the caller must set its own target.
void DrawShadowMap(State& s, const Environment& env, const View& cam, float distance, RenderStats& stats) {
  s.shadowReady = false;
  if (s.shadowSize <= 0 || env.shadowStrength <= 0 || distance <= 0) return;
  Vector3 sun = env.sunDirection.Normalized();
  if (sun == Vector3{}) return;

  // Corners of the camera's view from its near plane out to the shadow distance.
  Matrix4 inv = cam.viewProj.Inverse();
  Vector3 corners[8];
  for (int i = 0; i < 4; ++i) {
    float x = (i & 1) ? 1.0f : -1.0f, y = (i & 2) ? 1.0f : -1.0f;
    Vector3 n = inv.MultiplyPoint({x, y, -1}), f = inv.MultiplyPoint({x, y, 1});
    float dn = Vector3::Dot(n - cam.position, cam.forward), df = Vector3::Dot(f - cam.position, cam.forward);
    // Depth grows evenly along the edge from near to far corner, so a plain ratio finds the cut:
    // near 1, far 101 and distance 51 give t = 0.5.
    float t = df - dn > 1e-4f ? std::clamp((distance - dn) / (df - dn), 0.0f, 1.0f) : 1.0f;
    corners[i * 2] = n;
    corners[i * 2 + 1] = Vector3::LerpUnclamped(n, f, t);
  }
  Vector3 center{};
  for (auto& c : corners) center += c;
  center = center / 8.0f;

  // A nearly vertical sun is almost parallel to up, which would leave the rotation around it
  // undefined.
  Vector3 upHint = std::fabs(sun.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
  Quaternion lightRot = Quaternion::LookRotation(sun, upHint);
  const float back = 150.0f;  // casters this far towards the sun still cast
  Matrix4 lightView = Matrix4::View(center - sun * back, lightRot);
  Vector3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
  for (auto& c : corners) {
    Vector3 p = lightView.MultiplyPoint3x4(c);
    mn = Vector3::Min(mn, p);
    mx = Vector3::Max(mx, p);
  }
  // Snap to whole texels so the shadows do not crawl as the camera moves.
  float size = std::max(mx.x - mn.x, mx.y - mn.y);
  float texel = size / float(s.shadowSize);
  if (texel <= 0) return;
  // With a size of 200 on 2000 texels a texel is 0.1, and a centre at 12.34 moves to 12.3.
  float cx = std::floor((mn.x + mx.x) * 0.5f / texel) * texel,
        cy = std::floor((mn.y + mx.y) * 0.5f / texel) * texel;
  // Rounding down can shift the centre by up to one texel; the extra one keeps the corners inside.
  float half = size * 0.5f + texel;
  // The view looks down negative z, so the farthest corner has the smallest z and the far plane
  // lies one unit beyond it.
  Matrix4 lightProj = Matrix4::Orthographic(cx - half, cx + half, cy - half, cy + half, 0.1f, -mn.z + 1.0f);
  s.lightViewProj = lightProj * lightView;
  Frustum lf = Frustum::FromMatrix(s.lightViewProj);

  // Casters are tested against the light's box, not the camera's view, so something off screen can
  // still throw its shadow into the picture.
  s.order.clear();
  for (uint32_t i = 0; i < s.items.size(); ++i)
    if (s.items[i].castShadows && (s.items[i].layerBit & cam.cullingMask) && lf.Intersects(s.items[i].world))
      s.order.push_back(i);
  std::sort(s.order.begin(), s.order.end(),
            [&](uint32_t a, uint32_t b) { return s.items[a].key < s.items[b].key; });
  // Records are written in sorted order, so a run of equal keys is also a contiguous stretch of
  // the buffer and can be one instanced draw.
  s.instances.resize(s.order.size() * kInstanceFloats);
  for (size_t k = 0; k < s.order.size(); ++k)
    PutInstance(&s.instances[k * kInstanceFloats], s.items[s.order[k]]);
  UploadInstances(s);

  glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
  glViewport(0, 0, s.shadowSize, s.shadowSize);
  // Clearing obeys both the scissor and the depth mask, so these two come before glClear.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths slightly away from the light, so a lit surface does not shadow itself
  // through rounding.
  glPolygonOffset(1.5f, 3.0f);
  s.depth.Use();
  s.depth.Set("uViewProj", s.lightViewProj);
  for (size_t k = 0; k < s.order.size();) {
    size_t end = k + 1;
    while (end < s.order.size() && s.items[s.order[end]].key == s.items[s.order[k]].key) ++end;
    const GpuMesh* g = s.res.Mesh(s.items[s.order[k]].renderer->mesh);
    if (g) {
      glBindVertexArray(g->vao);
      SetInstanceAttribs(s.instanceVbo, k);
      long before = stats.triangles;
      DrawGpuMesh(*g, s.items[s.order[k]].model, GLsizei(end - k), lf, stats);
      stats.triangles = before;  // the count is of the picture's triangles
    }
    k = end;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  s.shadowReady = true;
}

// Draws what the view sees: opaque items in instanced batches, then `betweenPasses` once, then
// transparent items one by one. It uses the target and viewport already bound.
void DrawMeshes(State& s, const View& v, const Environment& env, RenderStats& stats,
                const std::function<void()>& betweenPasses) {
  s.order.clear();
  for (uint32_t i = 0; i < s.items.size(); ++i) {
    DrawItem& it = s.items[i];
    if (!(it.layerBit & v.cullingMask)) continue;
    if (!v.frustum.Intersects(it.world)) {
      ++stats.meshesCulled;
      continue;
    }
    ++stats.meshesDrawn;
    s.order.push_back(i);
    // The list is shared by all views, so a far mesh chosen for an earlier camera is undone before
    // choosing again.
    it.drawMesh = &it.renderer->mesh;
    const MeshRenderer& r = *it.renderer;
    if (s.farMeshes && r.farMesh && r.farMesh->VertexCount() > 0 && r.farDistance > 0 && DistanceTo(it.world, v.position) > r.farDistance)
      it.drawMesh = &r.farMesh;
    it.key = (*it.drawMesh)->Id();
    // Depth along the view direction of the box's centre, not the straight distance to it.
    if (it.material->transparent) it.sortDistance = Vector3::Dot(it.world.center - v.position, v.forward);
  }
  // Opaque first, grouped by material and mesh; then transparent ones far to near.
  std::sort(s.order.begin(), s.order.end(), [&](uint32_t a, uint32_t b) {
    const DrawItem &x = s.items[a], &y = s.items[b];
    if (x.material->transparent != y.material->transparent) return !x.material->transparent;
    if (x.material->transparent) return x.sortDistance > y.sortDistance;
    // The order of addresses means nothing in itself; it only brings equal materials together.
    if (x.material != y.material) return x.material < y.material;
    return x.key < y.key;
  });
  s.instances.resize(s.order.size() * kInstanceFloats);
  for (size_t k = 0; k < s.order.size(); ++k)
    PutInstance(&s.instances[k * kInstanceFloats], s.items[s.order[k]]);
  UploadInstances(s);

  // Two builds of the mesh program: untextured materials (most of them) skip
  // the texture lookup. Each is set up when first used in this pass.
  Program* p = nullptr;
  // Runs at every switch between the two programs, because uniforms belong to a program and
  // runBetween may have disturbed the rest.
  auto bindProgram = [&](Program& prog) {
    p = &prog;
    p->Use();
    p->Set("uViewProj", v.viewProj);
    p->Set("uLightViewProj", s.lightViewProj);
    p->Set("uShadowsOn", v.shadows && s.shadowReady ? 1.0f : 0.0f);
    p->Set("uToSun", -env.sunDirection.Normalized());
    p->SetRgb("uSunColor", env.sunColor * env.sunIntensity);
    p->SetRgb("uAmbSky", env.ambientSky * env.ambientIntensity);
    p->SetRgb("uAmbGround", env.ambientGround * env.ambientIntensity);
    p->Set("uShadowStrength", std::clamp(env.shadowStrength, 0.0f, 1.0f));
    p->Set("uShadowTexel", s.shadowSize > 0 ? 1.0f / float(s.shadowSize) : 0.0f);
    p->Set("uCamPos", v.position);
    p->SetRgb("uFogColor", env.fogColor);
    // Without fog the range starts so far out that no drawn point reaches it.
    p->Set("uFog", v.fog ? Vector2(env.fogStart, env.fogEnd) : Vector2(1e9f, 2e9f));
    p->Set("uTex", 0);
    p->Set("uShadowMap", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.shadowTex);
    // Unit 0 must be active again, or the material's texture would replace the shadow map on unit
    // 1.
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // the game's faces are clockwise seen from the front
  };
  const Material* bound = nullptr;
  bool betweenDone = !betweenPasses;
  auto runBetween = [&] {
    betweenDone = true;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    betweenPasses();
    // The callback may have changed program and state, so forgetting both makes the next item set
    // everything again.
    p = nullptr;
    bound = nullptr;
  };
  for (size_t k = 0; k < s.order.size();) {
    const DrawItem& first = s.items[s.order[k]];
    if (!betweenDone && first.material->transparent) runBetween();
    size_t end = k + 1;
    // Merging transparent items could break their far to near order, so each stays a batch of its
    // own.
    if (!first.material->transparent)
      while (end < s.order.size() && SameBatch(s.items[s.order[end]], first)) ++end;
    const GpuMesh* g = s.res.Mesh(*first.drawMesh);
    if (g) {
      const Material& m = *first.material;
      if (&m != bound) {
        bound = &m;
        // A render texture with no target yet gives 0 and is drawn by the untextured program.
        GLuint tex = m.renderTexture ? s.res.TargetColor(m.renderTexture) : s.res.Texture(m.texture);
        Program& wanted = tex ? s.meshTextured : s.mesh;
        if (p != &wanted) bindProgram(wanted);
        Color c = m.color;
        if (m.transparent) c.a *= std::clamp(m.fade, 0.0f, 1.0f);
        p->Set("uMatColor", c);
        p->Set("uVertexColors", m.vertexColors ? 1.0f : 0.0f);
        p->Set("uLit", m.lit ? 1.0f : 0.0f);
        p->Set("uFogOn", m.fog ? 1.0f : 0.0f);
        p->Set("uAlpha", 1.0f);
        if (tex) {
          p->Set("uFlipV", m.renderTexture ? 1.0f : 0.0f);
          glBindTexture(GL_TEXTURE_2D, tex);
        }
        if (m.doubleSided)
          glDisable(GL_CULL_FACE);
        else
          glEnable(GL_CULL_FACE);
        if (m.transparent) {
          glEnable(GL_BLEND);
          // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5
          // + 0.5 = 1, where the colour factors would give 0.75.
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
          // Transparent surfaces are still hidden by nearer opaque ones but do not hide what is
          // drawn after them.
          glDepthMask(GL_FALSE);
        } else {
          glDisable(GL_BLEND);
          glDepthMask(GL_TRUE);
        }
      }
      glBindVertexArray(g->vao);
      // The index k serves both lists, since record k was filled from s.order[k].
      SetInstanceAttribs(s.instanceVbo, k);
      DrawGpuMesh(*g, first.model, GLsizei(end - k), v.frustum, stats);
    }
    k = end;
  }
  // With no transparent item in view the loop never reached the callback, so it runs here.
  if (!betweenDone) runBetween();
  glBindVertexArray(0);
  // A depth mask left off would make a later depth clear do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

}  // namespace engine::gl
