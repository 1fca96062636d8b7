// The scalar rules of the driving forces, with the worked cases of the design.
#include <gtest/gtest.h>

#include "kart/DrivingMath.h"

using namespace Skidpan::driving;

namespace {
// Drive acceleration on level ground with the class defaults.
float LevelDrive(float accel, float brake, float lvz, float reserve = 0) {
  float ti = TargetInput(accel, brake, reserve, 1);
  float top = TopSpeed(ti, 30, 10);
  float bf = BoostFactor(reserve);
  float T = TargetSpeed(1, ti, top, bf, 10);
  DriveGains g = Gains(T, lvz, ti, 1, bf, 1, 1.5f, 0.5f);
  float slope = SlopeGain(0.5f, 0);
  return DriveAcceleration(T, lvz, g, 1, slope);
}
}  // namespace

TEST(KartDrivingMath, DriveAccelerationCases) {
  struct Case {
    float accel, brake, lvz, reserve, expected;
  } cases[] = {
      {1, 0, 0, 0, 30},    // from standstill the gain is 1
      {1, 0, 10, 0, 20},   // 20 x acceleration
      {0, 1, 10, 0, -30},  // full brake rolling forward: (-10 - 10) x 1.5
      {0, 0, 10, 0, -5},   // coasting: -10 x 0.5
      {0, 0, -4, 0, 3},    // coasting backwards: the sign of 0 is +1, so the brake gain applies too
      {1, 0, 35, 0, -5},   // above top speed: accelerating back at gain 1, no coast loss
      {0, 0, 0, 2, 40},    // a boost drives without throttle: target 30 + 10
  };
  for (const Case& c : cases)
    EXPECT_NEAR(LevelDrive(c.accel, c.brake, c.lvz, c.reserve), c.expected, 1e-4f)
        << c.accel << " " << c.brake << " " << c.lvz << " " << c.reserve;
}

TEST(KartDrivingMath, TargetInputAndSpeed) {
  EXPECT_FLOAT_EQ(TargetInput(1, 0, 0, 1), 1);
  EXPECT_FLOAT_EQ(TargetInput(0.5f, 0, 3, 1), 1);  // clamped with the accelerator
  EXPECT_FLOAT_EQ(TargetInput(0.5f, 1, 0, 1), -0.5f);
  EXPECT_FLOAT_EQ(TopSpeed(-0.5f, 30, 10), -10);
  EXPECT_FLOAT_EQ(TopSpeed(0, 30, 10), 30);
  EXPECT_FLOAT_EQ(TargetSpeed(0.5f, 1, 30, 1, 10), 20);  // surface speed scales the boost too
}

TEST(KartDrivingMath, BurnoutHysteresis) {
  struct Case {
    bool was, grounded;
    float lvz, accel, brake;
    bool expected;
  } cases[] = {
      {false, true, 2, 1, 1, true},    {false, true, 4.95f, 1, 1, false}, {true, true, 5.05f, 1, 1, true},
      {true, true, 5.1f, 1, 1, false}, {true, true, 2, 0.9f, 1, false},   {true, true, 2, 1, 0.9f, false},
      {false, false, 0, 1, 1, false},  {true, false, 0, 1, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextBurnout(c.was, c.grounded, c.lvz, 5, c.accel, c.brake), c.expected)
        << c.was << " " << c.lvz << " " << c.accel << " " << c.brake;
}

TEST(KartDrivingMath, Steering) {
  EXPECT_FLOAT_EQ(SteerLimit(0, 1, 0.5f, 30), 1);
  EXPECT_FLOAT_EQ(SteerLimit(15, 1, 0.5f, 30), 0.75f);
  EXPECT_FLOAT_EQ(SteerLimit(60, 1, 0.5f, 30), 0.5f);
  EXPECT_FLOAT_EQ(SteerLimit(1, 1, 0.5f, 0), 0.5f);  // limit floor 0.01
  EXPECT_FLOAT_EQ(LowSpeedFade(0, 5), 0);            // no turning on the spot
  EXPECT_FLOAT_EQ(LowSpeedFade(2.5f, 5), 0.5f);
  EXPECT_FLOAT_EQ(LowSpeedFade(0, 0), 1);  // fade disabled
  EXPECT_FLOAT_EQ(BrakeSteerBoost(-1, 10, 0.5f), 1.5f);
  EXPECT_FLOAT_EQ(BrakeSteerBoost(1, 10, 0.5f), 1);
  EXPECT_FLOAT_EQ(BrakeSteerBoost(0, -1, 0.5f), 1);  // no input
  EXPECT_FLOAT_EQ(DriftAngle(0, 1, 0.5f, 1.5f), 1);
  EXPECT_FLOAT_EQ(DriftAngle(1, 1, 0.5f, 1.5f), 1.5f);
  EXPECT_FLOAT_EQ(DriftAngle(-1, 1, 0.5f, 1.5f), 0.5f);
}

TEST(KartDrivingMath, GripAndSwing) {
  EXPECT_FLOAT_EQ(GripScale(0, 20, 0), 0.9f);  // never more than 0.9
  EXPECT_FLOAT_EQ(GripScale(1, 20, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(GripScale(1, 20, 2), 0);
  EXPECT_FLOAT_EQ(DriftSwing(1, 0.5f, 1), -50);
  EXPECT_FLOAT_EQ(DriftSwing(1, 3, -1), 100);
  EXPECT_FLOAT_EQ(DriftSwing(1, 0.5f, 0), 0);
}

TEST(KartDrivingMath, SuspensionAndStick) {
  // At rest halfway: 50 x (1 - 0.25) = 37.5.
  EXPECT_FLOAT_EQ(Spring(0, 0.5f, 0, 50, 0.1f, -1, 1, 0.5f), 37.5f);
  // Rising during the hop push is not damped; falling is.
  EXPECT_FLOAT_EQ(Spring(3, 0.5f, 0.05f, 50, 0.1f, -1, 1, 0.5f), 37.5f);
  EXPECT_FLOAT_EQ(Spring(3, 0.5f, 0, 50, 0.1f, -1, 1, 0.5f), 37.5f - 5);
  EXPECT_FLOAT_EQ(Spring(-3, 0.5f, 0, 50, 0.1f, -1, 1, 0.5f), 37.5f + 5);
  EXPECT_FLOAT_EQ(GroundStick(0.8f, 100, 0.5f, 1), 30);
  EXPECT_FLOAT_EQ(GroundStick(0.4f, 100, 0.5f, 1), 0);
  EXPECT_FLOAT_EQ(GroundStick(0.8f, 100, 0.5f, -1), 0);
}

TEST(KartDrivingMath, SlopeGain) {
  EXPECT_FLOAT_EQ(SlopeGain(0.5f, 0), 1);     // level
  EXPECT_FLOAT_EQ(SlopeGain(0.5f, 0.5f), 1);  // 30 degrees uphill still full
  EXPECT_FLOAT_EQ(SlopeGain(0.5f, 0.8f), 0.7f);
  EXPECT_FLOAT_EQ(SlopeGain(0.5f, -0.5f), 1);  // downhill
}
