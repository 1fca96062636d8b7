/*
 * Checks that a camera's screen projection, its inverse ray and the frustum built from its
 * matrices agree on one set of directions: +z ahead, +x right, +y up, with pixels counted from the
 * top left. The fixture is built anew for each test, so a changed pose, viewport or projection
 * never reaches the next one. Points go through WorldToScreenPoint, or projection times view goes
 * into Frustum, and the results are held against known positions.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"

using namespace engine;

namespace {
struct RenderCamera : ::testing::Test {
  World world;
  Camera* cam = nullptr;
  void SetUp() override {
    SceneObject& o = world.CreateObject("cam");
    cam = &o.AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->nearClip = 0.5f;
    cam->farClip = 100;
    world.Flush();
  }
};
}  // namespace

TEST_F(RenderCamera, ScreenPointsKeepLeftRightAndUpDown) {
  Vector2 screen{800, 600};
  struct Case {
    Vector3 world;
    int side;  // -1 left/top half, +1 right/bottom half, 0 centre
    bool horizontal;
  } cases[] = {{{0, 0, 10}, 0, true},
               {{3, 0, 10}, +1, true},
               {{-3, 0, 10}, -1, true},
               {{0, 3, 10}, -1, false},
               {{0, -3, 10}, +1, false}};
  for (auto& c : cases) {
    Vector3 p = cam->WorldToScreenPoint(c.world, screen);
    // Screen y grows downwards, so a point above the axis gives a negative offset from the centre
    // (400, 300).
    float v = c.horizontal ? p.x - 400 : p.y - 300;
    if (c.side == 0)
      EXPECT_NEAR(v, 0, 0.01f);
    else
      EXPECT_GT(v * float(c.side), 10) << c.world.x << "," << c.world.y;
    EXPECT_NEAR(p.z, 10, 1e-4);
  }
}

TEST_F(RenderCamera, ScreenPointsFollowTheCameraPose) {
  cam->GetTransform().SetPose({5, 0, 0}, Quaternion::Euler(0, 90, 0));  // looking along +x
  Vector3 p = cam->WorldToScreenPoint({15, 0, 0}, {800, 600});
  EXPECT_NEAR(p.x, 400, 0.01f);
  EXPECT_NEAR(p.z, 10, 1e-4);
  // z is a signed depth: the world origin lies 5 units behind this pose.
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, 0}, {800, 600}).z, 0);  // behind
}

TEST_F(RenderCamera, ScreenPointToRayIsTheInverseOfWorldToScreen) {
  cam->GetTransform().SetPose({1, 2, -3}, Quaternion::Euler(10, 20, 0));
  Vector2 screen{800, 600};
  for (Vector3 world : {Vector3(1, 2, 10), Vector3(-4, 0, 8), Vector3(6, 5, 20)}) {
    Vector3 p = cam->WorldToScreenPoint(world, screen);
    Vector3 origin, dir;
    cam->ScreenPointToRay({p.x, p.y}, screen, origin, dir);
    // Measured from the returned origin, so the check holds wherever along the sight line the ray
    // starts.
    Vector3 toWorld = (world - origin).Normalized();
    EXPECT_NEAR(Vector3::Dot(toWorld, dir), 1.0f, 1e-4f);
    EXPECT_NEAR(dir.Magnitude(), 1.0f, 1e-5f);
  }
  Vector3 origin, dir;
  cam->ScreenPointToRay({400, 300}, screen, origin, dir);  // the centre looks straight ahead
  EXPECT_NEAR(Vector3::Dot(dir, cam->GetTransform().Forward()), 1.0f, 1e-5f);
}

TEST_F(RenderCamera, ViewportPlacesThePicture) {
  cam->viewport = {0.5f, 0, 0.5f, 0.5f};  // top-right quarter
  Vector3 p = cam->WorldToScreenPoint({0, 0, 10}, {800, 600});
  // The viewport covers x 400 to 800 and y 0 to 300, so a point straight ahead lands at its
  // middle.
  EXPECT_NEAR(p.x, 600, 0.01f);
  EXPECT_NEAR(p.y, 150, 0.01f);
  EXPECT_NEAR(cam->Aspect({800, 600}), 400.0f / 300.0f, 1e-5);
}

TEST_F(RenderCamera, FrustumCullsBoxesOutsideTheView) {
  Matrix4 vp = cam->ProjectionMatrix(1.0f) * cam->ViewMatrix();
  Frustum f = Frustum::FromMatrix(vp);
  // A box is a centre and half-sizes. At aspect 1 the view's half-width at depth 10 is 10 * tan(30
  // degrees), about 5.8, so the box at x = 30 is kept when it reaches left to 5 but not when it
  // stops at 29.
  struct Case {
    Bounds box;
    bool inside;
  } cases[] = {
      {{{0, 0, 10}, {1, 1, 1}}, true},              // ahead
      {{{0, 0, -10}, {1, 1, 1}}, false},            // behind
      {{{0, 0, 150}, {1, 1, 1}}, false},            // beyond the far clip
      {{{0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}}, false},  // nearer than the near clip
      {{{30, 0, 10}, {1, 1, 1}}, false},            // far to the right
      {{{30, 0, 10}, {25, 1, 1}}, true},            // big enough to reach into the view
      {{{0, 0, 100.5f}, {0, 0, 1}}, true},          // across the far plane
  };
  for (auto& c : cases) EXPECT_EQ(f.Intersects(c.box), c.inside) << c.box.center.x << "," << c.box.center.z;
  EXPECT_TRUE(f.Contains({0, 0, 50}));
  EXPECT_FALSE(f.Contains({0, 50, 5}));
}

TEST_F(RenderCamera, OrthographicCameraSeesItsSquare) {
  cam->orthographic = true;
  cam->orthographicSize = 10;
  cam->GetTransform().SetPose({0, 50, 0}, Quaternion::LookRotation(Vector3::Down(), Vector3::Forward()));
  Frustum f = Frustum::FromMatrix(cam->ProjectionMatrix(1.0f) * cam->ViewMatrix());
  EXPECT_TRUE(f.Contains({9, 0, 9}));
  EXPECT_FALSE(f.Contains({11, 0, 0}));
  // Looking down with forward as screen-up: +z is the top of the picture, +x its right.
  Vector3 p = cam->WorldToScreenPoint({5, 0, 5}, {100, 100});
  // orthographicSize is half the picture's height: 10 units span 50 pixels, so 5 units shift the
  // point 25 pixels from the centre.
  EXPECT_NEAR(p.x, 75, 0.01f);
  EXPECT_NEAR(p.y, 25, 0.01f);
}
