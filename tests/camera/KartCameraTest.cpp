// The chase camera in a tiny world: placement at rest and with speed, orbit
// and look-back input, the pull-in in front of obstructions, rolling with the
// kart, and re-targeting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "camera/KartCamera.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"
#include "engine/input/ActionMap.h"
#include "engine/render/Camera.h"
#include "input/InputManager.h"
#include "kart/Kart.h"
#include "tests/kart/KartTestWorld.h"

using namespace Skidpan;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using kart_test::KartTestWorld;

namespace {

using kart_test::kFrameLengths;

void ExpectNear(Vector3 a, Vector3 b, float tol, const char* what = "") {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

// A camera following a kart. An inert kart (no wheels) runs no physics step,
// so its pose and localVel stay exactly as a test sets them.
struct CameraWorld {
  KartTestWorld w;
  Kart* kart = nullptr;
  engine::Camera* lens = nullptr;
  KartCamera* chase = nullptr;

  explicit CameraWorld(bool inert = true, bool withKart = true) {
    InputManager::camRotInput = {};
    InputManager::lookBackButton = false;
    if (!inert) w.AddPlane(0, 1000, 10);
    if (withKart) {
      kart = &w.AddKart({.position = {0, inert ? 1.0f : 0.8f, inert ? 0.0f : -400.0f}});
      if (inert) kart->wheels.clear();
    }
    engine::SceneObject& o = w.world.CreateObject("race camera");
    lens = &o.AddComponent<engine::Camera>();
    chase = &o.AddComponent<KartCamera>();
    chase->targetKart = kart;
    w.Flush();
  }
  ~CameraWorld() {
    InputManager::camRotInput = {};
    InputManager::lookBackButton = false;
  }
  Vector3 K() const { return kart->rotator->Position(); }
  // The pose the last physics step gave the camera (drawn poses blend towards it).
  Vector3 CamPos() const { return chase->targetPos; }
  Vector3 CamForward() const { return chase->targetRot * Vector3::Forward(); }
  Vector3 CamUp() const { return chase->targetRot * Vector3::Up(); }
  int ObjectsNamed(const char* name) const {
    int n = 0;
    for (engine::SceneObject* r : const_cast<KartTestWorld&>(w).Scene().Roots())
      if (r->name == name && !r->IsDestroyed()) ++n;
    return n;
  }
};

}  // namespace

TEST(KartCamera, AtRestSitsBehindAndAboveLookingAhead) {
  CameraWorld c;
  c.w.Step(3);
  ExpectNear(c.chase->OrbitPoint()->LocalPosition(), {0, 2, -6}, 1e-5f);
  ExpectNear(c.CamPos(), c.K() + Vector3(0, 2, -6), 1e-4f);
  ExpectNear(c.CamForward(), {0, 0, 1}, 1e-4f);
  EXPECT_EQ(c.chase->GetTransform().Position(), c.CamPos()) << "at rest the drawn pose is the step pose";
  EXPECT_EQ(c.chase->CastDist(), 0.0f);
  EXPECT_EQ(c.ObjectsNamed("Kart Camera Smoother"), 1);
  EXPECT_EQ(c.ObjectsNamed("Kart Camera Rotator"), 0) << "the orbit point is a child of the smoother";
}

TEST(KartCamera, SpeedMovesTheOrbitPointWithinItsBounds) {
  struct Case {
    const char* what;
    Vector3 localVel;
    Vector3 orbitLocal;  // orbit point in the smoothing frame
    Vector3 frameShift;  // smoothing frame minus kart, world (kart faces +z)
  };
  const Case cases[] = {
      {"forward 10 m/s: distance 7", {0, 0, 10}, {0, 2, -7}, {0, 0, 0}},
      {"forward 30 m/s: still 7", {0, 0, 30}, {0, 2, -7}, {0, 0, 0}},
      {"falling 10 m/s: height 3", {0, -10, 0}, {0, 3, -6}, {0, 0, 0}},
      {"rising 10 m/s: height 1", {0, 10, 0}, {0, 1, -6}, {0, 0, 0}},
      {"sliding right 10 m/s: frame 1 m to the left", {10, 0, 0}, {0, 2, -7}, {-1, 0, 0}},
  };
  for (const Case& k : cases)
    for (float frame : kFrameLengths) {
      CameraWorld c;
      c.w.frameSeconds = frame;
      c.kart->localVel = k.localVel;
      c.w.Simulate(3);  // the smoothed velocity has converged
      ExpectNear(c.chase->SmoothVel(), k.localVel, 1e-3f, k.what);
      ExpectNear(c.chase->OrbitPoint()->LocalPosition(), k.orbitLocal, 1e-3f, k.what);
      ExpectNear(c.chase->SmoothFrame()->Position() - c.K(), k.frameShift, 1e-3f, k.what);
    }
}

TEST(KartCamera, FollowsADrivingKartFromBehind) {
  for (float frame : kFrameLengths) {
    CameraWorld c(false);
    c.w.frameSeconds = frame;
    c.w.SimulateWith(3, [&](int) { kart_test::Hold(*c.kart, 1); });
    ASSERT_GT(c.kart->localVel.z, 20.0f) << frame;
    // At speed: about 7 m behind the smoothing frame and about 2 m above it.
    Vector3 rel = c.CamPos() - c.chase->SmoothFrame()->Position();
    EXPECT_NEAR(rel.z, -7.0f, 0.05f) << frame;
    EXPECT_NEAR(rel.y, 2.0f, 0.1f) << frame;
    EXPECT_NEAR(rel.x, 0.0f, 0.05f) << frame;
    EXPECT_GT(c.CamForward().z, 0.99f) << frame;
    // Drawn between the last two steps: still behind and looking ahead.
    const Vector3 drawn = c.chase->GetTransform().Position() - c.kart->GetTransform().Position();
    EXPECT_NEAR(drawn.x, 0.0f, 0.05f) << frame;
    EXPECT_LT(drawn.z, -6.0f) << frame;
    EXPECT_GT(c.chase->GetTransform().Forward().z, 0.99f) << frame;
  }
}

// The kart's drawn body seen from the drawn camera, frame after frame, while it
// drives a curve at speed: the largest change of its camera-space position
// from one frame to the next. The camera moves only in physics steps, so
// without blending it jumps whenever frames fall between steps.
float WorstFrameJumpInCameraSpace(float frameSeconds) {
  CameraWorld c(false);
  c.w.frameSeconds = frameSeconds;
  c.w.SimulateWith(2, [&](int) { kart_test::Hold(*c.kart, 1); });
  float worst = 0;
  Vector3 last;
  c.w.SimulateWith(2, [&](int i) {
    kart_test::Hold(*c.kart, 1, 0, 0.6f);
    const Vector3 seen = c.chase->GetTransform().InverseTransformPoint(c.kart->GetTransform().Position());
    if (i > 0) worst = std::max(worst, Vector3::Distance(seen, last));
    last = seen;
  });
  EXPECT_GT(c.kart->localVel.z, 20.0f);
  return worst;
}

TEST(KartCamera, KartStaysSteadyOnScreenAtAnyFrameRate) {
  for (float hz : {50.0f, 60.0f, 144.0f, 100.0f, 30.0f}) {
    const float worst = WorstFrameJumpInCameraSpace(1.0f / hz);
    std::printf("[ measure  ] %.0f Hz: worst frame-to-frame move of the kart in camera space %.4f m\n", double(hz),
                double(worst));
    EXPECT_LT(worst, 0.03f) << hz << " frames a second";
  }
}

TEST(KartCamera, DrawnPoseBlendsBetweenTheLastTwoSteps) {
  CameraWorld c(false);
  c.w.SimulateWith(2, [&](int) { kart_test::Hold(*c.kart, 1); });
  const Vector3 before = c.chase->targetPos;
  c.w.world.Tick(0.01f);  // half a step: no step runs; drawn halfway from the step before to the last
  EXPECT_EQ(c.chase->targetPos, before);
  ExpectNear(c.CamPos(), before, 0);
  ExpectNear(c.chase->GetTransform().Position(), (c.chase->previousPos + c.chase->targetPos) * 0.5f, 1e-4f);
  EXPECT_GT(Vector3::Distance(c.chase->previousPos, c.chase->targetPos), 0.3f) << "the kart is moving";
  c.w.world.Tick(0.01f);  // the step is due: it runs, and the new pose is drawn from the start of the blend
  ExpectNear(c.chase->previousPos, before, 0);
  ExpectNear(c.chase->GetTransform().Position(), before, 1e-4f);
}

TEST(KartCamera, OrbitInputAndItsDeadZone) {
  CameraWorld c;
  InputManager::camRotInput = {1, 0};  // right: the orbit point swings to the kart's left
  c.w.Step();
  const Vector3 first = c.chase->LocalDir();
  EXPECT_NEAR(std::atan2(-first.x, -first.z), 0.1f * engine::kPi / 2, 1e-4f) << "a tenth of the way per step";
  c.w.Step(150);
  ExpectNear(c.chase->LocalDir(), {-1, 0, 0}, 1e-3f);
  ExpectNear(c.CamPos(), c.K() + Vector3(-6, 2, 0), 1e-2f);
  ExpectNear(c.CamForward(), {1, 0, 0}, 1e-3f, "looking across the kart to the right");

  InputManager::camRotInput = {0.05f, 0};  // shorter than the dead zone: none
  c.w.Step();
  EXPECT_NEAR(Vector3::Angle(c.chase->LocalDir(), {0, 0, -1}), 81.0f, 0.05f);
  c.w.Step(150);
  ExpectNear(c.chase->LocalDir(), {0, 0, -1}, 1e-3f);
}

TEST(KartCamera, LookBackJumpsInFrontAndBackAtOnce) {
  CameraWorld c;
  c.w.Step(2);
  InputManager::lookBackButton = true;
  c.w.Step();
  EXPECT_TRUE(c.chase->LookingBack());
  ExpectNear(c.chase->OrbitPoint()->LocalPosition(), {0, 2, 6}, 1e-5f);
  ExpectNear(c.CamPos(), c.K() + Vector3(0, 2, 6), 1e-4f);
  ExpectNear(c.CamForward(), {0, 0, -1}, 1e-4f, "facing back towards the kart");
  InputManager::lookBackButton = false;
  c.w.Step();
  ExpectNear(c.CamPos(), c.K() + Vector3(0, 2, -6), 1e-4f);
  ExpectNear(c.CamForward(), {0, 0, 1}, 1e-4f);
}

TEST(KartCamera, PulledInFrontOfAWallAndEasesBackOut) {
  CameraWorld c;
  c.w.Step(2);
  const Vector3 k = c.K();
  engine::SceneObject& wall = c.w.AddBox(k + Vector3(0, 1, -3), {10, 6, 0.5f}, false, "wall");
  c.w.Flush();
  c.w.Step();
  // The camera sits at the hit point on the wall's near face, level with the high point.
  ExpectNear(c.CamPos(), k + Vector3(0, 2, -2.75f), 1e-3f);
  const float pulled = c.chase->CastDist();
  EXPECT_NEAR(pulled, 1 - 2.75f / 6, 1e-4f);

  c.w.world.Destroy(wall);
  c.w.Step();
  EXPECT_NEAR(c.chase->CastDist(), pulled * 0.8f, 1e-5f) << "a fifth of the remaining fraction per 0.02 s step";
  c.w.Step();
  EXPECT_NEAR(c.chase->CastDist(), pulled * 0.64f, 1e-5f);
  c.w.Step(100);
  ExpectNear(c.CamPos(), k + Vector3(0, 2, -6), 1e-3f);
}

TEST(KartCamera, TriggersAndOtherLayersDoNotBlock) {
  CameraWorld c;
  c.w.Step(2);
  const Vector3 k = c.K();
  c.w.AddBox(k + Vector3(0, 1, -3), {10, 6, 0.5f}, true, "trigger");
  engine::SceneObject& other = c.w.AddBox(k + Vector3(0, 1, -4), {10, 6, 0.5f}, false, "glass");
  other.layer = 3;
  c.w.Flush();
  c.w.Step();
  EXPECT_EQ(c.chase->CastDist(), 0.0f);
  c.chase->castMask = 1u << 3;
  c.w.Step();
  ExpectNear(c.CamPos(), k + Vector3(0, 2, -3.75f), 1e-3f);
}

TEST(KartCamera, CeilingLowersTheHighPointByTheNearClip) {
  CameraWorld c;
  c.lens->nearClip = 0.3f;
  c.w.Step(2);
  const Vector3 k = c.K();
  c.w.AddBox(k + Vector3(0, 1.6f, 0), {1, 0.2f, 1}, false, "ceiling");  // underside 1.5 m above the kart
  c.w.Flush();
  c.w.Step();
  ExpectNear(c.chase->HighPoint(), k + Vector3(0, 1.2f, 0), 1e-3f);
  EXPECT_EQ(c.chase->CastDist(), 0.0f) << "the view from under the ceiling to the orbit point is clear";
}

TEST(KartCamera, RollsWithAnUpsideDownKart) {
  CameraWorld c;
  c.kart->rotator->SetRotation(Quaternion::Euler(0, 0, 180));
  c.w.Step();
  EXPECT_NEAR(c.chase->UpDirBlend(), 0.96f, 1e-5f) << "towards 0 at rollSmoothRate x dt";
  c.w.Simulate(6);
  EXPECT_LT(c.chase->UpDirBlend(), 0.01f);
  ExpectNear(c.CamUp(), {0, -1, 0}, 0.02f);

  c.chase->rollWithKart = false;
  c.w.Step();
  EXPECT_EQ(c.chase->UpDirBlend(), 1.0f);
  ExpectNear(c.CamUp(), {0, 1, 0}, 1e-3f);
}

TEST(KartCamera, InitializeReusesItsFramesAndNullOnlyClears) {
  CameraWorld c;
  c.w.Step();
  engine::Transform* smoother = c.chase->SmoothFrame();
  engine::Transform* rotator = c.chase->OrbitPoint();
  Kart& other = c.w.AddKart({.position = {20, 1, 5}, .rotation = Quaternion::Euler(0, 90, 0)}, "other");
  other.wheels.clear();
  c.w.Flush();
  c.chase->Initialize(&other);
  EXPECT_EQ(c.chase->SmoothFrame(), smoother);
  EXPECT_EQ(c.chase->OrbitPoint(), rotator);
  EXPECT_EQ(c.ObjectsNamed("Kart Camera Smoother"), 1);
  c.w.Step();
  // Behind the other kart, which faces +x.
  ExpectNear(c.CamPos(), other.rotator->Position() + Vector3(-6, 2, 0), 1e-3f);

  c.chase->Initialize(nullptr);
  EXPECT_FALSE(c.chase->targetKart);
  const Vector3 kept = c.CamPos();
  c.w.Step(3);
  EXPECT_EQ(c.CamPos(), kept) << "no kart: the camera keeps its last pose";
}

TEST(KartCamera, IdleWithoutAKartUntilInitialized) {
  CameraWorld c(true, false);
  EXPECT_EQ(c.chase->SmoothFrame(), nullptr);
  c.w.Step(2);
  EXPECT_EQ(c.CamPos(), Vector3::Zero());
  // Assigning the field alone does not follow: no body was found at creation.
  Kart& k = c.w.AddKart({.position = {0, 1, 10}});
  k.wheels.clear();
  c.w.Flush();
  c.chase->targetKart = &k;
  c.w.Step();
  EXPECT_EQ(c.CamPos(), Vector3::Zero());
  c.chase->Initialize(&k);
  c.w.Step();
  ExpectNear(c.CamPos(), k.rotator->Position() + Vector3(0, 2, -6), 1e-4f);
}

TEST(KartCamera, DestroyingTheCameraTakesItsFramesAlong) {
  CameraWorld c;
  c.w.Step();
  c.w.world.Destroy(c.chase->Object());
  c.w.Step();
  EXPECT_EQ(c.ObjectsNamed("Kart Camera Smoother"), 0);
}

TEST(KartCamera, ActionCallbacksWhenNotUsingTheSharedValues) {
  CameraWorld c;
  c.chase->useLegacyInput = false;
  InputManager::lookBackButton = true;  // ignored now
  engine::Control key = engine::Control::Key('b');
  engine::Control stick = engine::Control::Stick(engine::GamepadAxis::RightX);
  c.chase->OnLookBack({.control = &stick, .value = 1, .isButton = false, .pressed = true});
  c.w.Step();
  EXPECT_FALSE(c.chase->LookingBack()) << "not a button";
  c.chase->OnLookBack({.control = &key, .value = 1, .isButton = true, .pressed = true});
  c.chase->OnRotate({0, -1});
  c.w.Step();
  EXPECT_TRUE(c.chase->LookingBack());
  EXPECT_EQ(c.chase->RotateInput(), Vector2(0, -1));
  ExpectNear(c.CamForward(), {0, 0, -1}, 1e-4f);
}

TEST(KartCamera, ListenerOnTheCameraMeasuresVelocityPerPhysicsStep) {
  KartTestWorld w;
  engine::SceneObject& o = w.world.CreateObject("race camera");
  auto& listener = o.AddComponent<engine::AudioListener>();
  o.AddComponent<KartCamera>();
  w.Flush();
  EXPECT_EQ(listener.velocityUpdateMode, engine::VelocityUpdateMode::Fixed);
}

TEST(KartCamera, RestartPressReloadsTheActiveScene) {
  engine::World world;
  int builds = 0;
  world.AddScene("Track", [&](engine::Scene& s) {
    ++builds;
    s.CreateObject("race camera").AddComponent<KartCamera>();
  });
  world.LoadScene("Track");
  world.Tick(0.02f);
  ASSERT_EQ(builds, 1);
  KartCamera* chase = world.FindObjectOfType<KartCamera>();
  ASSERT_NE(chase, nullptr);

  engine::Control key = engine::Control::Key('r');
  engine::Control stick = engine::Control::Stick(engine::GamepadAxis::LeftX);
  chase->OnRestartPress({.control = &key, .value = 1, .isButton = true, .pressed = true, .pressedThisFrame = false});
  chase->OnRestartPress({.control = &stick, .value = 1, .isButton = false, .pressed = true, .pressedThisFrame = true});
  EXPECT_FALSE(world.SceneChangePending()) << "held, or not a button: no restart";
  chase->OnRestartPress({.control = &key, .value = 1, .isButton = true, .pressed = true, .pressedThisFrame = true});
  EXPECT_TRUE(world.SceneChangePending());
  world.Tick(0.02f);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(world.CurrentScene().Name(), "Track");
}
