// Rigid bodies: force modes, frozen rotation, kinematic bodies, point velocity,
// teleports, drawn poses, determinism.
#include <cmath>
#include <cstring>

#include "tests/engine/physics/PhysicsTestWorld.h"

namespace engine::test {
namespace {

using PhysicsBodies = PhysicsTestWorld;

// In the mass-independent modes the amount is itself a change of speed or an acceleration; in the
// others it is divided by the mass.
struct ForceCase {
  ForceMode mode;
  bool massIndependent;
};

// Runs the test below once for each ForceCase listed in the suite.
class PhysicsForceModes : public PhysicsTestWorld, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForceModes, VelocityGainDependsOnMassOnlyWhereTheModeSaysSo) {
  const ForceCase& c = GetParam();
  Rigidbody& light = Ball("light", {0, 0, 0});
  Rigidbody& heavy = Ball("heavy", {5, 0, 0});
  light.mass = 1;
  heavy.mass = 100;
  light.useGravity = heavy.useGravity = false;
  Step(1);
  // Force and Acceleration act over a step; Impulse and VelocityChange at once.
  light.AddForce({2, 0, 0}, c.mode);
  heavy.AddForce({2, 0, 0}, c.mode);
  Step(1);
  bool perStep = c.mode == ForceMode::Force || c.mode == ForceMode::Acceleration;
  float dt = world.time.fixedDeltaTime;
  // At a step of 0.02 s, Force and Acceleration give the light ball 2 * 0.02 = 0.04 m/s. Under
  // Force the heavy ball gets a hundredth of that, 0.0004, which the 1e-4 tolerance can still tell
  // from 0.04.
  float expectLight = perStep ? 2 * dt : 2;
  EXPECT_NEAR(light.Velocity().x, expectLight, 1e-4f);
  EXPECT_NEAR(heavy.Velocity().x, c.massIndependent ? expectLight : expectLight / 100, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, PhysicsForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, false}, ForceCase{ForceMode::Acceleration, true},
                                           ForceCase{ForceMode::Impulse, false},
                                           ForceCase{ForceMode::VelocityChange, true}));

TEST_F(PhysicsBodies, GravityFlagAndWorldGravity) {
  Rigidbody& falling = Ball("falling", {0, 10, 0});
  Rigidbody& floating = Ball("floating", {5, 10, 0});
  floating.useGravity = false;
  Simulate(1.0f);
  EXPECT_NEAR(falling.Velocity().y, -9.81f, 0.01f);
  EXPECT_NEAR(floating.Position().y, 10.0f, 1e-5f);
  physics.gravity = {0, 0, 0};
  // Taken after gravity is switched off: the ball must keep this speed, neither gaining more nor
  // losing what it has.
  Vector3 v = falling.Velocity();
  Simulate(0.5f);
  EXPECT_NEAR(falling.Velocity().y, v.y, 1e-4f);
}

TEST_F(PhysicsBodies, FrozenRotationSurvivesAnOffCentreHit) {
  SceneObject& kart = Object("kart", {0, 0, 0});
  auto& rb = kart.AddComponent<Rigidbody>();
  rb.useGravity = false;
  rb.FreezeRotation(true, true, true);
  kart.AddComponent<BoxCollider>().size = {1, 0.5f, 2};
  // The box reaches 0.25 m up and 1 m forward from its centre, so the rock at height 0.2 and z 0.9
  // still hits it, with a long lever arm for turning it.
  Rigidbody& rock = Ball("rock", {-3, 0.2f, 0.9f}, 0.3f);  // aimed at the kart's front corner
  rock.useGravity = false;
  rock.mass = 20;
  rock.SetVelocity({15, 0, 0});
  Step(1);
  rb.AddTorque({0, 50, 0}, ForceMode::Impulse);  // a twist must not turn it either
  Simulate(1.0f);
  EXPECT_GT(rb.Velocity().x, 1.0f);  // it was hit and pushed
  // The body and its transform hold separate poses, so both are checked. The angular velocity must
  // be exactly zero, as leftover spin would show up in PointVelocity.
  EXPECT_LT(Quaternion::Angle(rb.Rotation(), Quaternion::Identity()), 1e-3f);
  EXPECT_LT(Quaternion::Angle(kart.GetTransform().Rotation(), Quaternion::Identity()), 1e-3f);
  EXPECT_EQ(rb.AngularVelocity(), Vector3{});
}

// The counterpart of the frozen case: it shows that this hit really does turn a free body. Keep
// the box and rock values the same in both tests, or the frozen one could pass merely because the
// hit was harmless.
TEST_F(PhysicsBodies, UnfrozenBodyTurnsUnderTheSameHit) {
  SceneObject& crate = Object("crate", {0, 0, 0});
  auto& rb = crate.AddComponent<Rigidbody>();
  rb.useGravity = false;
  crate.AddComponent<BoxCollider>().size = {1, 0.5f, 2};
  Rigidbody& rock = Ball("rock", {-3, 0.2f, 0.9f}, 0.3f);
  rock.useGravity = false;
  rock.mass = 20;
  rock.SetVelocity({15, 0, 0});
  Simulate(1.0f);
  EXPECT_GT(Quaternion::Angle(rb.Rotation(), Quaternion::Identity()), 5.0f);
}

TEST_F(PhysicsBodies, KinematicBodyStaysPutWhenHitAndUnderGravity) {
  SceneObject& post = Object("post", {0, 1, 0});
  auto& rb = post.AddComponent<Rigidbody>();
  rb.isKinematic = true;
  post.AddComponent<BoxCollider>();
  Rigidbody& ball = Ball("ball", {-3, 1, 0});
  ball.useGravity = false;
  ball.SetVelocity({10, 0, 0});
  Simulate(1.0f);
  // Exact comparison on purpose: neither gravity, which is left on here, nor the contact may move
  // a kinematic body even slightly.
  EXPECT_EQ(rb.Position(), (Vector3{0, 1, 0}));
  EXPECT_EQ(post.GetTransform().Position(), (Vector3{0, 1, 0}));
  EXPECT_LT(ball.Velocity().x, 1.0f);  // it bounced off or stopped
}

TEST_F(PhysicsBodies, SpinningPlatformGivesPointVelocity) {
  SceneObject& disc = Object("disc", {0, 0, 0});
  auto& rb = disc.AddComponent<Rigidbody>();
  rb.isKinematic = true;
  disc.AddComponent<BoxCollider>().size = {10, 0.5f, 10};
  struct Spin : Component {
    float degPerSecond = 90;
    float angle = 0;
    // Keeps its own running angle and asks for an absolute rotation each step. Inside a physics
    // step deltaTime has to be the step length: 90 * 0.02 = 1.8 degrees a step, which the body
    // turns into an angular velocity of 90 degrees a second.
    void OnPhysicsStep() override {
      angle += degPerSecond * GetTime().deltaTime;
      GetComponent<Rigidbody>()->MoveRotation(Quaternion::AngleAxis(angle, Vector3::Up()));
    }
  };
  disc.AddComponent<Spin>();
  Simulate(0.5f);
  float w = 90 * kDeg2Rad;
  EXPECT_NEAR(rb.AngularVelocity().y, w, 1e-3f);
  // A point 4 m along +x moves at w * 4 m/s; the y-up turn takes +x towards -z.
  Vector3 v = rb.PointVelocity({4, 0, 0});
  // The velocity at a point is the cross product of angular velocity and offset: (0, w, 0) x (4,
  // 0, 0) = (0, 0, -4w), about -6.28 m/s along z.
  EXPECT_NEAR(v.x, 0.0f, 1e-3f);
  EXPECT_NEAR(v.z, -w * 4, 0.01f);
  EXPECT_NEAR(rb.PointVelocity({0, 0, 0}).Magnitude(), 0.0f, 1e-4f);

  // A platform sliding by MovePosition gets the velocity that takes it there.
  SceneObject& lift = Object("lift", {20, 0, 0});
  auto& liftRb = lift.AddComponent<Rigidbody>();
  liftRb.isKinematic = true;
  lift.AddComponent<BoxCollider>();
  Step(1);
  // Covering 0.1 m in a 0.02 s step needs 5 m/s, and the body must land on the target within that
  // step.
  liftRb.MovePosition({20, 0.1f, 0});
  Step(1);
  EXPECT_NEAR(liftRb.Velocity().y, 0.1f / world.time.fixedDeltaTime, 1e-3f);
  EXPECT_NEAR(liftRb.Position().y, 0.1f, 1e-6f);
}

TEST_F(PhysicsBodies, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  Rigidbody& ball = Ball("ball", {0, 0, 0});
  ball.useGravity = false;
  ball.SetVelocity({1, 0, 0});
  Step(1);
  // Unlike MovePosition, the jump is not turned into speed. The body keeps its 1 m/s and moves
  // 0.02 m on from the new place in the next step.
  ball.GetTransform().SetPosition({100, 5, 0});
  Step(1);
  EXPECT_NEAR(ball.Position().x, 100 + 1 * world.time.fixedDeltaTime, 1e-4f);
  EXPECT_NEAR(ball.Position().y, 5, 1e-5f);
  EXPECT_NEAR(ball.Velocity().x, 1, 1e-5f);
  // And a query right after sees it at its new place.
  RaycastHit hit;
  EXPECT_TRUE(physics.Raycast({100, 20, 0}, Vector3::Down(), hit, 50));
  EXPECT_EQ(hit.rigidbody, &ball);
}

TEST_F(PhysicsBodies, BodyReadsATransformMoveAtOnce) {
  // A respawn moves the object in a frame step; the next physics step's code must see it.
  Rigidbody& ball = Ball("ball", {0, 0, 0});
  ball.useGravity = false;
  Step(2);
  ball.GetTransform().SetPosition({7, 8, 9});
  // Read with no step in between, so the body cannot be returning a pose stored at the last step.
  EXPECT_EQ(ball.Position(), (Vector3{7, 8, 9}));
  // The tick must take the new pose into the body; writing the old one back would undo the
  // respawn.
  world.Tick(world.time.fixedDeltaTime);
  EXPECT_NEAR(ball.Position().x, 7, 1e-5f);
  EXPECT_NEAR(ball.GetTransform().Position().x, 7, 1e-5f);
}

TEST_F(PhysicsBodies, DrawnPoseBlendsBetweenStepsAndStepPoseReturns) {
  Rigidbody& ball = Ball("ball", {0, 0, 0});
  ball.useGravity = false;
  ball.SetVelocity({1, 0, 0});
  world.Flush();
  world.Tick(0.02f);  // one step: x = 0.02
  // The time left over after the last step is 0.01 s, so the blend factor is 0.01 / 0.02 = 0.5,
  // between x = 0 and x = 0.02.
  world.Tick(0.01f);  // no step; half way between the last two step poses
  EXPECT_NEAR(ball.GetTransform().Position().x, 0.01f, 1e-4f);
  // The body reports the pose of the last step, not the blended one, so game logic does not depend
  // on the frame rate.
  EXPECT_NEAR(ball.Position().x, 0.02f, 1e-5f);
  world.Tick(0.01f);  // one step from the restored pose: x = 0.04, drawn at 0.04 (alpha 0)
  // A step that began at the drawn 0.01 instead of the step pose 0.02 would end at 0.03.
  EXPECT_NEAR(ball.Position().x, 0.04f, 1e-5f);
  EXPECT_NEAR(ball.GetTransform().Position().x, 0.02f, 1e-4f);  // alpha 0: the previous step pose
  ball.interpolate = false;
  // One step and 0.01 s left over. With blending the transform would lag half a step behind the
  // body; without it the two agree.
  world.Tick(0.03f);
  EXPECT_NEAR(ball.GetTransform().Position().x, ball.Position().x, 1e-6f);
}

// Same scene and inputs: the same poses, bit for bit.
std::vector<float> RunPile() {
  // Declared before the world, so it is destroyed after it.
  PhysicsWorld physics;
  World world;
  world.AddSystem(&physics);
  auto& ground = world.CreateObject("ground");
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().size = {20, 1, 20};
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 12; ++i) {
    auto& o = world.CreateObject("b" + std::to_string(i));
    // Small sideways offsets keep the pile from being a perfect column, so the bodies hit off
    // centre and tumble. Body 5, for example, starts at (0.6, 6.1, 0.2).
    o.GetTransform().SetPosition({0.3f * float(i % 3), 0.6f + 1.1f * float(i), 0.2f * float(i % 2)});
    bodies.push_back(&o.AddComponent<Rigidbody>());
    if (i % 2) o.AddComponent<BoxCollider>();
    else o.AddComponent<SphereCollider>();
  }
  world.Flush();
  // 150 steps of 0.02 s make 3 s, time for contacts to build up and for a small difference to
  // grow.
  for (int s = 0; s < 150; ++s) world.Tick(0.02f);
  std::vector<float> state;
  for (Rigidbody* rb : bodies) {
    Vector3 p = rb->Position();
    Quaternion q = rb->Rotation();
    // Seven floats for each body, always in creation order, so two runs can be compared entry by
    // entry.
    state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  world.RemoveSystem(&physics);
  return state;
}

TEST(PhysicsDeterminism, SameSceneStepsTheSameWay) {
  std::vector<float> a = RunPile();
  std::vector<float> b = RunPile();
  ASSERT_EQ(a.size(), b.size());
  // Compares bits, not values: there is no tolerance, and even 0.0 against -0.0 would fail. Both
  // runs share one process, so state leaking from the first into the second would show here too.
  EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

struct FrictionCase {
  float mine, ground;  // dynamic friction of the box and of the floor
};

class PhysicsFriction : public PhysicsTestWorld, public ::testing::WithParamInterface<FrictionCase> {};

TEST_P(PhysicsFriction, SlidingBoxSlowsByTheAverageFrictionTimesGravity) {
  // Centred half its height below zero, the floor has its top at y = 0, and it is long enough for
  // the whole slide.
  BoxCollider& floor = StaticBox("floor", {0, -0.5f, 0}, {200, 1, 10});
  floor.material.dynamicFriction = GetParam().ground;
  SceneObject& crate = Object("crate", {0, 0.5f, 0});
  auto& rb = crate.AddComponent<Rigidbody>();
  // Keeps the crate from tipping, which would change its contact with the floor and so the
  // slowdown.
  rb.FreezeRotation(true, true, true);
  crate.AddComponent<BoxCollider>().material.dynamicFriction = GetParam().mine;
  // Lets the crate settle first, so that friction acts for the full half second measured.
  Simulate(0.2f);
  rb.SetVelocity({10, 0, 0});
  Simulate(0.5f);
  float mu = 0.5f * (GetParam().mine + GetParam().ground);
  // For 0.2 and 0.6 the average is 0.4, which leaves 10 - 0.4 * 9.81 * 0.5 = 8.04 m/s. The pair 1
  // and 0 tells averaging from other rules: it gives 7.55, whereas the minimum or the product
  // would leave 10 and the maximum 5.1.
  EXPECT_NEAR(rb.Velocity().x, 10 - mu * 9.81f * 0.5f, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Pairs, PhysicsFriction,
                         ::testing::Values(FrictionCase{0, 0}, FrictionCase{0.4f, 0.4f}, FrictionCase{1, 0},
                                           FrictionCase{0.2f, 0.6f}));

TEST_F(PhysicsBodies, BadNumbersAreRefusedAndTheBodyLivesOn) {
  Rigidbody& ball = Ball("ball", {0, 0, 0});
  ball.useGravity = false;
  ball.mass = -3;  // used as 0.0001 kg, with a warning
  Step(1);
  float nan = std::nanf("");
  ball.AddForce({nan, 0, 0});
  // One bad component refuses the whole vector. Had the valid x = 1 been kept, the ball would have
  // moved 0.04 m in the two steps below.
  ball.SetVelocity({1, nan, 0});
  ball.SetPosition({0, 0, INFINITY});
  ball.SetRotation({nan, 0, 0, 1});
  Step(2);
  EXPECT_EQ(ball.Position(), (Vector3{0, 0, 0}));
  // A valid call still works afterwards: 1 m/s for one 0.02 s step moves the ball 0.02 m, so no
  // NaN stayed behind in its state.
  ball.SetVelocity({1, 0, 0});
  Step(1);
  EXPECT_NEAR(ball.Position().x, 0.02f, 1e-5f);
}

}  // namespace
}  // namespace engine::test
