/*
 * Pins down the conventions the engine's maths follows: signs at zero, clamping, axis directions,
 * rotation order and results for degenerate input. Rotations are mostly compared by what they do
 * to a vector, because a quaternion and its negation describe the same rotation.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace engine;

static void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, ScalarConventions) {
  EXPECT_EQ(math::Sign(0.0f), 1.0f);
  EXPECT_EQ(math::Sign(-0.1f), -1.0f);
  EXPECT_EQ(math::StrictSign(0.0f), 0.0f);
  EXPECT_EQ(math::StrictSign(-2.0f), -1.0f);
  // The blend factor is clamped to the range 0 to 1, so 1.5 gives the end value and not 15.
  EXPECT_EQ(math::Lerp(0, 10, 1.5f), 10.0f);
  EXPECT_EQ(math::Lerp(0, 10, -1.0f), 0.0f);
  EXPECT_FLOAT_EQ(math::Repeat(2.5f, 1.0f), 0.5f);
}

TEST(Math, NormalizeBelowThresholdIsZero) {
  EXPECT_EQ(Vector3(0.000009f, 0, 0).Normalized(), Vector3::Zero());
  ExpectNear(Vector3(0, 3, 4).Normalized(), {0, 0.6f, 0.8f});
}

TEST(Math, ProjectOnPlaneKeepsVectorForZeroNormal) {
  EXPECT_EQ(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::Zero()), Vector3(1, 2, 3));
  // The normal has length 2 and the result is still exact, so the projection must allow for
  // normals that are not unit length.
  ExpectNear(Vector3::ProjectOnPlane({1, 2, 3}, {0, 2, 0}), {1, 0, 3});
}

TEST(Math, AxesAndEulerOrder) {
  // +90 degrees about up turns forward to the right (y up, z forward, x right).
  ExpectNear(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right());
  // Euler applies z, then x, then y.
  Quaternion e = Quaternion::Euler(30, 40, 50);
  // In a product the rightmost factor acts first: 50 degrees about forward, then 30 about right,
  // then 40 about up.
  Quaternion manual = Quaternion::AngleAxis(40, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                      Quaternion::AngleAxis(50, Vector3::Forward());
  ExpectNear(e * Vector3(1, 2, 3), manual * Vector3(1, 2, 3));
  // Different angles can describe the same rotation, so the round trip compares a rotated vector,
  // with a wider tolerance for the extra conversions.
  Vector3 back = e.EulerAngles();
  ExpectNear(Quaternion::Euler(back) * Vector3(1, 2, 3), e * Vector3(1, 2, 3), 1e-3f);
}

TEST(Math, LookRotation) {
  struct Case { Vector3 f, u; };
  for (Case c : {Case{{1, 0, 0}, {0, 1, 0}}, Case{{0, 0, -1}, {0, 1, 0}}, Case{{1, 1, 0}, {0, 1, 0}},
                 Case{{0, 1, 0}, {0, 1, 0}} /* up parallel to forward */}) {
    Quaternion q = Quaternion::LookRotation(c.f, c.u);
    ExpectNear(q * Vector3::Forward(), c.f.Normalized());
    // When forward and up are parallel the cross product is zero and up says nothing about the
    // roll, so only the forward direction is checked.
    if (Vector3::Cross(c.f, c.u).SqrMagnitude() > 0) {
      EXPECT_GT(Vector3::Dot(q * Vector3::Up(), c.u), 0.0f);
    }
  }
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

TEST(Math, QuaternionBlendClampsAndTakesShortArc) {
  Quaternion a = Quaternion::Identity();
  Quaternion b = Quaternion::AngleAxis(90, Vector3::Up());
  // The same rotation as b with every sign flipped. Halfway must still be 45 degrees, which
  // requires the blend to flip it back first.
  Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  ExpectNear(Quaternion::Blend(a, b, 2.0f) * Vector3::Forward(), Vector3::Right());
  ExpectNear(Quaternion::Blend(a, negB, 0.5f) * Vector3::Forward(),
             Quaternion::AngleAxis(45, Vector3::Up()) * Vector3::Forward(), 1e-3f);
}

TEST(Math, VectorSlerpTurnsDirectionAndBlendsLength) {
  // Direction and length blend separately: halfway between lengths 2 and 4 is 3, and halfway
  // through the right angle is 45 degrees.
  Vector3 r = Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f);
  EXPECT_NEAR(r.Magnitude(), 3.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(r, {1, 0, 0}), 45.0f, 1e-2f);
  // A near-zero input falls back to a linear blend.
  ExpectNear(Vector3::Slerp({0, 0, 0}, {0, 2, 0}, 0.25f), {0, 0.5f, 0});
  ExpectNear(Vector3::Slerp({1, 0, 0}, {0, 1, 0}, 5.0f), {0, 1, 0});
  // Opposite level directions turn through the level plane, whichever way they point.
  for (Vector3 a : {Vector3{1, 0, 0}, Vector3{0, 0, 1}, Vector3{0.6f, 0, -0.8f}}) {
    // Opposite vectors have a zero cross product and so define no turning axis. A linear blend
    // would pass through zero here, while the result must keep length 1 and stay level.
    EXPECT_NEAR(Vector3::Slerp(a, -a, 0.5f).y, 0.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Slerp(a, -a, 0.5f).Magnitude(), 1.0f, 1e-4f);
  }
}

TEST(Math, MatrixInverseRoundTrip) {
  Matrix4 m = Matrix4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
  ExpectNear((m.Inverse() * m).MultiplyPoint({4, 5, 6}), {4, 5, 6});
  // The view matrix puts a point straight ahead of the camera on GL's -z axis.
  Matrix4 v = Matrix4::View({0, 0, 0}, Quaternion::AngleAxis(90, Vector3::Up()));
  // Turned 90 degrees about up, the camera looks along +x, so a point 5 units that way lies
  // straight ahead.
  ExpectNear(v.MultiplyPoint({5, 0, 0}), {0, 0, -5});
}
