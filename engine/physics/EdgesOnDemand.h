#pragma once
// Internal-edge information of a large static shape (the terrain's height
// field, the road's mesh), worked out for a triangle the first time a contact
// touches it instead of for every triangle while the level loads. Bullet reads
// a triangle's entry only when a contact on that triangle is smoothed, and an
// entry depends on the triangle and its neighbours alone, so an entry made on
// demand is the one the whole-shape pass makes and every contact comes out the
// same. A race touches a few thousand of a level's ~140,000 triangles.
// Private to engine/physics (includes Bullet).
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <cstddef>

namespace engine {

// Room made in a map filled on demand: far more entries than a race fills (a
// few hundred), so a step does not grow it, without paging in a table for
// every triangle of a large field at load.
inline constexpr std::size_t kOnDemandRoom = 4096;

class EdgesOnDemand {
 public:
  virtual ~EdgesOnDemand() = default;
  // Makes sure the map handed to the shape holds the entry of the triangle
  // (part, index), as the contact callback names it, if Bullet would make one.
  virtual void Fill(int part, int index) = 0;

  // The shape's filler is kept in its user pointer (nothing else uses a shape's).
  void AttachTo(btCollisionShape& shape) { shape.setUserPointer(this); }
  static EdgesOnDemand* Of(const btCollisionShape* shape) {
    return shape ? static_cast<EdgesOnDemand*>(shape->getUserPointer()) : nullptr;
  }
};

}  // namespace engine
