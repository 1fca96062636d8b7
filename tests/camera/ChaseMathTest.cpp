#include <gtest/gtest.h>

#include <cmath>

#include "camera/ChaseMath.h"

using namespace Skidpan;
using engine::kPi;
using engine::Vector2;
using engine::Vector3;

TEST(ChaseMath, OffsetsGrowWithSpeedUpToTheBound) {
  struct Case {
    const char* what;
    Vector3 smoothVel;
    float distance, height, sideShift;
  };
  const Case cases[] = {
      {"at rest", {0, 0, 0}, 6, 2, 0},
      {"forward 5 m/s", {0, 0, 5}, 6.5f, 2, 0},
      {"forward 10 m/s reaches the bound", {0, 0, 10}, 7, 2, 0},
      {"forward 25 m/s grows no further", {0, 0, 25}, 7, 2, 0},
      {"reversing counts like forward", {0, 0, -10}, 7, 2, 0},
      {"falling 10 m/s raises the camera", {0, -10, 0}, 6, 3, 0},
      {"rising 10 m/s lowers it", {0, 10, 0}, 6, 1, 0},
      {"sliding right 10 m/s: shift 1 m left, distance from horizontal speed", {10, 0, 0}, 7, 2, 1},
      {"sliding left 30 m/s", {-30, 0, 0}, 7, 2, -1},
  };
  for (const Case& c : cases) {
    ChaseOffsets o = ChaseOffsetsFor(c.smoothVel, 6, 2, 1);
    EXPECT_NEAR(o.distance, c.distance, 1e-5f) << c.what;
    EXPECT_NEAR(o.height, c.height, 1e-5f) << c.what;
    EXPECT_NEAR(o.sideShift, c.sideShift, 1e-5f) << c.what;
  }
}

TEST(ChaseMath, VelocitySmoothingIsAClampedBlend) {
  Vector3 v = SmoothVelocity({0, 0, 0}, {0, 10, 20}, 10, 0.02f);
  EXPECT_NEAR(v.y, 2.0f, 1e-5f);
  EXPECT_NEAR(v.z, 4.0f, 1e-5f);
  v = SmoothVelocity({1, 1, 1}, {5, 5, 5}, 10, 1.0f);  // rate x dt above 1: straight to the target
  EXPECT_EQ(v, Vector3(5, 5, 5));
}

TEST(ChaseMath, OrbitAngleTakesOnlyTheInputsDirection) {
  struct Case {
    Vector2 input;
    float angle;
  };
  const Case cases[] = {
      {{0, 0}, 0},         {{0.05f, 0}, 0},       // inside the dead zone
      {{0, 1}, 0},         {{1, 0}, kPi / 2},     {{0, -1}, kPi},
      {{-0.2f, 0}, -kPi / 2},                      // a short push counts fully
      {{0.5f, 0.5f}, kPi / 4},
  };
  for (const Case& c : cases) EXPECT_NEAR(OrbitAngle(c.input, 0.1f), c.angle, 1e-5f) << c.input.x << "," << c.input.y;
}

TEST(ChaseMath, OrbitDirectionTurnsATenthPerStep) {
  // Orbit input to the right moves the orbit point to the kart's left.
  Vector3 d = NextOrbitDir({0, 0, -1}, kPi / 2, false);
  EXPECT_NEAR(std::atan2(-d.x, -d.z), 0.1f * kPi / 2, 1e-4f);
  EXPECT_NEAR(d.Magnitude(), 1.0f, 1e-5f);
  EXPECT_LT(d.x, 0.0f);
  // With no input it drifts back behind, a tenth of the remaining angle each step.
  Vector3 side{-1, 0, 0};
  Vector3 back = NextOrbitDir(side, 0, false);
  EXPECT_NEAR(engine::Vector3::Angle(back, {0, 0, -1}), 81.0f, 1e-2f);
  // Input straight down: the point swings round to the front in the horizontal plane.
  Vector3 front = {0, 0, -1};
  for (int i = 0; i < 100; ++i) front = NextOrbitDir(front, kPi, false);
  EXPECT_NEAR(front.z, 1.0f, 1e-3f);
  EXPECT_NEAR(front.y, 0.0f, 1e-5f);
  // Look-back: straight back at once, whatever the input.
  EXPECT_EQ(NextOrbitDir(side, kPi / 2, true), Vector3(0, 0, -1));
}

TEST(ChaseMath, OrbitPositionBehindOrInFront) {
  EXPECT_EQ(OrbitLocalPosition({0, 0, -1}, 6, 2, false), Vector3(0, 2, -6));
  EXPECT_EQ(OrbitLocalPosition({0, 0, -1}, 7, 3, true), Vector3(0, 3, 7)) << "looking back: in front";
  Vector3 p = OrbitLocalPosition({-0.6f, 0.5f, -0.8f}, 10, 1, false);  // y of the direction unused
  EXPECT_NEAR(p.x, -6, 1e-5f);
  EXPECT_NEAR(p.y, 1, 1e-5f);
  EXPECT_NEAR(p.z, -8, 1e-5f);
}

TEST(ChaseMath, ObstructionFractionPutsTheCameraAtTheHit) {
  Vector3 high{0, 2, 0}, orbit{0, 2, -8};
  EXPECT_NEAR(ObstructionFraction(2, high, orbit), 0.75f, 1e-6f);
  EXPECT_NEAR(ObstructionFraction(8, high, orbit), 0.0f, 1e-6f);
  // An orbit point on the high point divides by 0.001, not by zero.
  float f = ObstructionFraction(0, high, high);
  EXPECT_TRUE(std::isfinite(f));
  EXPECT_EQ(f, 1.0f);
}
