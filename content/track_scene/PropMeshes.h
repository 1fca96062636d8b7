#pragma once
// Low-poly meshes for the things placed along a track: trees, rocks, tyre
// stacks, barrels, cones, grandstands, flags, the start arch, item boxes, boost
// pads and oil slicks. One mesh per kind is shared by every copy, so copies draw
// together. Sizes are for scale 1; objects scale them.
#include <map>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace content::track {

class PropMeshes {
 public:
  // The mesh of a prop kind (see PropKinds()); a plain box for anything else.
  engine::MeshRef Prop(const std::string& kind);
  engine::MeshRef ItemBox();
  engine::MeshRef Oil(float radius);
  // Pads and arches depend on their size, so they are built per size.
  engine::MeshRef BoostPad(float width, float length);
  engine::MeshRef StartArch(float span);

 private:
  std::map<std::string, engine::MeshRef> cache_;
};

// Collider shape of a prop kind at scale 1: a box centred at `center`, or a
// capsule when `capsule` is set (trunks, poles).
struct PropShape {
  engine::Vector3 center{0, 0.5f, 0};
  engine::Vector3 size{1, 1, 1};
  bool capsule = false;
  float radius = 0.3f, height = 2;
  bool solid = true;  // false: no collider (bushes)
};
PropShape PropShapeOf(const std::string& kind);

}  // namespace content::track
