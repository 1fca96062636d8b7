// The visible body pose and the visual steer.
#include <gtest/gtest.h>

#include <cmath>

#include "kart/Kart.h"
#include "tests/kart/KartTestWorld.h"

using namespace Skidpan;
using engine::Quaternion;
using engine::Vector3;
using kart_test::Hold;
using kart_test::KartTestWorld;
using kart_test::TestKartOptions;

namespace {
// Puts a kart on a 1000 m plane at z = -400, facing +z, which leaves 900 m of straight ground
// before the edge at 500. The idle second at the end of the constructor lets the suspension
// settle, so every test starts from a kart at rest.
struct PoseWorld {
  KartTestWorld w;
  Kart* k;
  PoseWorld() {
    w.AddPlane(0, 1000, 10);
    TestKartOptions o;
    o.position = {0, 0.75f, -400};
    k = &w.AddKart(o);
    w.Flush();
    w.SimulateWith(1, [&](int) { Hold(*k, 0); });
  }
  engine::Transform& Vis() { return *k->visualHolder; }
};
}  // namespace

// Only the visual holder is knocked out of line, not the kart's heading. Three seconds of straight
// driving must bring its rotation back to within half a degree and its offset to within a
// centimetre.
TEST(KartVisualPose, StraightDrivingConvergesToIdentity) {
  PoseWorld p;
  p.Vis().SetLocalRotation(Quaternion::Euler(10, 20, 5));
  p.w.SimulateWith(3, [&](int) { Hold(*p.k, 0.5f); });
  EXPECT_EQ(p.k->TargetForward(), Vector3(0, 0, 1));
  EXPECT_LT(Quaternion::Angle(p.Vis().LocalRotation(), Quaternion::Identity()), 0.5f);
  EXPECT_LT(p.Vis().LocalPosition().Magnitude(), 0.01f);
}

// The drift needs three phases: speed first, then steer and drift together to fix the direction,
// then drift alone. Steer is back at 0 in the last phase, so the visual steer of -1 comes from the
// drift and not from the input. The last two seconds give the body time to reach its target yaw.
TEST(KartVisualPose, RightDriftYawsTheBodyAndCountersteers) {
  PoseWorld p;
  p.w.SimulateWith(2, [&](int) { Hold(*p.k, 1); });
  p.w.SimulateWith(0.3f, [&](int) { Hold(*p.k, 1, 0, 1, true); });
  ASSERT_EQ(p.k->driftDir, 1);
  p.w.SimulateWith(2, [&](int) { Hold(*p.k, 1, 0, 0, true); });
  Vector3 tf = p.k->TargetForward();
  EXPECT_NEAR(std::atan2(tf.x, tf.z), 0.5f, 1e-4f);  // 0.5 x 1.0 x 1 rad, about 28.6 degrees
  EXPECT_NEAR(p.k->GetVisualSteer(), -1, 0.01f);
  Vector3 bodyForward = p.Vis().LocalRotation() * Vector3::Forward();
  EXPECT_NEAR(std::atan2(bodyForward.x, bodyForward.z), 0.5f, 0.02f);
}

// A reserve of 3 gives a forward tilt of 0.5 and a reserve of 0.8 gives none. One step is enough
// each time, because the value follows the reserve without easing.
TEST(KartVisualPose, WheelieAboveAReserveOfOne) {
  PoseWorld p;
  p.k->boostReserve = 3;
  p.w.Step();
  EXPECT_NEAR(p.k->ForwardTilt(), 0.5f, 1e-4f);
  p.k->boostReserve = 0.8f;
  p.w.Step();
  EXPECT_NEAR(p.k->ForwardTilt(), 0, 1e-4f);
}

// Above 10 m/s the shown steer is scaled by 10 / speed: at 20 m/s an input of 0.4 shows as 0.4 x
// 0.5 = 0.2. The check on lvz makes sure the kart was fast enough for the scaling to matter.
TEST(KartVisualPose, VisualSteerShrinksWithSpeed) {
  PoseWorld p;
  p.w.SimulateWith(4, [&](int) { Hold(*p.k, 1); });  // about 20+ m/s
  float lvz = p.k->localVel.z;
  p.w.SimulateWith(1, [&](int) { Hold(*p.k, 0.67f, 0, 0.4f); });
  EXPECT_NEAR(p.k->GetVisualSteer(), 0.4f * std::min(1.0f, 10 / std::fabs(p.k->localVel.z)), 0.02f);
  EXPECT_GT(lvz, 15);
}

// Full steer is held during the spin, yet the rotator may turn by less than a degree, while the
// visual body must yaw by more than about 17 degrees (sine 0.3). The kart drives along +z, so a
// falling z velocity at full throttle shows that the drive is cut. The spin must also end by
// itself.
TEST(KartVisualPose, SpinOutPoseAndNoHeadingTurn) {
  PoseWorld p;
  p.w.SimulateWith(2, [&](int) { Hold(*p.k, 1); });
  Quaternion heading = p.k->rotator->Rotation();
  p.k->SpinOut(Kart::SpinAxis::Yaw, 1);
  p.w.SimulateWith(0.2f, [&](int) { Hold(*p.k, 1, 0, 1); });
  EXPECT_TRUE(p.k->spinningOut);
  EXPECT_LT(Quaternion::Angle(heading, p.k->rotator->Rotation()), 1.0f);
  Vector3 f = p.Vis().LocalRotation() * Vector3::Forward();
  EXPECT_GT(std::fabs(f.x), 0.3f);  // the body has turned with the spin
  float before = p.k->rb->Velocity().z;
  p.w.Step();
  // Drive force off, horizontal damping -v x spinDecel on.
  EXPECT_LT(p.k->rb->Velocity().z, before);
  p.w.SimulateWith(2, [&](int) { Hold(*p.k, 1); });
  EXPECT_FALSE(p.k->spinningOut);
}
