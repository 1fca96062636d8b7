#pragma once
// The GL renderer's private state and its passes (one file each).
#include <GLES3/gl3.h>

#include <functional>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlResources.h"

namespace engine::gl {

// One renderer of the scene, as drawn this frame.
struct DrawItem {
  const MeshRenderer* renderer;
  const Material* material;
  Matrix4 model;
  float normal[9];  // inverse transpose of the model's 3x3, column-major
  Bounds world;
  Color tint;
  uint64_t key;  // mesh and material: equal keys draw as one instanced call
  uint32_t layerBit;
  bool castShadows;
  bool receiveShadows;
  float sortDistance;
};

// What one camera pass needs.
struct View {
  Matrix4 view, proj, viewProj;
  Frustum frustum;
  Vector3 position, right, up, forward;
  int x = 0, y = 0, width = 1, height = 1;  // GL viewport in the bound framebuffer
  uint32_t cullingMask = 0xffffffffu;
  bool shadows = true;
  bool particles = true;
  bool fog = true;
};

struct State {
  Resources res;
  Program mesh, meshTextured, depth, sky, particle, line, overlay, present;  // mesh: untextured materials

  GLuint instanceVbo = 0;
  std::vector<float> instances;

  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowSize = 0;
  Matrix4 lightViewProj;
  bool shadowReady = false;

  // The frame is drawn into mainFbo. Multisampled, it is resolved into
  // resolveFbo's texture after each frame; single-sample, mainFbo's colour is
  // that texture itself. frameFbo/frameTex name the finished single-sample
  // frame either way (read for screenshots, drawn onto the window).
  GLuint mainFbo = 0, mainColor = 0, mainDepth = 0;
  GLuint resolveFbo = 0;
  GLuint frameFbo = 0, frameTex = 0;
  GLuint sceneTex = 0;  // mainFbo's colour when the 3D picture is drawn smaller than the window
  int width = 0, height = 0, samples = 0;
  int sceneWidth = 0, sceneHeight = 0;  // mainFbo's size (the window's unless scaled)
  bool hasFrame = false;

  GLuint streamVao = 0, streamVbo = 0;  // particles and lines
  std::vector<float> stream;
  GLuint overlayVao = 0, overlayVbo = 0;
  std::vector<float> overlayVerts;
  GLuint emptyVao = 0;

  std::vector<DrawItem> items;
  std::vector<uint32_t> order;
  std::vector<Camera*> cameras;
  std::vector<ParticleEmitter*> emitters;
  struct EmitterRange {
    const ParticleEmitter* emitter;
    float distance;
    GLint first;
    GLsizei count;
  };
  std::vector<EmitterRange> emitterRanges;
  struct OverlayBatch {
    GLuint tex;
    Rect clip;
    GLint first;
    GLsizei count;
  };
  std::vector<OverlayBatch> overlayBatches;
  uint64_t frame = 0;
};

// GlScene.cpp
void GatherScene(State& s, Scene& scene);
void DrawShadowMap(State& s, const Environment& env, const View& camera, float shadowDistance,
                   RenderStats& stats);
// Opaque meshes, then `betweenPasses` (the sky, drawn only where nothing opaque
// is, may be empty), then transparent meshes far to near.
void DrawMeshes(State& s, const View& v, const Environment& env, RenderStats& stats,
                const std::function<void()>& betweenPasses = {});
// GlEffects.cpp
// Behind everything drawn so far: only where the depth buffer is still clear.
void DrawSky(State& s, const View& v, const Environment& env);
void DrawParticles(State& s, const View& v, const Environment& env, RenderStats& stats);
void DrawLines(State& s, const View& v, const DebugLines& lines, RenderStats& stats);
// GlOverlay.cpp
void DrawOverlay(State& s, const Overlay& overlay, RenderStats& stats);

// Shared helpers.
void SetInstanceAttribs(GLuint instanceVbo, size_t firstInstance);
constexpr int kInstanceFloats = 32;  // model 16, normal 3 x vec4 (12), tint 4

}  // namespace engine::gl
