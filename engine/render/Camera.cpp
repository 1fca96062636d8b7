/*
 * Builds view and projection matrices from the camera's settings and its object's transform, and
 * uses them to map between world points and pixels. Both mappings take their aspect from the
 * viewport's share of the target or screen, so they undo each other only when given the same
 * screen size. Matrices are rebuilt on each call, so a changed field takes effect at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

Matrix4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  return Matrix4::View(t.Position(), t.Rotation());
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
  // A perspective projection breaks down with its near plane at zero, and equal planes would leave
  // no depth range to divide by.
  float n = std::max(nearClip, 0.001f);
  float f = std::max(farClip, n + 0.01f);
  if (orthographic) {
    float h = orthographicSize;
    return Matrix4::Orthographic(-h * aspect, h * aspect, -h, h, n, f);
  }
  return Matrix4::Perspective(std::clamp(fieldOfView, 1.0f, 179.0f), aspect, n, f);
}

Vector2 Camera::PixelSize(Vector2 screenSize) const {
  Vector2 full = target ? Vector2(float(target->Width()), float(target->Height())) : screenSize;
  // At least one pixel each way keeps Aspect from dividing by zero.
  return {std::max(1.0f, full.x * viewport.w), std::max(1.0f, full.y * viewport.h)};
}

float Camera::Aspect(Vector2 screenSize) const {
  Vector2 s = PixelSize(screenSize);
  return s.x / s.y;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 screenSize) const {
  Matrix4 vp = ProjectionMatrix(Aspect(screenSize)) * ViewMatrix();
  // The matrix's third row is left out, because the returned depth is measured along the camera's
  // forward instead.
  float x = vp.At(0, 0) * world.x + vp.At(0, 1) * world.y + vp.At(0, 2) * world.z + vp.At(0, 3);
  float y = vp.At(1, 0) * world.x + vp.At(1, 1) * world.y + vp.At(1, 2) * world.z + vp.At(1, 3);
  float w = vp.At(3, 0) * world.x + vp.At(3, 1) * world.y + vp.At(3, 2) * world.z + vp.At(3, 3);
  if (std::fabs(w) < 1e-6f) w = 1e-6f;
  float nx = x / w, ny = y / w;
  Vector2 full = target ? Vector2(float(target->Width()), float(target->Height())) : screenSize;
  // With a viewport of x 0.5 and w 0.5 on an 800 pixel wide screen, nx = 0 lands at 800 * (0.5 +
  // 0.25) = 600.
  float px = full.x * (viewport.x + (nx * 0.5f + 0.5f) * viewport.w);
  float py = full.y * (viewport.y + (0.5f - ny * 0.5f) * viewport.h);
  const Transform& t = GetTransform();
  return {px, py, Vector3::Dot(world - t.Position(), t.Forward())};
}

void Camera::ScreenPointToRay(Vector2 pixel, Vector2 screenSize, Vector3& origin, Vector3& direction) const {
  Vector2 full = target ? Vector2(float(target->Width()), float(target->Height())) : screenSize;
  float nx = ((pixel.x / std::max(1.0f, full.x) - viewport.x) / std::max(1e-6f, viewport.w)) * 2 - 1;
  float ny = 1 - ((pixel.y / std::max(1.0f, full.y) - viewport.y) / std::max(1e-6f, viewport.h)) * 2;
  Matrix4 inv = (ProjectionMatrix(Aspect(screenSize)) * ViewMatrix()).Inverse();
  // Clip depths -1 and 1 are the near and far planes in GL's convention.
  Vector3 nearPoint = inv.MultiplyPoint({nx, ny, -1});
  Vector3 farPoint = inv.MultiplyPoint({nx, ny, 1});
  origin = nearPoint;
  direction = (farPoint - nearPoint).Normalized();
}

}  // namespace engine
