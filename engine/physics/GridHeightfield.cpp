#include "engine/physics/GridHeightfield.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <thread>

namespace engine {

GridHeightfield::~GridHeightfield() {
  stop_.store(true, std::memory_order_relaxed);
  if (recorder_.joinable()) recorder_.join();
}

void GridHeightfield::RecordInBackground(int threads) {
  if (recorder_.joinable() || Recorded()) return;
  recorder_ = std::thread([this, threads] { Record(threads); });
}

bool GridHeightfield::Record(int threads) {
  if (Recorded()) return true;
  if (m_upAxis != 1 || m_heightStickWidth < 2 || m_heightStickLength < 2) return false;
  const int columns = m_heightStickWidth - 1, rows = m_heightStickLength - 1;
  const size_t count = size_t(columns) * size_t(rows) * 2;
  record_.reset(new TriangleGrid::Triangle[count]);  // left unset: every slot is written
  bool laidOut = WalkAll(threads, record_.get(), count) == count;
  const TriangleGrid::Triangle* t = record_.get();
  for (int j = 0; laidOut && j < rows; ++j)
    for (int x = 0; laidOut && x < columns; ++x)
      for (int k = 0; k < 2; ++k, ++t)
        if (t->part != 2 * x + k || t->index != j) {
          laidOut = false;
          break;
        }
  if (!laidOut || stop_.load(std::memory_order_relaxed)) {
    record_.reset();
    return false;
  }
  triangles_.store(record_.get(), std::memory_order_release);
  return true;
}

size_t GridHeightfield::WalkAll(int threads, TriangleGrid::Triangle* out, size_t capacity) const {
  // Each band's walk writes its rows' triangles into its own slice of `out`,
  // where one walk over everything would put them; a band that finds other
  // than its share makes the whole walk fail (0).
  const btVector3 huge(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  struct Keep : btTriangleCallback {
    TriangleGrid::Triangle* out;
    size_t room, used = 0;
    int firstRow, endRow;
    const std::atomic<bool>& stop;
    Keep(TriangleGrid::Triangle* o, size_t r, int j0, int j1, const std::atomic<bool>& s)
        : out(o), room(r), firstRow(j0), endRow(j1), stop(s) {}
    void processTriangle(btVector3* tri, int part, int index) override {
      if (index < firstRow || index >= endRow || stop.load(std::memory_order_relaxed)) return;
      if (used < room) TriangleGrid::Record(tri, part, index, out[used]);
      ++used;
    }
  };
  const int columns = m_heightStickWidth - 1, rows = m_heightStickLength - 1;
  if (columns < 1 || rows < 1 || capacity != size_t(columns) * size_t(rows) * 2) return 0;
  int bands = std::clamp(threads, 1, 8);
  if (m_upAxis != 1 || rows < bands * 16) bands = 1;
  // A band's walk covers its rows and one beyond on each side (the field's own
  // walk widens every box by a quad); only the band's own rows are kept.
  std::vector<char> ok(size_t(bands), 0);
  auto walk = [&](int b) {
    const int j0 = rows * b / bands, j1 = rows * (b + 1) / bands;
    const size_t share = size_t(j1 - j0) * size_t(columns) * 2;
    Keep keep(out + size_t(j0) * size_t(columns) * 2, share, j0, j1, stop_);
    btVector3 lo = -huge, hi = huge;
    if (bands > 1) {
      const btScalar sz = m_localScaling[2], half = btScalar(rows) * btScalar(0.5);
      lo[2] = (btScalar(j0) - half - 1) * sz;
      hi[2] = (btScalar(j1) - half + 1) * sz;
      if (lo[2] > hi[2]) std::swap(lo[2], hi[2]);
    }
    Padded<btHeightfieldTerrainShape>::processAllTriangles(&keep, lo, hi);
    ok[size_t(b)] = keep.used == share;
  };
  std::vector<std::thread> runs;
  for (int b = 1; b < bands; ++b) runs.emplace_back(walk, b);
  walk(0);
  for (auto& r : runs) r.join();
  for (char k : ok)
    if (!k) return 0;
  return capacity;
}

void GridHeightfield::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                          const btVector3& aabbMax) const {
  const TriangleGrid::Triangle* triangles = triangles_.load(std::memory_order_acquire);
  if (!triangles) {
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
    const TriangleGrid::Triangle* row = triangles + size_t(j) * size_t(columns) * 2;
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
