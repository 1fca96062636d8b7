#pragma once
// Vectors, quaternions and the math conventions the whole game shares.
// Axes: y up, z forward, x right; metres; angles in degrees unless a name says Rad.
// Conventions: Lerp clamps t to 0..1; Sign(0) = +1; StrictSign gives -1, 0 or +1;
// normalising a vector shorter than 0.00001 gives the zero vector; Euler angles
// are applied about z, then x, then y.
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 57.29578f;
constexpr float kNormalizeEpsilon = 0.00001f;

namespace math {
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float Sign(float x) { return x >= 0.0f ? 1.0f : -1.0f; }
inline float StrictSign(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }
// Where v lies between a and b, clamped to 0..1 (0 when a == b).
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// t - floor(t / length) * length.
inline float Repeat(float t, float length) { return t - std::floor(t / length) * length; }
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
}  // namespace math

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  Vector2 operator/(float s) const { return {x / s, y / s}; }
  bool operator==(const Vector2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Down() { return {0, -1, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Back() { return {0, 0, -1}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Left() { return {-1, 0, 0}; }

  Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  bool operator==(const Vector3&) const = default;
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // Unit vector, or zero when shorter than 0.00001.
  Vector3 Normalized() const {
    float m = Magnitude();
    return m > kNormalizeEpsilon ? *this / m : Vector3{};
  }
  void Normalize() { *this = Normalized(); }

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * math::Clamp01(t); }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  // v - n * dot(v, n) / dot(n, n); v unchanged when n is near zero.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 n) {
    float d = Dot(n, n);
    if (d < kNormalizeEpsilon * kNormalizeEpsilon) return v;
    return v - n * (Dot(v, n) / d);
  }
  static Vector3 Project(Vector3 v, Vector3 n) {
    float d = Dot(n, n);
    if (d < kNormalizeEpsilon * kNormalizeEpsilon) return {};
    return n * (Dot(v, n) / d);
  }
  static Vector3 Reflect(Vector3 v, Vector3 n) { return v - n * (2.0f * Dot(v, n)); }
  // Unsigned angle between a and b in degrees (0 when either is near zero).
  static float Angle(Vector3 a, Vector3 b);
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
  // Turns a's direction towards b's by the fraction t (clamped) of the angle
  // between them and blends the length linearly; a plain linear blend when
  // either is shorter than 0.00001.
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
};

inline Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  bool operator==(const Quaternion&) const = default;

  Quaternion operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  Vector3 operator*(Vector3 v) const {
    // v + 2w(u x v) + 2u x (u x v), u = (x, y, z)
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  static float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  Quaternion Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
  Quaternion Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
  }
  Vector3 Forward() const { return *this * Vector3::Forward(); }
  Vector3 Up() const { return *this * Vector3::Up(); }
  Vector3 Right() const { return *this * Vector3::Right(); }

  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Rotation about z, then x, then y (degrees).
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  // Angles (degrees, 0..360) that Euler() turns back into this rotation.
  Vector3 EulerAngles() const;
  // Forward along f, up as close to u as possible. Identity when f is near zero.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // Normalised linear blend along the shorter arc, t clamped to 0..1.
  static Quaternion Blend(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static float Angle(const Quaternion& a, const Quaternion& b);
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
};

// Column-major 4x4 matrix (OpenGL layout): m[col * 4 + row].
struct Matrix4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Matrix4 Identity() { return {}; }
  static Matrix4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
  static Matrix4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
  static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
  // View matrix of a camera at eye looking along rotation's forward (right-handed GL view: -z ahead).
  static Matrix4 View(Vector3 eye, const Quaternion& rotation);
  Matrix4 operator*(const Matrix4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;        // with perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;     // affine
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4 Inverse() const;
  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }
};

}  // namespace engine
