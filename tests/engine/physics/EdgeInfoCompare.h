#pragma once
// Compares internal-edge information with Bullet's own: every entry of `want`
// is in `got` with the same flags and angles, and there are no others.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

// Returns how many of `want`'s entries have a convex edge.
inline int ExpectSameEdgeInfo(const btTriangleInfoMap& want, const btTriangleInfoMap& got) {
  EXPECT_EQ(got.size(), want.size());
  int convex = 0;
  for (int i = 0; i < want.size(); ++i) {
    const btTriangleInfo* w = want.getAtIndex(i);
    const btTriangleInfo* g = got.find(want.getKeyAtIndex(i));
    EXPECT_NE(g, nullptr) << "triangle key " << want.getKeyAtIndex(i).getUid1();
    if (!g) continue;
    EXPECT_EQ(g->m_flags, w->m_flags);
    EXPECT_EQ(g->m_edgeV0V1Angle, w->m_edgeV0V1Angle);
    EXPECT_EQ(g->m_edgeV1V2Angle, w->m_edgeV1V2Angle);
    EXPECT_EQ(g->m_edgeV2V0Angle, w->m_edgeV2V0Angle);
    convex += (w->m_flags & (TRI_INFO_V0V1_CONVEX | TRI_INFO_V1V2_CONVEX | TRI_INFO_V2V0_CONVEX)) ? 1 : 0;
  }
  return convex;
}
