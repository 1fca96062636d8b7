/*
 * Holds the shader text for drawing meshes, their shadow depth, sky, particles, lines, overlay and
 * the final copy, as vertex and fragment pairs. Data passes within a pair through out and in
 * variables matched by name and type, so both ends have to change together. The mesh pair needs
 * the same switch values in both stages, since PIXEL_FOG and TEXTURED change which of those
 * variables exist. Each text starts with its version line directly after the opening bracket,
 * because GLSL ES accepts nothing before it. Sky and present read no vertex data and build their
 * triangle from gl_VertexID, so they are drawn with three vertices.
 */
#include "engine/render/gl/GlShaderSources.h"

namespace engine::gl {

// Lit meshes: hemispheric ambient, one sun with a filtered shadow map, linear fog.
// Built with three switches (lines put after the version line):
//   SOFT_SHADOWS 1/0  five shadow taps or one
//   PIXEL_FOG 1/0     fog worked out per pixel or per vertex (cheaper to fill)
//   TEXTURED 1/0      the material's texture is sampled, or the program is for
//                     untextured materials only (one lookup less per pixel)
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iNormal0;  // w: receives shadows
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iTint;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uShadowsOn;
out vec3 vNormal;
out vec4 vColor;
// Position in the shadow map's [0, 1] cube (its projection is orthographic);
// outside it (x = -1) where the mesh takes no shadows.
out vec3 vLight;
#if PIXEL_FOG
out vec3 vWorld;
#else
uniform vec3 uCamPos;
uniform vec2 uFog;
uniform float uFogOn;
out float vFog;
#endif
#if TEXTURED
out vec2 vUV;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPos, 1.0);
  vNormal = mat3(iNormal0.xyz, iNormal1, iNormal2) * aNormal;
  vColor = aColor * iTint;
  vec4 light = uLightViewProj * world;
  vLight = iNormal0.w * uShadowsOn > 0.5 ? light.xyz / light.w * 0.5 + 0.5 : vec3(-1.0);
#if PIXEL_FOG
  vWorld = world.xyz;
#else
  float dist = length(world.xyz - uCamPos);
  vFog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) * uFogOn;
#endif
#if TEXTURED
  vUV = aUV;
#endif
  gl_Position = uViewProj * world;
}
)";

// SunVisibility returns 1 (fully lit) outside the map, which also covers the x = -1 marker. The
// depth bias grows from 0.0006 facing the sun to 0.0024 at grazing angles, where a surface would
// otherwise shadow itself. The centre tap counts twice, hence the division by 6: centre and two
// sides lit gives 4 / 6. Shadow dims only the sun's part, down to 1 - uShadowStrength, and leaves
// the ambient light. Back faces flip their normal so both sides light correctly. With
// uVertexColors at 0 the vertex alpha still applies.
const char* const kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec4 vColor;
in vec3 vLight;
#if PIXEL_FOG
in vec3 vWorld;
uniform vec3 uCamPos;
uniform vec2 uFog;
uniform float uFogOn;
#else
in float vFog;
#endif
#if TEXTURED
in vec2 vUV;
uniform sampler2D uTex;
uniform float uFlipV;
#endif
uniform vec4 uMatColor;
uniform float uVertexColors;
uniform float uLit;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uFogColor;
uniform float uAlpha;
out vec4 fragColor;

float SunVisibility(float ndl) {
  vec3 p = vLight;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0006 + 0.0018 * (1.0 - ndl);
  float z = p.z - bias;
#if SOFT_SHADOWS
  float t = uShadowTexel * 1.25;
  float s = texture(uShadowMap, vec3(p.xy, z)) * 2.0;
  s += texture(uShadowMap, vec3(p.xy + vec2(t, 0.0), z));
  s += texture(uShadowMap, vec3(p.xy - vec2(t, 0.0), z));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.0, t), z));
  s += texture(uShadowMap, vec3(p.xy - vec2(0.0, t), z));
  return s / 6.0;
#else
  return texture(uShadowMap, vec3(p.xy, z));
#endif
}

void main() {
  vec4 base = uMatColor * mix(vec4(1.0, 1.0, 1.0, vColor.a), vColor, uVertexColors);
#if TEXTURED
  vec2 uv = vec2(vUV.x, mix(vUV.y, 1.0 - vUV.y, uFlipV));
  base *= texture(uTex, uv);
#endif
  vec3 col = base.rgb;
  if (uLit > 0.5) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, uToSun), 0.0);
    float vis = ndl > 0.0 ? SunVisibility(ndl) : 1.0;
    vec3 amb = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
    col *= amb + uSunColor * ndl * mix(1.0 - uShadowStrength, 1.0, vis);
  }
#if PIXEL_FOG
  float dist = length(vWorld - uCamPos);
  float f = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) * uFogOn;
#else
  float f = vFog;
#endif
  col = mix(col, uFogColor, f);
  fragColor = vec4(col, base.a * uAlpha);
}
)";

// Reads the same slots for position and model columns as the mesh program, so one instance layout
// serves both. For shadows to line up, uViewProj here must be the matrix the mesh program gets as
// uLightViewProj.
const char* const kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
}
)";

// Empty because depth is written from gl_Position without any colour output, yet an ES program
// must have a fragment stage to link. Nothing is sampled or discarded, so see-through parts of a
// texture still write depth.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Sky: a triangle over the whole view; the colour follows the view ray's height.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInvViewProj;
out vec3 vFar;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
  vFar = w.xyz / w.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The exponents below 1 make the colour change fastest near the horizon: at d.y = 0.1 it is
// already about 28% of the way to uTop. The downward branch negates d.y because pow is undefined
// for a negative base. The disc edge uses 1 - size² / 2, close to the cosine, so uSunSize acts as
// a radius in radians and uToSun must have unit length. A size of 0 drops both disc and glow.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vFar;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uSunSize;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vFar - uCamPos);
  vec3 col = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.55)) : mix(uHorizon, uGround, pow(-d.y, 0.35));
  float s = dot(d, uToSun);
  if (uSunSize > 0.0) {
    float disc = smoothstep(1.0 - uSunSize * uSunSize * 0.5, 1.0 - uSunSize * uSunSize * 0.4, s);
    float glow = pow(max(s, 0.0), 64.0) * 0.35;
    col = mix(col, vec3(1.0, 0.98, 0.92) * uSunColor + vec3(0.2), disc) + uSunColor * glow;
  }
  fragColor = vec4(col, 1.0);
}
)";

// Particles: camera-facing soft discs built on the CPU in world space.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUV;
out vec3 vWorld;
void main() {
  vColor = aColor;
  vUV = aUV;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Fog works differently per blend mode. At f = 0.5 a normal particle moves halfway to the fog
// colour and keeps its alpha, while an additive one keeps its colour and loses half its alpha,
// since adding fog colour would brighten the picture. Additive output is already multiplied by
// alpha and normal output is not, so the blend function must match uAdditive. The shade factor
// runs from 1 down to 0.78 across the disc.
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUV;
in vec3 vWorld;
uniform vec3 uLight;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uAdditive;
out vec4 fragColor;
void main() {
  vec2 q = vUV * 2.0 - 1.0;
  float r = length(q);
  float a = smoothstep(1.0, 0.7, r);
  if (a <= 0.0) discard;
  float shade = 1.0 - 0.22 * clamp(q.y * 0.7 + q.x * 0.3 + 0.3, 0.0, 1.0);
  vec3 col = vColor.rgb * uLight * shade;
  float dist = length(vWorld - uCamPos);
  float f = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  col = mix(col, uFogColor, f * (1.0 - uAdditive));
  float alpha = vColor.a * a * (1.0 - f * uAdditive);
  fragColor = uAdditive > 0.5 ? vec4(col * alpha, alpha) : vec4(col, alpha);
}
)";

// Positions are already in world space, so no model matrix applies. Slots 0 and 2 match the
// particle program's.
const char* const kLineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Colour goes out unlit, unfogged and not multiplied by alpha, unlike the overlay's.
const char* const kLineFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Overlay quads in pixels with a rounded-box distance for corners and borders.
const char* const kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocal;   // offset from the centre (xy), half size (zw), unrotated pixels
layout(location = 4) in vec2 aShape;   // corner radius, border width
layout(location = 5) in vec4 aBorder;  // border colour
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
out vec4 vLocal;
out vec2 vShape;
out vec4 vBorder;
void main() {
  vUV = aUV;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  vBorder = aBorder;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// d is the signed distance in pixels to the rounded edge, negative inside. With half size 50 x 20
// and radius 8, the point (50, 0) gives q = (8, -12) and d = 0, so coverage is 0.5; the corner
// (50, 20) gives d of about 3.3 and is discarded. With a border of 2, d = -1 shows the border
// colour and d = -5 the fill. The border replaces the textured colour and ignores vColor, so
// fading a quad means fading both alphas. Output is premultiplied, so blending must not multiply
// by source alpha again.
const char* const kOverlayFragment = R"(#version 300 es
precision highp float;
in vec2 vUV;
in vec4 vColor;
in vec4 vLocal;
in vec2 vShape;
in vec4 vBorder;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 col = vColor * texture(uTex, vUV);
  float r = vShape.x;
  vec2 q = abs(vLocal.xy) - (vLocal.zw - vec2(r));
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float inside = clamp(0.5 - d, 0.0, 1.0);
  if (vShape.y > 0.0) {
    float inner = clamp(0.5 - (d + vShape.y), 0.0, 1.0);
    col = mix(vBorder, col, inner);
  }
  col.a *= inside;
  if (col.a <= 0.0) discard;
  fragColor = vec4(col.rgb * col.a, col.a);
}
)";

// Presenting: one triangle over the target stretches a picture over it. At the
// same size as the target (nearest filtering) this copies it pixel for pixel.
const char* const kPresentVertex = R"(#version 300 es
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// gl_FragCoord counts from the framebuffer's corner, not the viewport's, so uTarget must be the
// full target size and a shifted viewport would shift the picture. Alpha is forced to 1 so that
// leftover alpha in the source never reaches the target.
const char* const kPresentFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uFrame;
uniform vec2 uTarget;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(uFrame, gl_FragCoord.xy / uTarget).rgb, 1.0);
}
)";

}  // namespace engine::gl
