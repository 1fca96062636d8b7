/*
 * Holds the longer vector, quaternion and matrix calculations. Directions become rotations through
 * AngleAxis, FromBasis and FromToRotation, and rotations become matrices in TRS and View. Nothing
 * here keeps state: the functions take values and return new ones. Degenerate input, such as a
 * near-zero axis or a matrix without an inverse, is mostly caught early and given a fixed
 * fallback. Rotation code expects unit quaternions.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

float Vector3::Angle(Vector3 a, Vector3 b) {
  float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
  if (d < 1e-15f) return 0.0f;
  // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
  return std::acos(math::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float angle = Angle(from, to);
  // Forward to right about up gives +90: their cross product is (0, 1, 0), which points along the
  // axis.
  return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float sq = v.SqrMagnitude();
  // Squares are compared first, so the root is taken only for a vector that needs shortening.
  if (sq > maxLength * maxLength) return v * (maxLength / std::sqrt(sq));
  return v;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float m = d.Magnitude();
  // Returning target itself avoids overshoot and rounding drift; the zero test also prevents a
  // division by zero when maxDelta is negative.
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = math::Clamp01(t);
  float la = a.Magnitude(), lb = b.Magnitude();
  if (la < kNormalizeEpsilon || lb < kNormalizeEpsilon) return LerpUnclamped(a, b, t);
  Vector3 ua = a / la, ub = b / lb;
  float cosAngle = math::Clamp(Dot(ua, ub), -1.0f, 1.0f);
  float angle = std::acos(cosAngle);
  // Length and direction blend separately: (2, 0, 0) to (0, 4, 0) at t = 0.5 has length 3 at 45
  // degrees, about (2.12, 2.12, 0).
  float length = la + (lb - la) * t;
  if (angle < 1e-6f) return ua * length;
  Vector3 axis = Cross(ua, ub);
  if (axis.SqrMagnitude() < 1e-12f) {
    // Opposite directions: turn about the axis perpendicular to a that is
    // closest to world up, so level vectors stay level (a vertical a uses x).
    axis = Vector3::Up() - ua * ua.y;
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Right();
  }
  // The cross product's direction makes a positive angle turn a towards b; its length doesn't
  // matter, since AngleAxis normalises the axis.
  Quaternion r = Quaternion::AngleAxis(angle * t * kRad2Deg, axis);
  return (r * ua) * length;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.Normalized();
  if (n == Vector3::Zero()) return Identity();
  // A quaternion stores half the angle: 90 degrees about up gives (0, 0.707, 0, 0.707).
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  Quaternion qx = AngleAxis(xDeg, Vector3::Right());
  Quaternion qy = AngleAxis(yDeg, Vector3::Up());
  Quaternion qz = AngleAxis(zDeg, Vector3::Forward());
  return qy * qx * qz;  // z first, then x, then y
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of qy * qx * qz: rotation matrix R = Ry Rx Rz.
  float sx = 2.0f * (w * x - y * z);
  sx = math::Clamp(sx, -1.0f, 1.0f);
  float ax = std::asin(sx);
  float ay, az;
  // Past about 89.2 degrees of x, the y and z turns share nearly the same axis and can't be told
  // apart. The other branch sets z to 0 and gives y the whole turn: Euler(90, 30, 10) reads back
  // as about (90, 20, 0).
  if (std::fabs(sx) < 0.9999f) {
    ay = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    az = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  } else {
    ay = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    az = 0.0f;
  }
  // Moves negative angles into the 0..360 range, so -90 becomes 270.
  auto wrap = [](float deg) { return math::Repeat(deg, 360.0f); };
  return {wrap(ax * kRad2Deg), wrap(ay * kRad2Deg), wrap(az * kRad2Deg)};
}

// Expects perpendicular unit vectors with r x u = f. Each branch takes the root for a component
// that is large enough, making s four times that component, so the divisions stay well away from
// zero. For the identity the trace is 3, s is 4 and w is 1.
static Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
  // Columns r, u, f of a rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f == Vector3::Zero()) return Identity();
  Vector3 r = Vector3::Cross(up, f).Normalized();
  // A zero up vector also ends here.
  if (r == Vector3::Zero()) {
    // Up parallel to forward: keep the rotation that turns +z onto f.
    return FromToRotation(Vector3::Forward(), f);
  }
  // The given up may lean towards f, so it is rebuilt at right angles; f and r are perpendicular
  // unit vectors, so the result needs no normalising.
  Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.Normalized(), b = to.Normalized();
  if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return Identity();
  // For opposite directions the cross product and 1 + d both vanish, so a half turn about any
  // perpendicular axis is used. Crossing with right fails when a lies along x, hence the second
  // try with up.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::Right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle), which stand in the ratio of
  // the half angle's sine and cosine. Normalising therefore gives the rotation without
  // trigonometry: x to y gives (0, 0, 1, 1), which is 90 degrees about z.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Blend(const Quaternion& a, const Quaternion& b, float t) {
  t = math::Clamp01(t);
  // q and -q are the same rotation; flipping b's sign when the dot product is negative takes the
  // shorter way.
  float s = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  Quaternion q{a.x + (b.x * s - a.x) * t, a.y + (b.y * s - a.y) * t, a.z + (b.z * s - a.z) * t,
               a.w + (b.w * s - a.w) * t};
  return q.Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  t = math::Clamp01(t);
  float d = Dot(a, b);
  Quaternion bb = b;
  if (d < 0.0f) {
    d = -d;
    bb = {-b.x, -b.y, -b.z, -b.w};
  }
  // Below about 1.8 degrees between the quaternions, sin(theta) is too small to divide by
  // reliably, and a linear blend is almost identical.
  if (d > 0.9995f) return Blend(a, bb, t);
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + bb.x * wb, a.y * wa + bb.y * wb, a.z * wa + bb.z * wb, a.w * wa + bb.w * wb}
      .Normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The absolute value treats q and -q as equal, so the result lies in 0..180.
  float d = std::fabs(Dot(a, b));
  return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and maxDegrees 30, t is 1/3. A negative maxDegrees is clamped to 0 in
  // Slerp and leaves the rotation at from.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Matrix4 Matrix4::TRS(Vector3 t, const Quaternion& q, Vector3 s) {
  Matrix4 r;
  // The columns are the rotated, scaled axes, so a point is scaled first, then rotated, then moved
  // by t.
  Vector3 cx = q * Vector3{s.x, 0, 0}, cy = q * Vector3{0, s.y, 0}, cz = q * Vector3{0, 0, s.z};
  r.m[0] = cx.x; r.m[1] = cx.y; r.m[2] = cx.z; r.m[3] = 0;
  r.m[4] = cy.x; r.m[5] = cy.y; r.m[6] = cy.z; r.m[7] = 0;
  r.m[8] = cz.x; r.m[9] = cz.y; r.m[10] = cz.z; r.m[11] = 0;
  r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
  return r;
}

Matrix4 Matrix4::Perspective(float fovYDeg, float aspect, float n, float f) {
  Matrix4 r;
  float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  // Matrix4 starts as the identity, and its m[15] of 1 would spoil w = -z.
  for (float& v : r.m) v = 0;
  r.m[0] = t / aspect;
  r.m[5] = t;
  // Depth runs from -1 at the near plane to 1 at the far one. With n = 1 and f = 3, m[10] is -2
  // and m[14] is -3: z = -3 gives 3, and dividing by w = 3 gives 1.
  r.m[10] = (f + n) / (n - f);
  r.m[11] = -1;
  r.m[14] = 2 * f * n / (n - f);
  return r;
}

Matrix4 Matrix4::Orthographic(float l, float rt, float b, float t, float n, float f) {
  Matrix4 r;
  // Only the entries that differ from the identity are set. With l = 0 and rt = 800, x = 0 maps to
  // -1 and x = 800 to 1.
  r.m[0] = 2 / (rt - l);
  r.m[5] = 2 / (t - b);
  r.m[10] = -2 / (f - n);
  r.m[12] = -(rt + l) / (rt - l);
  r.m[13] = -(t + b) / (t - b);
  r.m[14] = -(f + n) / (f - n);
  return r;
}

Matrix4 Matrix4::View(Vector3 eye, const Quaternion& rot) {
  // The game's frame looks along +z with x right; GL's view looks along -z
  // with x right, so the z axis is flipped (a mirror that also fixes handedness).
  Vector3 r = rot.Right(), u = rot.Up(), f = rot.Forward();
  Matrix4 v;
  v.m[0] = r.x; v.m[4] = r.y; v.m[8] = r.z;
  v.m[1] = u.x; v.m[5] = u.y; v.m[9] = u.z;
  v.m[2] = -f.x; v.m[6] = -f.y; v.m[10] = -f.z;
  // The axes fill the rows, which inverts the rotation; these dot products then bring eye to the
  // origin. The third is positive because its row holds -f.
  v.m[12] = -Vector3::Dot(r, eye);
  v.m[13] = -Vector3::Dot(u, eye);
  v.m[14] = Vector3::Dot(f, eye);
  v.m[3] = v.m[7] = v.m[11] = 0;
  v.m[15] = 1;
  return v;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      // Column vectors are used, so in a * b the right-hand matrix b acts on a point first.
      for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = s;
    }
  return r;
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
  float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // A w of 0 has no finite point, so the undivided coordinates are returned.
  if (w != 0.0f && w != 1.0f) return {x / w, y / w, z / w};
  return {x, y, z};
}

Vector3 Matrix4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4::MultiplyVector(Vector3 v) const {
  // The translation in m[12] to m[14] is left out, so directions turn and scale but don't move.
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4 Matrix4::Inverse() const {
  // General 4x4 inverse by cofactors.
  const float* a = m;
  Matrix4 r;
  float* inv = r.m;
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses the cofactors just computed to get the determinant, before they are scaled.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // A near-singular matrix yields the identity, with no other sign to the caller. The test depends
  // on scale: a uniform scale of 1e-7 has determinant 1e-21 and falls below it.
  if (std::fabs(det) < 1e-20f) return Identity();
  float id = 1.0f / det;
  for (float& v : r.m) v *= id;
  return r;
}

}  // namespace engine
