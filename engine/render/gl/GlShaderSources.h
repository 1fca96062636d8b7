#pragma once
// GLSL ES 3.00 sources of the renderer's programs.

namespace engine::gl {

// Attribute slots shared by the mesh programs.
enum Attrib : unsigned {
  kPosition = 0,
  kNormal = 1,
  kColor = 2,
  kUV = 3,
  kModel0 = 4,      // 4 columns: 4..7
  kNormalMat0 = 8,  // 3 columns: 8..10
  kTint = 11,
};

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
extern const char* const kPresentVertex;
extern const char* const kPresentFragment;

}  // namespace engine::gl
