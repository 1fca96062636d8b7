#include "engine/physics/GridHeightfield.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>

namespace engine {

bool GridHeightfield::UseTriangles(const TriangleGrid& grid) {
  triangles_ = nullptr;
  if (m_upAxis != 1 || !grid.Usable() || m_heightStickWidth < 2 || m_heightStickLength < 2) return false;
  const int columns = m_heightStickWidth - 1, rows = m_heightStickLength - 1;
  if (grid.TriangleCount() != columns * rows * 2) return false;
  const TriangleGrid::Triangle* t = grid.Triangles();
  for (int j = 0; j < rows; ++j)
    for (int x = 0; x < columns; ++x)
      for (int k = 0; k < 2; ++k, ++t)
        if (t->part != 2 * x + k || t->index != j) return false;
  triangles_ = grid.Triangles();
  return true;
}

void GridHeightfield::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                          const btVector3& aabbMax) const {
  if (!triangles_) {
    Padded<btHeightfieldTerrainShape>::processAllTriangles(callback, aabbMin, aabbMax);
    return;
  }
  // The quads the box may touch, found as the field's own walk finds them.
  const btVector3 inverseScale(1.f / m_localScaling[0], 1.f / m_localScaling[1], 1.f / m_localScaling[2]);
  btVector3 localMin = aabbMin * inverseScale, localMax = aabbMax * inverseScale;
  localMin += m_localOrigin;
  localMax += m_localOrigin;
  int qMin[3], qMax[3];
  quantizeWithClamp(qMin, localMin, 0);
  quantizeWithClamp(qMax, localMax, 1);
  for (int i = 0; i < 3; ++i) {
    --qMin[i];
    ++qMax[i];
  }
  const int startX = std::max(0, qMin[0]), endX = std::min(m_heightStickWidth - 1, qMax[0]);
  const int startJ = std::max(0, qMin[2]), endJ = std::min(m_heightStickLength - 1, qMax[2]);
  const btScalar upMin = aabbMin[1], upMax = aabbMax[1];
  const int columns = m_heightStickWidth - 1;
  for (int j = startJ; j < endJ; ++j) {
    const TriangleGrid::Triangle* row = triangles_ + size_t(j) * size_t(columns) * 2;
    for (int x = startX; x < endX; ++x) {
      // The field's own walk culls a quad's first triangle by its own heights
      // and the second by the whole quad's.
      const TriangleGrid::Triangle* quad = row + 2 * x;
      const btScalar quadLo = std::min(quad[0].lo[1], quad[1].lo[1]), quadHi = std::max(quad[0].hi[1], quad[1].hi[1]);
      for (int k = 0; k < 2; ++k) {
        const TriangleGrid::Triangle& t = quad[k];
        const btScalar lo = k == 0 ? t.lo[1] : quadLo, hi = k == 0 ? t.hi[1] : quadHi;
        if (lo > upMax || hi < upMin) continue;  // wholly above or below the box
        btVector3 v[3] = {btVector3(t.v[0], t.v[1], t.v[2]), btVector3(t.v[3], t.v[4], t.v[5]),
                          btVector3(t.v[6], t.v[7], t.v[8])};
        callback->processTriangle(v, t.part, t.index);
      }
    }
  }
}

}  // namespace engine
