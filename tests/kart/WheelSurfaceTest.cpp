// Wheels (spin, extension, visual drop, sliding) and ground surfaces.
#include <gtest/gtest.h>

#include <cmath>

#include "kart/GroundSurface.h"
#include "kart/KartWheel.h"
#include "kart/TerrainSurface.h"
#include "tests/kart/KartTestWorld.h"

using namespace Skidpan;
using engine::Vector3;
using kart_test::KartTestWorld;

namespace {
// Builds the chain kart, rotator, wheel, model by hand and flushes it, so the wheel can find its
// kart among its parents and read its side from its local x. No physics system or ground is set
// up: tests write the wheel's state themselves and call OnFrame directly.
struct WheelFixture {
  KartTestWorld w;
  Kart* kart;
  KartWheel* wheel;
  engine::Transform* model;
  explicit WheelFixture(float localX = 0.65f) {
    auto& root = w.world.CreateObject("kart");
    auto& rot = w.world.CreateObject("rotator", &root.GetTransform());
    auto& wo = w.world.CreateObject("wheel", &rot.GetTransform());
    wo.GetTransform().SetLocalPosition({localX, 0, 0});
    model = &w.world.CreateObject("model", &wo.GetTransform()).GetTransform();
    wheel = &wo.AddComponent<KartWheel>();
    wheel->visualWheel = model;
    kart = &root.AddComponent<Kart>();
    w.Flush();
  }
};
}  // namespace

// The side changes just left of the centre line, not at zero: -0.005 still counts as right (1),
// while -0.01 is already left (-1). A wheel mounted exactly in the middle is therefore a right
// wheel.
TEST(KartWheel, SideFromLocalX) {
  struct Case {
    float x;
    int side;
  } cases[] = {{-0.005f, 1}, {-0.01f, -1}, {0, 1}, {-0.65f, -1}, {0.65f, 1}};
  for (const Case& c : cases) {
    WheelFixture f(c.x);
    EXPECT_EQ(f.wheel->flippedSideFactor, c.side) << c.x;
    EXPECT_EQ(f.wheel->KartParent(), f.kart);
  }
}

// The rate is speed / circumference x 314.159, which for a radius of 0.3 and a speed of 10 gives
// 10 / 1.885 x 314.159, about 1667, negated on the left side. In a burnout the speed is ignored:
// driven wheels turn at a fixed 1000 and the others stand still.
TEST(KartWheel, SpinRate) {
  struct Case {
    float radius, speed, localX;
    bool burnout, driven;
    float expected;
  } cases[] = {
      {0.3f, 10, 0.65f, false, false, 50 * 10 / 0.3f},
      {0.3f, 10, -0.65f, false, false, -50 * 10 / 0.3f},
      {0, 10, 0.65f, false, false, 10 / 0.001f * 314.15927f},  // circumference floor
      {0.3f, 10, 0.65f, true, true, 1000},
      {0.3f, 10, -0.65f, true, true, -1000},
      {0.3f, 10, 0.65f, true, false, 0},
  };
  for (const Case& c : cases) {
    WheelFixture f(c.localX);
    f.wheel->radius = c.radius;
    f.wheel->driven = c.driven;
    f.wheel->localVel = {0, 0, c.speed};
    f.kart->burnout = c.burnout;
    f.wheel->OnFrame();
    // The tolerance grows with the expected value, which reaches about 3.1 million in the
    // zero-radius case. The added 1e-3 keeps it above zero when the expected rate is 0.
    EXPECT_NEAR(f.wheel->rotationRate, c.expected, std::fabs(c.expected) * 1e-4f + 1e-3f)
        << c.radius << c.burnout;
  }
}

// Each frame closes airExtendRate x deltaTime = 20 x 0.02 = 0.4 of the gap that is left: 0 goes to
// 0.4, then 0.4 + 0.4 x 0.6 = 0.64. deltaTime is set by hand because no Tick runs to set it.
TEST(KartWheel, AirborneExtensionClosesFortyPercentPerFrame) {
  WheelFixture f;
  f.wheel->airExtendRate = 20;
  f.wheel->grounded = false;
  f.w.world.time.deltaTime = 0.02f;
  f.wheel->OnFrame();
  EXPECT_NEAR(f.wheel->ExtendDistance(), 0.4f, 1e-5f);
  f.wheel->OnFrame();
  EXPECT_NEAR(f.wheel->ExtendDistance(), 0.64f, 1e-5f);
}

TEST(KartWheel, GroundedVisualDrop) {
  WheelFixture f;
  f.wheel->radius = 0.3f;
  f.wheel->suspensionDistance = 1;
  f.wheel->grounded = true;
  f.wheel->contactDistance = 0.8f;
  // The contact point has to agree with contactDistance, so it is placed the same 0.8 straight
  // below the wheel.
  f.wheel->SetContactPoint(f.wheel->GetTransform().Position() - Vector3{0, 0.8f, 0});
  f.wheel->OnFrame();
  EXPECT_NEAR(f.model->LocalPosition().y, -0.5f, 1e-5f);
  f.wheel->maxExtension = 0.5f;
  f.wheel->OnFrame();
  EXPECT_NEAR(f.model->LocalPosition().y, -0.25f, 1e-5f);
}

// Goes through the rules in turn on one wheel, so each check builds on the state left by the one
// before. An alwaysSlide surface makes the wheel slide only once its speed reaches autoStopSpeed:
// 0.99 does not, 1 does.
TEST(KartWheel, SlidingRules) {
  WheelFixture f;
  auto slide = std::make_shared<GroundSurfacePreset>();
  slide->alwaysSlide = true;
  f.wheel->grounded = true;
  f.wheel->surfaceProps = slide;
  f.kart->autoStopSpeed = 1;
  f.wheel->localVel = {0, 0, 0.99f};
  f.wheel->OnFrame();
  EXPECT_FALSE(f.wheel->sliding);
  f.wheel->localVel = {0, 0, 1};
  f.wheel->OnFrame();
  EXPECT_TRUE(f.wheel->sliding);
  f.wheel->surfaceProps = nullptr;
  f.wheel->OnFrame();
  EXPECT_FALSE(f.wheel->sliding);
  // A drifting kart makes a grounded wheel slide even without a surface preset. Being off the
  // ground overrides this, although the kart is still marked as drifting.
  f.kart->drifting = true;
  f.kart->driftDir = 1;
  f.wheel->OnFrame();
  EXPECT_TRUE(f.wheel->sliding);
  f.wheel->grounded = false;
  f.wheel->OnFrame();
  EXPECT_FALSE(f.wheel->sliding);
  EXPECT_TRUE(f.kart->IsWheelSliding() == false);
}

// Wheel 0 is not on the ground and is passed over, so wheel 1 answers the plain query. With true,
// a wheel must also be sliding, which skips wheel 1 and leaves wheel 2. No frame runs after the
// fields are set, so the wheels cannot update them.
TEST(KartWheel, WheelSurfaceQueryTakesFirstQualifyingWheel) {
  KartTestWorld w;
  Kart& k = w.AddKart();
  w.Flush();
  auto a = std::make_shared<GroundSurfacePreset>(), b = std::make_shared<GroundSurfacePreset>();
  k.wheels[1]->grounded = true;
  k.wheels[1]->surfaceProps = a;
  k.wheels[2]->grounded = true;
  k.wheels[2]->surfaceProps = b;
  k.wheels[2]->sliding = true;
  EXPECT_EQ(k.GetWheelSurface(), a);
  EXPECT_EQ(k.GetWheelSurface(true), b);
  EXPECT_TRUE(k.IsWheelSliding());
}

// Covers where a surface's factors come from: a default when no preset is set, the preset itself,
// or the friction of the collider on the same object when useColliderFriction is on.
TEST(KartGroundSurface, DefaultsAndColliderFriction) {
  KartTestWorld w;
  auto& box = w.AddBox({0, 0, 0}, {1, 1, 1});
  box.GetComponent<engine::Collider>()->material.dynamicFriction = 0.3f;
  auto& s = box.AddComponent<GroundSurface>();
  w.Flush();
  EXPECT_EQ(s.GetProps()->friction, 1);
  EXPECT_EQ(s.props, nullptr);  // GetProps does not store
  EXPECT_EQ(s.GetSpeed(), 1);
  ASSERT_NE(s.props, nullptr);  // the parameterless forms store a default
  s.props->useColliderFriction = true;
  // The point lies far outside the box, which makes no difference here: the friction comes from
  // the collider's material.
  EXPECT_FLOAT_EQ(s.GetFriction({5, 5, 5}), 0.3f);
  auto& bare = w.world.CreateObject("bare").AddComponent<GroundSurface>();
  w.Flush();
  bare.props = std::make_shared<GroundSurfacePreset>();
  bare.props->useColliderFriction = true;
  bare.props->friction = 0.7f;
  EXPECT_FLOAT_EQ(bare.GetFriction(), 0.7f);  // no collider: the preset's own friction
}

// The terrain spans -50 to 50 in x and z, so each corner point falls into a different cell of the
// 2 x 2 map. Weights are stored cell by cell with x running fastest, three per cell.
TEST(KartTerrainSurface, DominantLayer) {
  KartTestWorld w;
  auto& t = w.world.CreateObject("terrain");
  t.GetTransform().SetPosition({-50, 0, -50});
  auto& terrain = t.AddComponent<engine::Terrain>();
  terrain.size = {100, 10, 100};
  terrain.SetHeights(2, {0, 0, 0, 0});
  // 2 x 2 cells, 3 layers: cell (0,0) ties 0.5/0.5; cell (1,0) layer 2; (0,1) none; (1,1) layer 1.
  terrain.SetAlphamaps(2, 3, {0.5f, 0.5f, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
  auto& s = t.AddComponent<TerrainSurface>();
  auto l0 = std::make_shared<GroundSurfacePreset>(), l1 = std::make_shared<GroundSurfacePreset>();
  l0->speed = 0.9f;
  l1->speed = 0.4f;
  l1->friction = 0.6f;
  // Two presets for three layers: a dominant layer past the end of the list uses the last preset.
  s.groundSurfaces = {l0, l1};
  w.Flush();
  EXPECT_EQ(s.GetDominantGroundSurfaceAtPoint({-50, 0, -50}), l0);  // tie: lower layer
  EXPECT_EQ(s.GetDominantGroundSurfaceAtPoint({50, 0, -50}), l1);   // layer 2 beyond the list: last preset
  // A cell without any weight must give a default preset with speed 1 and not fall back to layer
  // 0.
  auto none = s.GetDominantGroundSurfaceAtPoint({-50, 0, 50});
  EXPECT_NE(none, l0);
  EXPECT_EQ(none->speed, 1);
  EXPECT_EQ(s.GetDominantGroundSurfaceAtPoint({50, 0, 50}), l1);
  EXPECT_FLOAT_EQ(s.GetSpeed(Vector3{50, 0, 50}), 0.4f);
  EXPECT_FLOAT_EQ(s.GetFriction(Vector3{50, 0, 50}), 0.6f);
  EXPECT_EQ(s.GetDominantGroundSurfaceAtPoint({-500, 0, -500}), l0);  // clamped to the terrain

  // A wheel handed the terrain takes the dominant preset and its factors.
  auto& wo = w.world.CreateObject("wheel");
  // The wheel stands in cell (1,1), where layer 1 dominates. SetSurface looks up the preset at the
  // wheel's own position, and a null surface clears the preset and puts the speed factor back to
  // 1.
  wo.GetTransform().SetPosition({50, 0, 50});
  auto& wheel = wo.AddComponent<KartWheel>();
  w.Flush();
  wheel.SetSurface(&s);
  EXPECT_EQ(wheel.surfaceProps, l1);
  EXPECT_FLOAT_EQ(wheel.surfaceSpeed, 0.4f);
  EXPECT_FLOAT_EQ(wheel.surfaceFriction, 0.6f);
  wheel.SetSurface(nullptr);
  EXPECT_EQ(wheel.surfaceProps, nullptr);
  EXPECT_EQ(wheel.surfaceSpeed, 1);
}

// The only layer has full weight everywhere, but the preset list is empty, so there is no last
// preset to fall back on. The query must still return a usable default and not null.
TEST(KartTerrainSurface, WeightedLayerWithoutPresetsGivesTheDefault) {
  KartTestWorld w;
  auto& t = w.world.CreateObject("terrain");
  auto& terrain = t.AddComponent<engine::Terrain>();
  terrain.size = {10, 1, 10};
  terrain.SetHeights(2, {0, 0, 0, 0});
  terrain.SetAlphamaps(2, 1, {1, 1, 1, 1});
  auto& s = t.AddComponent<TerrainSurface>();  // no groundSurfaces
  w.Flush();
  auto p = s.GetDominantGroundSurfaceAtPoint({1, 0, 1});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->friction, 1);
  EXPECT_EQ(s.GetSpeed(Vector3{1, 0, 1}), 1);
}

// Each case leaves at least one axis with size 0 and puts the point on that edge, so the position
// within the terrain would be 0 / 0, which is NaN and has no defined conversion to an integer.
TEST(KartTerrainSurface, FlatSizesStillPickACell) {
  // A terrain with no width or length must not turn 0 / 0 into a cell index.
  struct Case {
    Vector3 size;
    Vector3 point;
  } cases[] = {
      {{0, 1, 10}, {0, 0, 5}},  // zero width, point on the edge
      {{10, 1, 0}, {5, 0, 0}},  // zero length, point on the edge
      {{0, 1, 0}, {0, 0, 0}},   // neither
  };
  for (const Case& c : cases) {
    KartTestWorld w;
    auto& t = w.world.CreateObject("terrain");
    auto& terrain = t.AddComponent<engine::Terrain>();
    terrain.size = c.size;
    terrain.SetHeights(2, {0, 0, 0, 0});
    // All nine cells carry the same single layer, so the test does not depend on which cell is
    // picked, only on a valid one being picked.
    terrain.SetAlphamaps(3, 1, std::vector<float>(9, 1.0f));
    auto& s = t.AddComponent<TerrainSurface>();
    auto layer = std::make_shared<GroundSurfacePreset>();
    layer->speed = 0.5f;
    s.groundSurfaces = {layer};
    w.Flush();
    EXPECT_EQ(s.GetDominantGroundSurfaceAtPoint(c.point), layer) << c.size.x << " x " << c.size.z;
    EXPECT_FLOAT_EQ(s.GetSpeed(c.point), 0.5f);
  }
}
