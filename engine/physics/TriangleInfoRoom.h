#pragma once
// Room in an edge-information map for `entries` triangles before it is filled (an empty map):
// Bullet's map otherwise doubles and rehashes itself all the way up, which is a
// good part of merging a large field's or mesh's maps. Only the table sizes
// change; every entry and its place in the entry order are as before.
// Private to engine/physics (includes Bullet).
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <memory>

namespace engine {

namespace detail {
// Reaches the map's own storage (protected in Bullet's hash map) through member pointers.
struct TriangleInfoRoom : btTriangleInfoMap {
  static void Make(btTriangleInfoMap& map, int entries) {
    // Only an empty map (entries already in would need rehashing).
    if (map.size() > 0) return;
    int capacity = 1;
    while (capacity < entries && capacity < (1 << 30)) capacity <<= 1;
    auto& values = map.*(&TriangleInfoRoom::m_valueArray);
    if (values.capacity() >= capacity) return;
    values.reserve(capacity);
    (map.*(&TriangleInfoRoom::m_keyArray)).reserve(capacity);
    // The hash and chain tables as the map sizes them for that room (a power
    // of two: hashes are masked with it), all empty.
    for (auto table : {&TriangleInfoRoom::m_hashTable, &TriangleInfoRoom::m_next}) {
      btAlignedObjectArray<int>& t = map.*table;
      t.resizeNoInitialize(capacity);
      std::fill_n(&t[0], capacity, int(BT_HASH_NULL));
    }
  }
};
}  // namespace detail

inline void MakeRoom(btTriangleInfoMap& map, int entries) { detail::TriangleInfoRoom::Make(map, entries); }

// An empty map for one part of a split edge search: `like`'s thresholds, room for `entries`.
inline std::unique_ptr<btTriangleInfoMap> PartMapLike(const btTriangleInfoMap& like, int entries) {
  auto part = std::make_unique<btTriangleInfoMap>();
  MakeRoom(*part, entries);
  part->m_convexEpsilon = like.m_convexEpsilon;
  part->m_planarEpsilon = like.m_planarEpsilon;
  part->m_equalVertexThreshold = like.m_equalVertexThreshold;
  part->m_edgeDistanceThreshold = like.m_edgeDistanceThreshold;
  part->m_maxEdgeAngleThreshold = like.m_maxEdgeAngleThreshold;
  part->m_zeroAreaThreshold = like.m_zeroAreaThreshold;
  return part;
}

}  // namespace engine
