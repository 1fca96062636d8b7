/*
 * Checks how a contact is judged to be a wall: by the angle of its normal, by the layer, by the
 * tag or by a Wall component on the object that was hit. Contacts are built by hand and passed to
 * the tests inside WallCollisionProps, which also carries the up direction, the dot limit, the
 * layer mask and the tag, so no physics step runs. The factory that picks a test from a type and
 * the default detection settings are covered too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "kart/Markers.h"
#include "kart/WallCollision.h"
#include "tests/kart/KartTestWorld.h"

using namespace Skidpan;
using engine::Vector3;
using CT = WallCollision::CollisionType;

namespace {
// Tilts a unit normal away from up within the x-y plane: 0 is a floor, 90 an upright wall and 180
// a ceiling.
engine::ContactPoint ContactWithNormalAt(float degreesFromUp) {
  engine::ContactPoint c{};
  float a = degreesFromUp * engine::kDeg2Rad;
  c.normal = {std::sin(a), std::cos(a), 0};
  return c;
}
}  // namespace

TEST(KartWallCollision, NormalTestByAngle) {
  auto test = WallCollision::CreateFromType(CT::Normal);
  struct Case {
    float degrees;
    bool wall;
  } cases[] = {{0, false}, {45, false}, {59, false},  {61, true},  {70, true},
               {90, true}, {115, true}, {135, false}, {180, false}};
  for (const Case& c : cases) {
    WallCollisionProps p(ContactWithNormalAt(c.degrees), {0, 1, 0}, 0.5f, 1, "");
    EXPECT_EQ(test->WallTest(p), c.wall) << c.degrees;
  }
  // Exactly at the limit is no wall (strictly below).
  engine::ContactPoint c{};
  // A y of exactly 0.5 is set directly, since the cosine of 60 degrees in floats could land on
  // either side of the limit.
  c.normal = {0, 0.5f, 0};
  EXPECT_FALSE(test->WallTest(WallCollisionProps(c, {0, 1, 0}, 0.5f, 1, "")));
}

TEST(KartWallCollision, CreateFromTypeFallsBackToNormal) {
  engine::ContactPoint c = ContactWithNormalAt(90);
  WallCollisionProps p(c, {0, 1, 0}, 0.5f, 1, "");
  for (int v : {0, 4, -1, 99}) {
    auto t = WallCollision::CreateFromType(CT(v));
    EXPECT_NE(dynamic_cast<NormalWallCollision*>(t.get()), nullptr) << v;
  }
  EXPECT_NE(dynamic_cast<LayerWallCollision*>(WallCollision::CreateFromType(CT::Layer).get()), nullptr);
  EXPECT_NE(dynamic_cast<TagWallCollision*>(WallCollision::CreateFromType(CT::Tag).get()), nullptr);
  EXPECT_NE(dynamic_cast<ComponentWallCollision*>(WallCollision::CreateFromType(CT::Component).get()),
            nullptr);
}

// The normal points straight up, so the angle test would call this ground. Each true result below
// therefore comes from the layer, the tag or the component alone.
TEST(KartWallCollision, LayerTagAndComponentTests) {
  kart_test::KartTestWorld w;
  auto& wallObj = w.AddBox({0, 0, 0}, {1, 1, 1});
  wallObj.layer = 3;
  wallObj.tag = "Wall";
  auto& child = w.world.CreateObject("child", &wallObj.GetTransform());
  auto& childCol = child.AddComponent<engine::BoxCollider>();
  w.Flush();
  engine::ContactPoint c{};
  c.normal = {0, 1, 0};
  c.otherCollider = wallObj.GetComponent<engine::Collider>();

  // The mask has one bit per layer: 1u << 3 includes the wall's layer 3, while 1u holds only layer
  // 0.
  LayerWallCollision layer;
  EXPECT_TRUE(layer.WallTest(WallCollisionProps(c, {0, 1, 0}, 0.5f, 1u << 3, "")));
  EXPECT_FALSE(layer.WallTest(WallCollisionProps(c, {0, 1, 0}, 0.5f, 1u, "")));

  // Tags are compared with case. An empty tag matches nothing and logs a warning.
  TagWallCollision tag;
  EXPECT_TRUE(tag.WallTest(WallCollisionProps(c, {0, 1, 0}, 0.5f, 0, "Wall")));
  EXPECT_FALSE(tag.WallTest(WallCollisionProps(c, {0, 1, 0}, 0.5f, 0, "wall")));
  std::string warned;
  // The sink writes to a local string by reference, so the old sink has to be put back before this
  // test returns.
  auto old = engine::SetLogSink([&](engine::LogLevel, std::string_view, std::string_view m) { warned = m; });
  EXPECT_FALSE(tag.WallTest(WallCollisionProps(c, {0, 1, 0}, 0.5f, 0, "")));
  engine::SetLogSink(old);
  EXPECT_EQ(warned, "Wall tag is null or empty.");

  // The contact is on the child's collider while Wall is added to its parent, so the lookup has to
  // climb the hierarchy.
  ComponentWallCollision comp;
  engine::ContactPoint cc = c;
  cc.otherCollider = &childCol;
  EXPECT_FALSE(comp.WallTest(WallCollisionProps(cc, {0, 1, 0}, 0.5f, 0, "")));
  wallObj.AddComponent<Wall>();
  EXPECT_TRUE(comp.WallTest(WallCollisionProps(cc, {0, 1, 0}, 0.5f, 0, "")));
}

TEST(KartWallCollision, DetectPropsDefault) {
  WallDetectProps d = WallDetectProps::Default();
  EXPECT_EQ(d.wallDetectionType, CT::Normal);
  EXPECT_FLOAT_EQ(d.wallDotLimit, 0.5f);
  EXPECT_EQ(d.wallMask, 1u);
  EXPECT_TRUE(d.wallTag.empty());
}
