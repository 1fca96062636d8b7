/*
 * Checks the F helpers with worked values: picking the number of largest magnitude, testing a bit
 * in a mask, and searching a three-object parent chain for components.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kart/F.h"
#include "kart/Kart.h"
#include "kart/Markers.h"
#include "tests/kart/KartTestWorld.h"

using namespace Skidpan;

TEST(KartF, MaxAbs) {
  // The sign is kept and a tie in magnitude goes to the earlier entry: {1, -2, 2} gives -2. An
  // empty list gives 0.
  struct Case {
    std::vector<float> nums;
    float expected;
  } cases[] = {{{-3, 3, 2}, -3}, {{}, 0}, {{1, -2, 2}, -2}, {{0.5f}, 0.5f}, {{0, -0.0f}, 0}};
  for (const Case& c : cases) EXPECT_EQ(F::MaxAbs(c.nums), c.expected);
}

TEST(KartF, Contains) {
  EXPECT_TRUE(F::Contains(5, 2));
  EXPECT_FALSE(F::Contains(5, 1));
  EXPECT_TRUE(F::Contains(5, 32));  // modulo 32
  EXPECT_TRUE(F::Contains(0x80000000u, 31));
  EXPECT_FALSE(F::Contains(0, 0));
}

TEST(KartF, TopmostParentComponentAndTests) {
  kart_test::KartTestWorld w;
  auto& top = w.world.CreateObject("top");
  auto& mid = w.world.CreateObject("mid", &top.GetTransform());
  auto& leaf = w.world.CreateObject("leaf", &mid.GetTransform());
  auto& upper = top.AddComponent<Wall>();
  mid.AddComponent<Wall>();
  // Both top and mid carry a Wall; the one furthest up wins.
  EXPECT_EQ(F::GetTopmostParentComponent<Wall>(&leaf.GetTransform()), &upper);
  EXPECT_TRUE(F::IsWall(leaf));
  EXPECT_FALSE(F::IsKart(leaf));
  EXPECT_FALSE(F::IsSpawnedProjectileItem(leaf));
  leaf.AddComponent<SpawnedProjectileItemMarker>();
  EXPECT_TRUE(F::IsSpawnedProjectileItem(leaf));
  // The search goes upwards only, so a marker on leaf is not seen from top.
  EXPECT_FALSE(F::IsSpawnedProjectileItem(top));
  EXPECT_EQ(F::GetTopmostParentComponent<Wall>(nullptr), nullptr);
}
