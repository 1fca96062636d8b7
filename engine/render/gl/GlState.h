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
  const MeshRef* drawMesh;  // the renderer's mesh, or its far mesh in the current view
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

  // The 3D picture is drawn into mainFbo, the finished frame (3D picture and
  // overlay) is frameTex in frameFbo, read for screenshots and drawn onto the window:
  // - single-sample at the window's size: mainFbo is frameFbo;
  // - multisampled: mainFbo's samples are resolved into frameTex each frame;
  // - single-sample at a smaller scale: mainFbo draws into sceneTex, and no
  //   frameTex is kept: presenting draws sceneTex scaled and the overlay straight
  //   onto the window, and a screenshot puts them together in a passing target.
  GLuint mainFbo = 0, mainColor = 0, mainDepth = 0;
  GLuint frameFbo = 0, frameTex = 0;
  GLuint sceneTex = 0;
  int width = 0, height = 0, samples = 0;  // the targets' frame size (the window's, once settled)
  int sceneWidth = 0, sceneHeight = 0;     // mainFbo's size (the frame's unless scaled)
  int windowWidth = 0, windowHeight = 0;   // the latest size the window reported
  bool hasFrame = false;
  // Bytes held by the targets above, added as each is made and taken off as it is deleted.
  size_t targetBytes = 0;
  size_t mainColorBytes = 0, mainDepthBytes = 0, frameBytes = 0, sceneBytes = 0;
  // A resize within a few frames of the last one waits until the size has
  // held still, so a window being dragged does not re-make its targets every frame.
  bool resizePending = false;
  int framesSinceResize = 1 << 20;  // frames drawn since the window's size last changed
  int loggedSampleLimit = -1;  // the reduced sample count last logged (-1: none)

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
  Vector2 overlayScreen;  // the size the overlay was laid out for
  uint64_t frame = 0;
  bool farMeshes = false;  // the renderer's option: far renderers draw their far mesh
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
// Lays the overlay's quads out and uploads them; DrawOverlayBatches draws them
// (again, for a screenshot) into the bound target of width x height pixels.
void BuildOverlay(State& s, const Overlay& overlay, RenderStats& stats);
void DrawOverlayBatches(State& s, int width, int height, RenderStats* stats);

// Shared helpers.
void SetInstanceAttribs(GLuint instanceVbo, size_t firstInstance);
constexpr int kInstanceFloats = 32;  // model 16, normal 3 x vec4 (12), tint 4

}  // namespace engine::gl
