// Pictures of level00 drawn by the GL renderer under a (virtual) display: the
// view down the start straight and a kart on the grid. The PNGs are written to
// the build folder (track_start.png, track_kart.png) to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/kart_model/KartModel.h"
#include "content/track_scene/TrackScene.h"
#include "engine/app/SdlPlatform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Png.h"
#include "tests/engine/render/HiddenWindow.h"
#include "TrackSceneWorld.h"

namespace content::track {
namespace {

using engine::Quaternion;
using engine::Vector3;

// One pixel's channels, each 0 to 255 because they are copied from bytes.
struct Rgb {
  int r, g, b;
};

// Each test gets a fresh window, renderer and world with the track built in. It poses the camera,
// calls Shoot to fill frame, then judges the picture by counting or sampling pixels through At.
class TrackPicture : public ::testing::Test {
 protected:
  engine::PhysicsWorld physics;  // outlives the world's objects
  std::unique_ptr<engine::SdlPlatform> window;
  std::unique_ptr<engine::GlRenderer> renderer;
  std::unique_ptr<engine::World> world;
  engine::Camera* camera = nullptr;
  engine::Bitmap frame;
  static constexpr int kW = 480, kH = 270;

  void SetUp() override {
    std::string error;
    // The window comes first because the renderer needs its GL context to start.
    window = testing_display::OpenHiddenWindow(kW, kH, error);
    ASSERT_TRUE(window) << error;
    engine::GlRendererOptions ro;
    renderer = std::make_unique<engine::GlRenderer>(ro);
    ASSERT_TRUE(renderer->Ok()) << renderer->InitError();
    renderer->SetScreenSize(kW, kH);
    world = std::make_unique<engine::World>();
    // The world is handed plain pointers to both systems while the fixture owns them, so TearDown
    // takes them out again before anything is destroyed.
    world->AddSystem(renderer.get());
    world->AddSystem(&physics);
    TrackSceneOptions opts;
    opts.rootName = "Level00";
    BuildTrackScene(world->CurrentScene(), testing::Level00Data(), opts);
    camera = &world->CreateObject("camera").AddComponent<engine::Camera>();
    camera->fieldOfView = 55;
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when world or renderer may still be null.
    if (world) world->RemoveSystem(&physics);
    if (world && renderer) world->RemoveSystem(renderer.get());
    // The reverse of the order of creation: the world's objects go while the renderer exists, and
    // the renderer goes while its window and GL context exist.
    world.reset();
    renderer.reset();
    window.reset();
  }
  // Ticks the world once by a sixtieth of a second to draw the scene, reads the result into frame
  // and saves it. Pose the camera before calling this, and call At only afterwards.
  void Shoot(const char* file) {
    world->Tick(1.0f / 60);
    std::string error;
    ASSERT_TRUE(renderer->ReadFrame(frame, error)) << error;
    std::string path = std::string(SKIDPAN_BINARY_DIR) + "/" + file;
    ASSERT_TRUE(engine::WritePng(path, frame, error)) << error;
  }
  // Reads the latest picture taken by Shoot. Row 0 is the top, so the sky is at small y and the
  // road near kH.
  Rgb At(int x, int y) const {
    const uint8_t* p = frame.Pixel(x, y);
    return {p[0], p[1], p[2]};
  }
};

TEST_F(TrackPicture, StartStraightShowsRoadGrassAndSky) {
  const Pose& p = testing::Level00Data()->grid.player;
  Vector3 fwd = p.rotation.Forward();
  // The camera stands 7 m behind the grid slot and 2.5 m up. Looking 1.2 down for every 10 forward
  // tilts it by about 7 degrees, which leaves both road and sky in view.
  camera->GetTransform().SetPose(p.position - fwd * 7 + Vector3{0, 2.5f, 0},
                                 Quaternion::LookRotation(fwd * 10 - Vector3{0, 1.2f, 0}));
  Shoot("track_start.png");
  Rgb road = At(kW / 2, kH - 20);
  EXPECT_LT(std::abs(road.r - road.b), 40) << "grey road below the middle";
  EXPECT_LT(road.r, 170);
  Rgb sky = At(kW / 2, 5);
  EXPECT_GT(sky.b, sky.r) << "sky above";
  int green = 0;
  // Every fourth pixel of the lower half gives 34 rows of 120, or 4080 samples, of which more than
  // 100 must be green.
  for (int y = kH / 2; y < kH; y += 4)
    for (int x = 0; x < kW; x += 4) {
      Rgb c = At(x, y);
      // Green has to lead both other channels by more than 15, so a grey such as (120, 125, 118)
      // does not count as grass.
      if (c.g > c.r + 15 && c.g > c.b + 15) ++green;
    }
  EXPECT_GT(green, 100) << "grass beside the road";
}

TEST_F(TrackPicture, KartOnTheGridReadsAsAKart) {
  KartModel model = BuildKartModel();
  const Pose& p = testing::Level00Data()->grid.player;
  engine::SceneObject& kart = world->CreateObject("kart");
  kart.GetTransform().SetPose(p.position - Vector3{0, 0.2f, 0}, p.rotation);
  auto mat = engine::MakeMaterial();
  kart.AddComponent<engine::MeshRenderer>(model.body, mat);
  // The driver and the wheels are children of the kart, so they follow the pose set on it above.
  world->CreateObject("driver", &kart.GetTransform()).AddComponent<engine::MeshRenderer>(model.driver, mat);
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject& w = world->CreateObject("wheel", &kart.GetTransform());
    // Turns the wheel so that its local forward axis points to the kart's right.
    w.GetTransform().SetLocalPose(model.wheelPositions[i], Quaternion::LookRotation(Vector3::Right()));
    w.AddComponent<engine::MeshRenderer>(model.wheels[i], mat);
  }
  Vector3 fwd = p.rotation.Forward();
  Vector3 right = p.rotation.Right();
  // The eye is ahead of the kart and to its right, looking back at it, so the front and one side
  // show.
  Vector3 eye = p.position + fwd * 2.6f + right * 2.2f + Vector3{0, 1.2f, 0};
  camera->GetTransform().SetPose(eye, Quaternion::LookRotation(p.position - eye + Vector3{0, 0.1f, 0}));
  Shoot("track_kart.png");
  int red = 0;
  // Only the middle half of the picture in each direction is sampled, where the camera's aim puts
  // the kart.
  for (int y = kH / 4; y < kH * 3 / 4; y += 3)
    for (int x = kW / 4; x < kW * 3 / 4; x += 3) {
      Rgb c = At(x, y);
      if (c.r > 150 && c.g < 90 && c.b < 90) ++red;
    }
  EXPECT_GT(red, 30) << "the red bodywork fills the middle of the picture";
}

// A driver's view some way before a distance along the route.
void ViewBefore(engine::Camera& camera, const TrackData& d, float distance, float back) {
  // The eye is 2.2 m above the road's centre at the earlier point and aims at the centre further
  // on, which puts that spot in the middle of the picture.
  RoadSample at = d.line->At(distance - back);
  RoadSample ahead = d.line->At(distance);
  Vector3 eye = at.centre + Vector3{0, 2.2f, 0};
  camera.GetTransform().SetPose(eye, Quaternion::LookRotation(ahead.centre - eye));
}

TEST_F(TrackPicture, TurnShowsKerbsAndAWall) {
  const TrackData& d = *testing::Level00Data();
  // The first walled turn, seen from 30 m before the middle of its wall.
  ASSERT_FALSE(d.walls.empty());
  const WallStrip& w = d.walls.front();
  // Wrap keeps the length right for a wall that runs over the start line: on a 1000 m lap, from
  // 980 to 20 is 40 m and not -960, so the middle is 20 m past from.
  float mid = w.from + d.line->Wrap(w.to - w.from) * 0.5f;
  ViewBefore(*camera, d, mid, 30);
  Shoot("track_turn.png");
  int kerb = 0, wall = 0;
  for (int y = 0; y < kH; y += 2)
    for (int x = 0; x < kW; x += 2) {
      Rgb c = At(x, y);
      if (c.r > 150 && c.g < 80 && c.b < 80) ++kerb;
      // No pixel can count as both, since a kerb needs blue under 80 and a wall needs it over 140.
      if (c.b > 140 && c.r < 100 && c.g < 150) ++wall;
    }
  EXPECT_GT(kerb, 20) << "red kerbs";
  EXPECT_GT(wall, 50) << "a blue wall";
}

TEST_F(TrackPicture, JumpAndHillStandOutOfTheRoad) {
  const TrackData& d = *testing::Level00Data();
  float lip = d.line->DistanceOf(d.source->jumps[0].at);
  ViewBefore(*camera, d, lip, 22);
  Shoot("track_jump.png");
  // The kicker is striped yellow and black across the road.
  int yellow = 0;
  // The upper half is left out, as the kicker lies on the road ahead.
  for (int y = kH / 2; y < kH; y += 2)
    for (int x = 0; x < kW; x += 2) {
      Rgb c = At(x, y);
      // Yellow is strong in red and green and weak in blue. The black stripes are not counted.
      if (c.r > 170 && c.g > 120 && c.b < 80) ++yellow;
    }
  EXPECT_GT(yellow, 200);
  // The hill on the back straight: the road's highest point.
  float top = 0, topAt = 0;
  for (const RoadSample& s : d.line->Samples())
    if (s.centre.y > top) {
      top = s.centre.y;
      topAt = s.distance;
    }
  // From here on the checks concern the hill, because the next Shoot overwrites the jump's picture
  // in frame.
  ViewBefore(*camera, d, topAt, 60);
  Shoot("track_hill.png");
  Rgb sky = At(kW / 2, 10);
  EXPECT_GT(sky.b, sky.r);
}

TEST_F(TrackPicture, FromAboveTheWholeLoopShows) {
  const TrackData& d = *testing::Level00Data();
  // The middle of the terrain, half its size from its origin corner.
  Vector3 centre = d.terrain.origin + d.terrain.Size() * 0.5f;
  camera->farClip = 2000;
  engine::Environment env;
  // The camera is about 494 m from the point it looks at, so fog starts well beyond that, and the
  // far clip and shadow distance also reach past it.
  env.fogStart = 1500;
  env.fogEnd = 2500;
  env.shadowDistance = 600;
  renderer->SetEnvironment(env);
  // 420 up and 260 back makes an angle of about 58 degrees, so this pitch aims the camera at the
  // centre.
  camera->GetTransform().SetPose(centre + Vector3{0, 420, -260}, Quaternion::Euler(58, 0, 0));
  Shoot("track_overview.png");
  int grey = 0;
  for (int y = 0; y < kH; y += 2)
    for (int x = 0; x < kW; x += 2) {
      Rgb c = At(x, y);
      // Near-equal channels mean grey, and the limit on red leaves out pale surfaces.
      if (std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 16 && c.r < 140) ++grey;
    }
  EXPECT_GT(grey, 300) << "the road";
}

}  // namespace
}  // namespace content::track
