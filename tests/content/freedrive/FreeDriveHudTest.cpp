// The free drive's heads-up display as drawn: a windowed run's overlay, read
// from the null renderer so no GPU is needed.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/freedrive/FreeDrive.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "kart/Kart.h"
#include "kart/KartWheel.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiSystem.h"

namespace {

namespace fs = std::filesystem;

class FreeDriveHud : public ::testing::Test {
 protected:
  std::unique_ptr<engine::App> app;
  engine::NullRenderer* renderer = nullptr;

  void SetUp() override {
    fs::path dir = fs::temp_directory_path() / ("skidpan-hud-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::AppOptions o;
    o.dataDir = dir.string();
    o.assetsDir = SKIDPAN_SOURCE_DIR "/assets";
    o.frames = 1;
    app = std::make_unique<engine::App>(o);  // not headless: the HUD is built
    app->AddSystem<engine::InputSystem>();
    auto& ui = app->AddSystem<engine::ui::UiSystem>(o.assetsDir + "/fonts");
    app->AddSystem<engine::ui::UiDrawSystem>(ui);
    app->AddSystem<engine::PhysicsWorld>();
    renderer = &app->AddSystem<engine::NullRenderer>();
    engine::SceneCatalog catalog;
    content::AddFreeDriveScene(catalog);
    std::string error;
    ASSERT_TRUE(catalog.Find("freedrive")->setup(*app, error)) << error;
  }
  void TearDown() override { app.reset(); }

  // Quads covering at least `minArea` of the screen.
  std::vector<engine::OverlayQuad> Large(float minArea) const {
    std::vector<engine::OverlayQuad> out;
    engine::Vector2 s = renderer->ScreenSize();
    for (auto& c : renderer->LastOverlay())
      if (c.quad.rect.w * c.quad.rect.h >= minArea * s.x * s.y) out.push_back(c.quad);
    return out;
  }
};

// The very first picture already shows the map camera's picture in the
// corner, never an untextured white box.
TEST_F(FreeDriveHud, TheMinimapShowsFromTheFirstFrame) {
  app->GetWorld().Tick(1.0f / 60);
  int maps = 0;
  for (auto& c : renderer->LastOverlay()) {
    const engine::OverlayQuad& q = c.quad;
    bool square = q.rect.w > 100 && std::abs(q.rect.w - q.rect.h) < 1;
    if (!square) continue;
    if (q.renderTexture) ++maps;
    bool blankWhite = !q.renderTexture && !q.texture && q.color.r > 0.95f && q.color.g > 0.95f &&
                      q.color.b > 0.95f && q.color.a > 0.95f && q.rect.w < 290;
    EXPECT_FALSE(blankWhite) << "a blank white square of " << q.rect.w << " px";
  }
  EXPECT_EQ(maps, 1);
}

// Paused, the picture is dimmed and the text sits on a dark panel; going on
// takes both away.
TEST_F(FreeDriveHud, PauseTextHasADarkBackdrop) {
  engine::World& world = app->GetWorld();
  world.Tick(1.0f / 60);
  EXPECT_TRUE(Large(0.9f).empty());
  world.SetAppPaused(true);
  world.Tick(1.0f / 60);
  EXPECT_EQ(world.time.timeScale, 0.0f);
  auto shade = Large(0.9f);
  ASSERT_EQ(shade.size(), 1u);
  EXPECT_GT(shade[0].color.a, 0.2f);
  bool darkPanel = false;
  for (auto& q : Large(0.05f)) {
    float luma = 0.3f * q.color.r + 0.6f * q.color.g + 0.1f * q.color.b;
    darkPanel = darkPanel || (q.rect.w < renderer->ScreenSize().x && luma < 0.2f && q.color.a > 0.7f);
  }
  EXPECT_TRUE(darkPanel);
}

// The very first picture shows the wheels where the kart's own frame step puts
// them once it stands on the road: dropped to the ground, axle outwards (never
// a model's unposed disc facing the camera).
TEST_F(FreeDriveHud, TheWheelsArePosedBeforeTheFirstPicture) {
  engine::World& world = app->GetWorld();
  world.Tick(1.0f / 60);  // builds the scene at its end and draws it: the first picture
  std::vector<Skidpan::Kart*> karts;
  world.FindObjectsOfType(karts, true);
  ASSERT_EQ(karts.size(), 1u);
  struct Pose {
    engine::Vector3 at, axle;
  };
  auto poses = [&] {
    std::vector<Pose> out;
    for (auto& ref : karts[0]->wheels) {
      Skidpan::KartWheel* w = ref.Get();
      engine::Transform* model = w ? w->visualWheel.Get() : nullptr;
      if (!model) continue;
      engine::Transform& pivot = w->GetTransform();
      out.push_back({model->LocalPosition(), pivot.InverseTransformDirection(model->Forward())});
    }
    return out;
  };
  const std::vector<Pose> first = poses();  // no component of the kart has run yet
  ASSERT_EQ(first.size(), 4u);
  for (int i = 0; i < 90; ++i) world.Tick(1.0f / 60);
  const std::vector<Pose> settled = poses();
  ASSERT_EQ(settled.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE("wheel " + std::to_string(i));
    EXPECT_GT(first[i].at.y, -0.6f);
    EXPECT_LT(first[i].at.y, -0.2f) << "the wheel hangs at the pivot, off the road";
    EXPECT_NEAR(first[i].at.y, settled[i].at.y, 0.05f);
    EXPECT_LT(engine::Vector3::Angle(first[i].axle, settled[i].axle), 5.0f);
    EXPECT_GT(std::abs(first[i].axle.x), 0.99f) << "the axle points outwards";
  }
}

}  // namespace
