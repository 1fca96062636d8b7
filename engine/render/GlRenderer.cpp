#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/gl/GlShaderSources.h"
#include "engine/render/gl/GlState.h"

namespace engine {

using namespace gl;

namespace {

constexpr size_t kColorBytes = 4, kDepthBytes = 4;  // RGBA8; 24-bit depth is stored in 32 bits

// Multisampling costs memory by the window's size: above this many samples a
// frame (2x at 3840x2160) fewer samples are taken, or none.
constexpr double kMaxFrameSamples = 3840.0 * 2160.0 * 2.0;
// A resize this many frames after the last re-make waits until the size has held still as long.
constexpr int kSettleFrames = 8;

size_t Bytes(int w, int h, int samples, size_t perSample) {
  return size_t(w) * size_t(h) * size_t(std::max(1, samples)) * perSample;
}

void FreeMainTargets(State& s) {
  if (s.mainFbo != s.frameFbo) glDeleteFramebuffers(1, &s.mainFbo);
  glDeleteFramebuffers(1, &s.frameFbo);
  glDeleteRenderbuffers(1, &s.mainColor);
  glDeleteRenderbuffers(1, &s.mainDepth);
  glDeleteTextures(1, &s.frameTex);
  glDeleteTextures(1, &s.sceneTex);
  s.mainFbo = s.mainColor = s.mainDepth = s.frameFbo = s.frameTex = s.sceneTex = 0;
  s.targetBytes -= s.mainColorBytes + s.mainDepthBytes + s.frameBytes + s.sceneBytes;
  s.mainColorBytes = s.mainDepthBytes = s.frameBytes = s.sceneBytes = 0;
  s.hasFrame = false;
}

GLuint MakeColorTexture(int w, int h, GLint filter) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

GLuint MakeDepth(int w, int h, int samples) {
  GLuint d = 0;
  glGenRenderbuffers(1, &d);
  glBindRenderbuffer(GL_RENDERBUFFER, d);
  if (samples > 1)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  return d;
}

// The multisampled picture and its depth; false (nothing left made) when the
// GPU does not offer `samples` samples at this size.
// `tooMany` tells when the driver took more samples than the memory bound allows.
bool MakeMultisampled(State& s, int w, int h, int samples, bool& tooMany) {
  tooMany = false;
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenRenderbuffers(1, &s.mainColor);
  glBindRenderbuffer(GL_RENDERBUFFER, s.mainColor);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  // The driver may take more samples than asked (Mesa's llvmpipe takes 4 for 2).
  GLint taken = samples;
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &taken);
  if (taken > samples && double(w) * double(h) * double(taken) > kMaxFrameSamples) {
    tooMany = true;
    glDeleteRenderbuffers(1, &s.mainColor);
    s.mainColor = 0;
    while (glGetError() != GL_NO_ERROR) {
    }
    return false;
  }
  samples = std::max(samples, int(taken));
  s.samples = samples;
  s.mainDepth = MakeDepth(w, h, samples);
  glGenFramebuffers(1, &s.mainFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, s.mainFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.mainColor);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.mainDepth);
  bool ok = glGetError() == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (ok) {
    s.mainColorBytes = Bytes(w, h, samples, kColorBytes);
    s.mainDepthBytes = Bytes(w, h, samples, kDepthBytes);
    s.targetBytes += s.mainColorBytes + s.mainDepthBytes;
    return true;
  }
  glDeleteFramebuffers(1, &s.mainFbo);
  glDeleteRenderbuffers(1, &s.mainColor);
  glDeleteRenderbuffers(1, &s.mainDepth);
  s.mainFbo = s.mainColor = s.mainDepth = 0;
  return false;
}

// Samples per pixel for a w x h frame: what was asked, what the GPU offers
// (`offered`), and no more than the memory bound allows.
int SamplesFor(int w, int h, int asked, int& offered) {
  offered = 0;
  if (asked <= 1) return 0;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  offered = std::min(asked, int(maxSamples));
  int samples = offered;
  while (samples > 1 && double(w) * double(h) * double(samples) > kMaxFrameSamples) samples /= 2;
  return samples > 1 ? samples : 0;
}

bool MakeMainTargets(State& s, int w, int h, int asked, float scale, std::string& error) {
  FreeMainTargets(s);
  s.width = s.sceneWidth = w;
  s.height = s.sceneHeight = h;
  s.resizePending = false;
  int offered = 0;
  s.samples = SamplesFor(w, h, asked, offered);
  bool bounded = s.samples < offered, tooMany = false;
  if (s.samples > 1 && !MakeMultisampled(s, w, h, s.samples, tooMany)) {
    if (!tooMany)
      LogInfo("render", std::to_string(s.samples) + "x multisampling is not available here; drawing without it");
    bounded = bounded || tooMany;
    s.samples = 0;
  }
  int limited = bounded ? s.samples : -1;
  if (limited >= 0 && limited != s.loggedSampleLimit)
    LogInfo("render", std::to_string(w) + "x" + std::to_string(h) + " draws with " +
                          (s.samples > 0 ? std::to_string(s.samples) + "x multisampling" : "no multisampling") +
                          " instead of " + std::to_string(offered) + "x, to bound the frame's memory");
  s.loggedSampleLimit = limited;
  auto incomplete = [&](int fw, int fh) {
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (complete) return false;
    error = "the GPU cannot make a " + std::to_string(fw) + "x" + std::to_string(fh) + " picture to draw into";
    return true;
  };

  if (s.samples == 0 && scale > 0 && scale < 0.999f) {
    // The 3D picture at a share of the window's size; presenting scales it up.
    s.sceneWidth = std::max(1, int(float(w) * scale + 0.5f));
    s.sceneHeight = std::max(1, int(float(h) * scale + 0.5f));
    s.sceneTex = MakeColorTexture(s.sceneWidth, s.sceneHeight, GL_LINEAR);
    s.mainDepth = MakeDepth(s.sceneWidth, s.sceneHeight, 0);
    s.sceneBytes = Bytes(s.sceneWidth, s.sceneHeight, 0, kColorBytes);
    s.mainDepthBytes = Bytes(s.sceneWidth, s.sceneHeight, 0, kDepthBytes);
    s.targetBytes += s.sceneBytes + s.mainDepthBytes;
    glGenFramebuffers(1, &s.mainFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, s.mainFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.sceneTex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.mainDepth);
    return !incomplete(s.sceneWidth, s.sceneHeight);
  }

  // The finished frame: a single-sample texture that screenshots read and the
  // window shows. Drawn into directly without multisampling, else resolved into.
  s.frameTex = MakeColorTexture(w, h, GL_NEAREST);
  s.frameBytes = Bytes(w, h, 0, kColorBytes);
  s.targetBytes += s.frameBytes;
  glGenFramebuffers(1, &s.frameFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, s.frameFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.frameTex, 0);
  if (s.samples == 0) {
    s.mainFbo = s.frameFbo;
    s.mainDepth = MakeDepth(w, h, 0);
    s.mainDepthBytes = Bytes(w, h, 0, kDepthBytes);
    s.targetBytes += s.mainDepthBytes;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.mainDepth);
  }
  return !incomplete(w, h);
}

// Hands the freed pictures' memory back to the system at once: a window being
// resized otherwise leaves the process holding the old sizes' pages.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// A mesh program's source with its switches set (see kMeshVertex).
std::string MeshSource(const char* source, bool softShadows, bool pixelFog, bool textured) {
  std::string s = source;
  auto line = s.find('\n');
  s.insert(line + 1, std::string("#define SOFT_SHADOWS ") + (softShadows ? "1" : "0") + "\n#define PIXEL_FOG " +
                         (pixelFog ? "1" : "0") + "\n#define TEXTURED " + (textured ? "1" : "0") + "\n");
  return s;
}

View MakeView(const Camera& cam, float aspect) {
  View v;
  const Transform& t = cam.GetTransform();
  v.view = cam.ViewMatrix();
  v.proj = cam.ProjectionMatrix(aspect);
  v.viewProj = v.proj * v.view;
  v.frustum = Frustum::FromMatrix(v.viewProj);
  v.position = t.Position();
  Quaternion r = t.Rotation();
  v.right = r.Right();
  v.up = r.Up();
  v.forward = r.Forward();
  v.cullingMask = cam.cullingMask;
  v.shadows = cam.drawShadows;
  v.particles = cam.drawParticles;
  v.fog = cam.fog;
  return v;
}

}  // namespace

GlRenderer::GlRenderer(GlRendererOptions options) : options_(options), state_(std::make_unique<State>()) {
  State& s = *state_;
  s.farMeshes = options_.farMeshes;
  const bool soft = options_.softShadows, pixelFog = options_.pixelFog;
  const std::string meshVertex = MeshSource(kMeshVertex, soft, pixelFog, false),
                    meshFragment = MeshSource(kMeshFragment, soft, pixelFog, false),
                    texturedVertex = MeshSource(kMeshVertex, soft, pixelFog, true),
                    texturedFragment = MeshSource(kMeshFragment, soft, pixelFog, true);
  struct {
    Program* p;
    const char* name;
    const char* vs;
    const char* fs;
  } programs[] = {{&s.mesh, "mesh", meshVertex.c_str(), meshFragment.c_str()},
                  {&s.meshTextured, "textured mesh", texturedVertex.c_str(), texturedFragment.c_str()},
                  {&s.depth, "shadow depth", kDepthVertex, kDepthFragment},
                  {&s.sky, "sky", kSkyVertex, kSkyFragment},
                  {&s.particle, "particles", kParticleVertex, kParticleFragment},
                  {&s.line, "debug lines", kLineVertex, kLineFragment},
                  {&s.overlay, "overlay", kOverlayVertex, kOverlayFragment},
                  {&s.present, "present", kPresentVertex, kPresentFragment}};
  for (auto& p : programs)
    if (!p.p->Build(p.name, p.vs, p.fs, initError_)) {
      initError_ = "cannot build the " + initError_;
      LogError("render", initError_);
      return;
    }

  glGenBuffers(1, &s.instanceVbo);
  glGenVertexArrays(1, &s.emptyVao);

  glGenVertexArrays(1, &s.streamVao);
  glGenBuffers(1, &s.streamVbo);
  glBindVertexArray(s.streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.streamVbo);
  const GLsizei ss = 9 * sizeof(float);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, ss, (void*)0);
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, ss, (void*)(3 * sizeof(float)));
  glEnableVertexAttribArray(kUV);
  glVertexAttribPointer(kUV, 2, GL_FLOAT, GL_FALSE, ss, (void*)(7 * sizeof(float)));

  glGenVertexArrays(1, &s.overlayVao);
  glGenBuffers(1, &s.overlayVbo);
  glBindVertexArray(s.overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.overlayVbo);
  const GLsizei os = 18 * sizeof(float);
  const int sizes[6] = {2, 2, 4, 4, 2, 4};
  int offset = 0;
  for (unsigned a = 0; a < 6; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, os, (void*)(size_t(offset) * sizeof(float)));
    offset += sizes[a];
  }
  glBindVertexArray(0);

  s.shadowSize = std::max(0, options_.shadowMapSize);
  glGenTextures(1, &s.shadowTex);
  glBindTexture(GL_TEXTURE_2D, s.shadowTex);
  int texSize = s.shadowSize > 0 ? s.shadowSize : 1;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, texSize, texSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &s.shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.shadowTex, 0);
  if (s.shadowSize > 0 && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    LogWarning("render", "the GPU cannot draw a shadow map; the game runs without shadows");
    s.shadowSize = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  s.windowWidth = int(screenSize_.x);
  s.windowHeight = int(screenSize_.y);
  if (!MakeMainTargets(s, s.windowWidth, s.windowHeight, options_.msaaSamples, options_.renderScale, initError_)) {
    LogError("render", initError_);
    return;
  }
  if (GLenum err = glGetError(); err != GL_NO_ERROR)
    LogWarning("render",
               "GL reported error " + std::to_string(err) + " while setting up; drawing may be wrong");
  ok_ = true;
}

GlRenderer::~GlRenderer() {
  if (!state_) return;
  State& s = *state_;
  FreeMainTargets(s);
  glDeleteFramebuffers(1, &s.shadowFbo);
  glDeleteTextures(1, &s.shadowTex);
  glDeleteBuffers(1, &s.instanceVbo);
  glDeleteBuffers(1, &s.streamVbo);
  glDeleteBuffers(1, &s.overlayVbo);
  glDeleteVertexArrays(1, &s.streamVao);
  glDeleteVertexArrays(1, &s.overlayVao);
  glDeleteVertexArrays(1, &s.emptyVao);
}

void GlRenderer::SetScreenSize(int width, int height) {
  Renderer::SetScreenSize(width, height);
  State& s = *state_;
  s.windowWidth = int(screenSize_.x);
  s.windowHeight = int(screenSize_.y);
  if (!ok_) return;
  if (s.windowWidth == s.width && s.windowHeight == s.height) {
    s.resizePending = false;
    return;
  }
  // A resize after a quiet spell re-makes the targets at once; one that
  // follows soon after another waits in DrawFrame until the size holds still
  // (the picture meanwhile is drawn at the old size and stretched over the window).
  bool quiet = !s.hasFrame || s.framesSinceResize >= kSettleFrames;
  s.framesSinceResize = 0;
  s.resizePending = true;
  if (quiet) RemakeTargets();
}

void GlRenderer::RemakeTargets() {
  State& s = *state_;
  std::string error;
  if (!MakeMainTargets(s, s.windowWidth, s.windowHeight, options_.msaaSamples, options_.renderScale, error))
    LogError("render", error);
  s.res.Prune();  // what the resize let go of (text atlases of old sizes, say) goes too
  ReturnFreedMemory();
}

GlRenderer::Buffers GlRenderer::FrameBuffers() const {
  const State& s = *state_;
  return {s.width, s.height, s.sceneWidth, s.sceneHeight, s.samples, s.frameTex != 0, s.targetBytes};
}

void GlRenderer::DrawFrame(World& world) {
  stats_ = {};
  if (!ok_) return;
  State& s = *state_;
  ++s.frame;
  ++s.framesSinceResize;
  if (s.resizePending && s.framesSinceResize >= kSettleFrames) RemakeTargets();
  if (s.frame % 120 == 0 && s.res.Prune() > 0) ReturnFreedMemory();
  GatherScene(s, world.CurrentScene());

  // One shadow map per frame, fitted to the first camera that draws to the screen.
  s.shadowReady = false;
  Camera* shadowCam = nullptr;
  for (Camera* c : s.cameras)
    if (!c->target && c->drawShadows) {
      shadowCam = c;
      break;
    }
  if (shadowCam) {
    View v = MakeView(*shadowCam, shadowCam->Aspect(screenSize_));
    float distance = std::min(environment_.shadowDistance, shadowCam->farClip);
    if (options_.maxShadowDistance > 0) distance = std::min(distance, options_.maxShadowDistance);
    DrawShadowMap(s, environment_, v, distance, stats_);
  }

  auto drawCamera = [&](Camera* cam) {
    ++stats_.cameras;
    int fw = s.sceneWidth, fh = s.sceneHeight;
    GLuint fbo = s.mainFbo;
    if (cam->target) {
      const GpuTarget* t = s.res.Target(cam->target);
      fbo = t->fbo;
      fw = t->width;
      fh = t->height;
    }
    Vector2 px = cam->PixelSize(screenSize_);
    View v = MakeView(*cam, px.x / px.y);
    v.x = int(cam->viewport.x * float(fw));
    v.width = std::max(1, int(cam->viewport.w * float(fw)));
    v.height = std::max(1, int(cam->viewport.h * float(fh)));
    v.y = fh - int(cam->viewport.y * float(fh)) - v.height;

    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(v.x, v.y, v.width, v.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, v.y, v.width, v.height);
    glDepthMask(GL_TRUE);
    if (cam->drawSky) {
      glClear(GL_DEPTH_BUFFER_BIT);
      // The sky after the opaque meshes, so the pixels they cover are shaded once.
      DrawMeshes(s, v, environment_, stats_, [&] { DrawSky(s, v, environment_); });
    } else {
      glClearColor(cam->clearColor.r, cam->clearColor.g, cam->clearColor.b, cam->clearColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      DrawMeshes(s, v, environment_, stats_);
    }
    if (cam->drawParticles) DrawParticles(s, v, environment_, stats_);
    if (!cam->target) DrawLines(s, v, debug_, stats_);
    glDisable(GL_SCISSOR_TEST);
    if (cam->target) cam->target->MarkDrawn();
  };
  // Cameras drawing into pictures (a minimap) first, so the frame is not
  // switched away from once begun; at a low quality only every few frames.
  bool pictures = options_.renderTextureEvery <= 1 || s.frame % uint64_t(options_.renderTextureEvery) == 1;
  for (Camera* cam : s.cameras)
    if (cam->target && (pictures || cam->target->FramesDrawn() == 0)) drawCamera(cam);

  glBindFramebuffer(GL_FRAMEBUFFER, s.mainFbo);
  glViewport(0, 0, s.sceneWidth, s.sceneHeight);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const Color& fog = environment_.fogColor;
  glClearColor(fog.r, fog.g, fog.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (Camera* cam : s.cameras)
    if (!cam->target) drawCamera(cam);

  // Multisampled, the 3D picture is resolved into the frame and the overlay
  // drawn onto it at full size. Scaled, both wait for presenting (or a screenshot).
  BuildOverlay(s, overlay_, stats_);
  if (s.samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.mainFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.frameFbo);
    glBlitFramebuffer(0, 0, s.sceneWidth, s.sceneHeight, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  if (s.frameFbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, s.frameFbo);
    DrawOverlayBatches(s, s.width, s.height, &stats_);
  } else {
    stats_.drawCalls += int(s.overlayBatches.size());
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  s.hasFrame = true;
}

namespace {

// Draws `picture` over the whole bound target of width x height, stretched
// (the present program samples it by the target's pixel centres).
void DrawPicture(State& s, GLuint picture, int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  s.present.Use();
  s.present.Set("uFrame", 0);
  s.present.Set("uTarget", Vector2(float(width), float(height)));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture);
  glBindVertexArray(s.emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDepthMask(GL_TRUE);
}

// The finished frame into the bound target: the frame as it is, or the
// scaled 3D picture with the overlay drawn over it.
void ComposeFrame(State& s, int width, int height) {
  if (s.frameTex) {
    DrawPicture(s, s.frameTex, width, height);
    return;
  }
  DrawPicture(s, s.sceneTex, width, height);
  DrawOverlayBatches(s, width, height, nullptr);
}

}  // namespace

void GlRenderer::PresentToWindow() {
  State& s = *state_;
  if (!ok_ || !s.hasFrame) return;
  // Drawn rather than blitted: a blit onto the window is refused by drivers
  // whose window format or sample count differs from the frame's.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ComposeFrame(s, s.windowWidth, s.windowHeight);
}

namespace {

// Reads the bound read framebuffer into `out`, rows top to bottom, opaque.
void ReadPixels(int width, int height, Bitmap& out) {
  out.width = width;
  out.height = height;
  out.rgba.assign(size_t(width) * size_t(height) * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // GL rows run bottom to top; pictures run top to bottom.
  size_t row = size_t(width) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = &out.rgba[size_t(y) * row];
    uint8_t* b = &out.rgba[size_t(height - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // a screenshot is opaque
}

}  // namespace

int GlRenderer::Multisampling() const { return state_->samples; }

bool GlRenderer::ReadWindow(Bitmap& out, std::string& error) {
  State& s = *state_;
  if (!ok_) {
    error = "the renderer could not start: " + initError_;
    return false;
  }
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  ReadPixels(s.width, s.height, out);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (GLenum err = glGetError(); err != GL_NO_ERROR) {
    error = "the window's pixels cannot be read (GL error " + std::to_string(err) + ")";
    return false;
  }
  return true;
}

bool GlRenderer::ReadFrame(Bitmap& out, std::string& error) {
  State& s = *state_;
  if (!ok_) {
    error = "the renderer could not start: " + initError_;
    return false;
  }
  if (!s.hasFrame) {
    error = "no frame has been drawn yet";
    return false;
  }
  if (s.frameFbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frameFbo);
    ReadPixels(s.width, s.height, out);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
  }
  // A scaled frame is put together in a passing target just for the picture.
  GLuint tex = MakeColorTexture(s.width, s.height, GL_NEAREST), fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    ComposeFrame(s, s.width, s.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    ReadPixels(s.width, s.height, out);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  glDeleteTextures(1, &tex);
  if (!complete) error = "the GPU cannot make a " + std::to_string(s.width) + "x" + std::to_string(s.height) +
                         " picture to read the frame into";
  return complete;
}

}  // namespace engine
