/*
 * Builds a table of edge neighbours for a terrain grid, then runs Bullet's internal-edge generator
 * against a shape that answers its searches from that table. The generator calls
 * processAllTriangles as an outer walk and again from inside that walk's callback; current_ tells
 * the two apart. GenerateInternalEdges and GenerateOne point members at their own locals and clear
 * them before returning, so later queries get Bullet's ordinary traversal.
 * HeightfieldEdgesOnDemand uses GenerateOne to work out one triangle at a time and moves the
 * result into the shared map.
 */
#include "engine/physics/HeightfieldEdges.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/physics/TriangleInfoRoom.h"

namespace engine {

namespace {

struct Recorder : btTriangleCallback {
  std::vector<EdgeSearchHeightfield::Triangle>& out;
  explicit Recorder(std::vector<EdgeSearchHeightfield::Triangle>& o) : out(o) {}
  void processTriangle(btVector3* t, int part, int index) override { out.push_back({{t[0], t[1], t[2]}, part, index}); }
};

// The grid sample a vertex lies on, or -1 when it lies on none.
int GridId(const btVector3& v, const btVector3& scale, int columns, int rows) {
  // Bullet centres the field on the origin, so half the grid is added back: with 5 columns and a
  // scale of 2, x = -4 gives -2 + 2, column 0.
  const double gx = double(v.x()) / double(scale.x()) + double(columns - 1) * 0.5;
  const double gz = double(v.z()) / double(scale.z()) + double(rows - 1) * 0.5;
  // floor(g + 0.5) is round(g) but at halves, which are off the grid either way.
  const double rx = std::floor(gx + 0.5), rz = std::floor(gz + 0.5);
  if (std::fabs(gx - rx) > 1e-3 || std::fabs(gz - rz) > 1e-3) return -1;
  if (rx < 0 || rz < 0 || rx >= columns || rz >= rows) return -1;
  return int(rz) * columns + int(rx);
}

// Each triangle's three edge neighbours (-1 where the edge is on the border),
// from the grid samples of its corners. False when the triangles are not the
// grid's (the caller then lets Bullet search as usual).
bool FindNeighbours(const std::vector<EdgeSearchHeightfield::Triangle>& tris, const btVector3& scale, int columns,
                    int rows, std::vector<int>& neighbours) {
  // Written as negated comparisons so that a NaN scale is refused too.
  if (!(scale.x() > 1e-3f) || !(scale.z() > 1e-3f) || columns < 2 || rows < 2) return false;
  const size_t samples = size_t(columns) * size_t(rows);
  // Two triangle slots per edge; an edge is its lower sample and one of four directions.
  std::vector<int> edgeTris(samples * 4 * 2, -1);
  std::vector<int> edgeSlot(tris.size() * 3);
  for (size_t t = 0; t < tris.size(); ++t) {
    int id[3];
    for (int k = 0; k < 3; ++k)
      if ((id[k] = GridId(tris[t].v[k], scale, columns, rows)) < 0) return false;
    for (int e = 0; e < 3; ++e) {
      int a = id[e], b = id[(e + 1) % 3];
      // Ordering the ends gives both triangles on an edge the same slot, whichever way they wind.
      // It also means b is never on an earlier row than a. With 5 columns, samples 7 and 11 give
      // dx = -1 and dz = 1, direction 3, slot (7 * 4 + 3) * 2 = 62.
      if (a > b) std::swap(a, b);
      const int dx = b % columns - a % columns, dz = b / columns - a / columns;
      int dir;
      if (dx == 1 && dz == 0) dir = 0;
      else if (dx == 0 && dz == 1) dir = 1;
      else if (dx == 1 && dz == 1) dir = 2;
      else if (dx == -1 && dz == 1) dir = 3;
      else return false;
      const size_t slot = (size_t(a) * 4 + size_t(dir)) * 2;
      if (edgeTris[slot] < 0) edgeTris[slot] = int(t);
      else if (edgeTris[slot + 1] < 0) edgeTris[slot + 1] = int(t);
      else return false;  // three triangles on one edge: not a plain grid
      edgeSlot[t * 3 + size_t(e)] = int(slot);
    }
  }
  // A second pass is needed because an edge's later triangle is unknown while the earlier one is
  // being entered. On a border edge the second slot is still -1, which becomes the answer.
  neighbours.assign(tris.size() * 3, -1);
  for (size_t t = 0; t < tris.size(); ++t)
    for (int e = 0; e < 3; ++e) {
      const size_t slot = size_t(edgeSlot[t * 3 + size_t(e)]);
      neighbours[t * 3 + size_t(e)] = edgeTris[slot] == int(t) ? edgeTris[slot + 1] : edgeTris[slot];
    }
  return true;
}

}  // namespace

void EdgeSearchHeightfield::GenerateInternalEdges(btTriangleInfoMap* map, int columns, int rows, int strips,
                                                  const TwinMaker& twin) {
  std::vector<Triangle> tris;
  // Clamped before the cast, since a negative int would turn into an enormous size_t.
  tris.reserve(size_t(std::max(0, columns - 1)) * size_t(std::max(0, rows - 1)) * 2);
  Recorder recorder(tris);
  const btVector3 huge(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  // The qualified call skips the override below and records straight from Bullet's traversal.
  Padded<btHeightfieldTerrainShape>::processAllTriangles(&recorder, -huge, huge);
  std::vector<int> neighbours;
  // Bullet's generator returns at once if the shape already has an info map, so it is detached
  // first.
  setTriangleInfoMap(nullptr);
  narrowed_ = FindNeighbours(tris, getLocalScaling(), columns, rows, neighbours);
  if (narrowed_) {
    triangles_ = &tris;
    neighbours_ = &neighbours;
  }
  current_ = -1;
  first_ = 0;
  last_ = tris.size();
  strips = std::clamp(strips, 1, 16);
  MakeRoom(*map, int(tris.size()));
  // Small fields stay on one thread: 4 strips need at least 256 triangles.
  if (!narrowed_ || strips == 1 || !twin || tris.size() < size_t(strips) * 64) {
    btGenerateInternalEdgeInfo(this, map);
  } else {
    // Strip s walks triangles [n*s/strips, n*(s+1)/strips) on its own twin and map.
    const size_t n = tris.size();
    std::vector<std::unique_ptr<EdgeSearchHeightfield>> twins;
    std::vector<std::unique_ptr<btTriangleInfoMap>> maps;
    std::vector<EdgeSearchHeightfield*> shapes;
    for (int s = 0; s < strips; ++s) {
      EdgeSearchHeightfield* shape = this;
      if (s > 0) {
        twins.push_back(twin());
        shape = twins.back().get();
        shape->setTriangleInfoMap(nullptr);
        shape->triangles_ = &tris;
        shape->neighbours_ = &neighbours;
        shape->narrowed_ = true;
        shape->current_ = -1;
      }
      // Consecutive strips share a boundary, so none is skipped or done twice: 1000 triangles in 3
      // strips split at 333 and 666.
      shape->first_ = n * size_t(s) / size_t(strips);
      shape->last_ = n * size_t(s + 1) / size_t(strips);
      maps.push_back(PartMapLike(*map, int(shape->last_ - shape->first_)));
      shapes.push_back(shape);
    }
    std::vector<std::thread> runs;
    for (int s = 1; s < strips; ++s)
      runs.emplace_back([&, s] { btGenerateInternalEdgeInfo(shapes[size_t(s)], maps[size_t(s)].get()); });
    btGenerateInternalEdgeInfo(this, maps[0].get());
    // The runs read tris and neighbours and write the part maps, so they must end before the merge
    // and before those locals go.
    for (std::thread& r : runs) r.join();
    for (auto& part : maps)
      for (int i = 0; i < part->size(); ++i) map->insert(part->getKeyAtIndex(i), *part->getAtIndex(i));
    // Strip 0's run left this shape pointing at maps[0], which dies with this block.
    setTriangleInfoMap(map);
  }
  triangles_ = nullptr;
  neighbours_ = nullptr;
  current_ = -1;
}

bool EdgeSearchHeightfield::GenerateOne(btTriangleInfoMap* map, int part, int index) {
  const int x = part / 2, j = index;
  if (m_upAxis != 1 || part < 0 || index < 0 || x >= m_heightStickWidth - 1 || j >= m_heightStickLength - 1)
    return false;
  // The triangle as Bullet offers it: picked from a search around its cell.
  struct Pick : btTriangleCallback {
    int part, index;
    bool found = false;
    Triangle t;
    void processTriangle(btVector3* v, int p, int i) override {
      if (found || p != part || i != index) return;
      found = true;
      t = {{v[0], v[1], v[2]}, p, i};
    }
  } pick;
  pick.part = part;
  pick.index = index;
  const btVector3& s = getLocalScaling();
  // Centre of the cell, with the search box reaching a quarter cell either way. For x = 0, m_width
  // = 4 and scale 2 the centre is -3 and the box spans -3.5 to -2.5, inside the cell's -4 to -2.
  // Neighbouring cells may still be offered, hence Pick's test on part and index.
  const btScalar cx = (btScalar(x) + 0.5f - m_width * 0.5f) * s.x(), cz = (btScalar(j) + 0.5f - m_length * 0.5f) * s.z();
  const btScalar qx = 0.25f * std::fabs(s.x()), qz = 0.25f * std::fabs(s.z());
  Padded<btHeightfieldTerrainShape>::processAllTriangles(&pick, btVector3(cx - qx, -BT_LARGE_FLOAT, cz - qz),
                                                         btVector3(cx + qx, BT_LARGE_FLOAT, cz + qz));
  if (!pick.found) return false;
  setTriangleInfoMap(nullptr);
  one_ = &pick.t;
  current_ = -1;
  btGenerateInternalEdgeInfo(this, map);
  one_ = nullptr;
  current_ = -1;
  // Detached again, or the next call's generator run would return without doing anything.
  setTriangleInfoMap(nullptr);
  return true;
}

void EdgeSearchHeightfield::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                                const btVector3& aabbMax) const {
  if (one_) {
    if (current_ < 0) {
      // The generator's walk: the one triangle; its search below is Bullet's own.
      current_ = 0;
      btVector3 v[3] = {one_->v[0], one_->v[1], one_->v[2]};
      callback->processTriangle(v, one_->part, one_->index);
      current_ = -1;
    } else {
      Padded<btHeightfieldTerrainShape>::processAllTriangles(callback, aabbMin, aabbMax);
    }
    return;
  }
  if (!triangles_) {
    Padded<btHeightfieldTerrainShape>::processAllTriangles(callback, aabbMin, aabbMax);
    return;
  }
  auto offer = [callback](const Triangle& t) {
    // The callback takes a non-const pointer, so it gets a copy and the shared list stays
    // unchanged.
    btVector3 v[3] = {t.v[0], t.v[1], t.v[2]};
    callback->processTriangle(v, t.part, t.index);
  };
  if (current_ < 0) {
    // The generator's walk over every triangle, in the order Bullet walks them.
    for (size_t i = first_; i < last_ && i < triangles_->size(); ++i) {
      // Set before the offer, because the search made inside the callback looks up this triangle's
      // neighbours. This write in a const method is why concurrent strips need a shape each.
      current_ = int(i);
      offer((*triangles_)[i]);
    }
    current_ = -1;
    return;
  }
  // The generator's search around the current triangle: its edge neighbours only.
  for (int e = 0; e < 3; ++e) {
    const int n = (*neighbours_)[size_t(current_) * 3 + size_t(e)];
    if (n >= 0) offer((*triangles_)[size_t(n)]);
  }
}

HeightfieldEdgesOnDemand::HeightfieldEdgesOnDemand(std::unique_ptr<EdgeSearchHeightfield> twin, btTriangleInfoMap* map,
                                                   int columns, int rows)
    : twin_(std::move(twin)), map_(map), columns_(std::max(columns, 1)), rows_(std::max(rows, 1)) {
  // A field with a single column or row gives 0 triangles, and Fill's range check then turns
  // everything away.
  const size_t triangles = size_t(columns_ - 1) * size_t(rows_ - 1) * 2;
  done_.assign(triangles, 0);
  MakeRoom(*map_, int(std::min(triangles, kOnDemandRoom)));
  scratch_ = PartMapLike(*map_, 4);
}

HeightfieldEdgesOnDemand::~HeightfieldEdgesOnDemand() = default;

void HeightfieldEdgesOnDemand::Fill(int part, int index) {
  if (part < 0 || index < 0 || part >= 2 * (columns_ - 1) || index >= rows_ - 1) return;
  // Rows of 2 * (columns_ - 1) flags: with 5 columns, part 3 at index 2 is flag 2 * 8 + 3 = 19.
  uint8_t& done = done_[size_t(index) * size_t(2 * (columns_ - 1)) + size_t(part)];
  if (done) return;
  // Marked before the work, so a triangle that yields no entry is not tried again at later
  // contacts.
  done = 1;
  if (!twin_->GenerateOne(scratch_.get(), part, index) || scratch_->size() == 0) return;
  const btHashInt key = scratch_->getKeyAtIndex(0);
  map_->insert(key, *scratch_->getAtIndex(0));
  // Emptying scratch_ keeps index 0 as the next triangle's entry; the key was copied out because
  // removal drops the stored one.
  scratch_->remove(key);
}

}  // namespace engine
