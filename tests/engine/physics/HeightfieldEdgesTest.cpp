// The terrain's internal-edge information, made with the narrowed search or
// triangle by triangle on demand, is the same as Bullet's own generator makes:
// every triangle, flag and angle.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "EdgeInfoCompare.h"
#include "engine/core/Random.h"
#include "engine/physics/HeightfieldEdges.h"

namespace {

// Rolling hills with a flat plateau and a sharp step: convex, concave and flat edges.
std::vector<float> Heights(int columns, int rows) {
  engine::Random r(9);
  std::vector<float> h(size_t(columns) * size_t(rows));
  for (int z = 0; z < rows; ++z)
    for (int x = 0; x < columns; ++x) {
      float v = 4 + 2 * std::sin(float(x) * 0.4f) * std::cos(float(z) * 0.3f) + r.Range(0.0f, 0.5f);
      if (x > columns / 2 && z < rows / 3) v = 3;     // plateau
      if (x == columns / 4) v += 2;                   // ridge
      h[size_t(z) * size_t(columns) + size_t(x)] = v;
    }
  return h;
}

}  // namespace

TEST(HeightfieldEdges, NarrowedSearchMakesBulletsEdgeInformation) {
  struct Case {
    int columns, rows;
    bool flip;
    btVector3 scale;
  } cases[] = {{40, 30, true, {2.5f, 1, 3}}, {33, 33, false, {1, 1.5f, 1}}, {2, 5, true, {3, 1, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << (c.flip ? " flipped" : ""));
    const std::vector<float> h = Heights(c.columns, c.rows);
    btHeightfieldTerrainShape plain(c.columns, c.rows, h.data(), 0.0f, 10.0f, 1, c.flip);
    plain.setLocalScaling(c.scale);
    btTriangleInfoMap want;
    btGenerateInternalEdgeInfo(&plain, &want);

    // In one run, and shared out in strips on threads of their own.
    for (int strips : {1, 3}) {
    SCOPED_TRACE(testing::Message() << strips << " strips");
    auto make = [&] {
      auto t = std::make_unique<engine::EdgeSearchHeightfield>(c.columns, c.rows, h.data(), 0.0f, 10.0f, 1, c.flip);
      t->setLocalScaling(c.scale);
      return t;
    };
    std::unique_ptr<engine::EdgeSearchHeightfield> shape = make();
    engine::EdgeSearchHeightfield& fast = *shape;
    btTriangleInfoMap got;
    fast.GenerateInternalEdges(&got, c.columns, c.rows, strips, make);
    EXPECT_TRUE(fast.NarrowedSearch());
    EXPECT_EQ(fast.getTriangleInfoMap(), &got);

    ASSERT_GT(want.size(), 0);
    const int convex = ExpectSameEdgeInfo(want, got);
    EXPECT_GT(convex, 0) << "the field should have convex edges, or the test shows little";
    }
  }
}

TEST(HeightfieldEdges, OnDemandEntriesAreBulletsEntries) {
  const int columns = 21, rows = 17;
  const btVector3 scale(2.5f, 1, 3);
  const std::vector<float> h = Heights(columns, rows);
  btHeightfieldTerrainShape plain(columns, rows, h.data(), 0.0f, 10.0f, 1, true);
  plain.setLocalScaling(scale);
  btTriangleInfoMap want;
  btGenerateInternalEdgeInfo(&plain, &want);
  ASSERT_GT(want.size(), 0);

  auto twin = std::make_unique<engine::EdgeSearchHeightfield>(columns, rows, h.data(), 0.0f, 10.0f, 1, true);
  twin->setLocalScaling(scale);
  btTriangleInfoMap got;
  engine::HeightfieldEdgesOnDemand edges(std::move(twin), &got, columns, rows);
  // Names off the field fill nothing.
  for (auto [part, index] : {std::pair{-1, 0}, {0, -1}, {2 * (columns - 1), 0}, {0, rows - 1}}) edges.Fill(part, index);
  EXPECT_EQ(got.size(), 0);
  // Every triangle, in an order unlike Bullet's walk, some of them twice.
  const int parts = 2 * (columns - 1);
  for (int index = rows - 2; index >= 0; --index)
    for (int k = 0; k < parts; ++k) edges.Fill((k * 7) % parts, index);
  edges.Fill(3, 2);
  ExpectSameEdgeInfo(want, got);
}
