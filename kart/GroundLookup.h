// What a wheel ray hit, by type: wall or not, its ground surface, and whether that
// surface is a terrain. Ground rays hit the same few colliders step after step,
// so the kart keeps the last few answers instead of searching each collider's
// components by type several times a step.
#pragma once

#include <array>
#include <cstdint>

namespace engine {
class Collider;
}

namespace Skidpan {

class GroundSurface;
class TerrainSurface;
class Wall;

struct GroundKinds {
  Wall* wall = nullptr;
  GroundSurface* surface = nullptr;
  TerrainSurface* terrain = nullptr;  // the same object as surface when it is a terrain
};

class GroundLookup {
 public:
  // The kinds of a collider that is in a scene now (a ray just hit it). An answer
  // holds while its scene's components stay as they are: any component made or
  // swept moves the scene's version and the collider is looked at again, and so
  // is one whose remembered wall or surface has been destroyed since.
  const GroundKinds& Of(const engine::Collider& c);

 private:
  struct Entry {
    const engine::Collider* collider = nullptr;
    uint64_t version = 0;
    GroundKinds kinds;
  };
  std::array<Entry, 8> entries_{};
  int next_ = 0;
  int last_ = 0;  // the entry the last look-up found or made
};

}  // namespace Skidpan
