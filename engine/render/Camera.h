#pragma once
// A camera: a perspective (or orthographic) view from its object's transform,
// looking along the object's forward (+z) with its up (+y). Cameras draw in
// order of `depth`; one with a target draws into that render texture instead
// of the screen (the minimap).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Overlay.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;      // m
  float farClip = 1000.0f;    // m
  bool orthographic = false;
  float orthographicSize = 10.0f;  // half the view's height, m
  Rect viewport{0, 0, 1, 1};       // part of the screen or target, 0..1, origin top left
  int depth = 0;                   // lower draws first
  RenderTextureRef target;         // none: the screen
  bool drawSky = true;             // else clear to clearColor
  Color clearColor = Color::Black();
  bool drawParticles = true;
  bool drawShadows = true;
  bool fog = true;                     // off for a map seen from high above
  uint32_t cullingMask = 0xffffffffu;  // layers of objects it draws

  Matrix4 ViewMatrix() const;
  Matrix4 ProjectionMatrix(float aspect) const;
  // The size it draws at, in pixels, for a screen of screenSize.
  Vector2 PixelSize(Vector2 screenSize) const;
  float Aspect(Vector2 screenSize) const;
  // World point to pixels on a screen of screenSize (origin top left); z is the
  // distance in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;
  // The ray from the camera through a pixel (origin top left) on a screen of
  // screenSize: its origin on the near plane and a unit direction.
  void ScreenPointToRay(Vector2 pixel, Vector2 screenSize, Vector3& origin, Vector3& direction) const;
};

}  // namespace engine
