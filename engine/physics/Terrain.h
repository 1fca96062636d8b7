#pragma once
// Height-field terrain: heights on a square grid and painted layer weights
// (the alphamap), with a collider that uses it.
// The terrain spans from its object's world position (the corner at minimum x
// and z) over size.x by size.z metres; heights go from that position's y up to
// y + size.y. Rotation and scale of the object are not applied.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

struct btTriangleInfoMap;

namespace engine {

class EdgesOnDemand;

class Terrain : public Component {
 public:
  Vector3 size{100, 10, 100};  // metres: width (x), height range (y), length (z)

  // resolution x resolution samples, heights[z * resolution + x], each 0..1 of size.y
  // (values outside are clamped). A resolution below 2 or a wrong count is refused with an error.
  bool SetHeights(int resolution, std::vector<float> heights01);
  int HeightmapResolution() const { return heightRes_; }
  float GetHeight(int x, int z) const;         // 0..1 at a sample, clamped to the grid
  float SampleHeight(Vector3 worldPos) const;  // world y of the surface under the point (bilinear)

  // resolution x resolution cells of `layers` weights each,
  // weights[(z * resolution + x) * layers + layer]. Wrong counts are refused with an error.
  bool SetAlphamaps(int resolution, int layers, std::vector<float> weights);
  int AlphamapResolution() const { return alphaRes_; }
  int AlphamapWidth() const { return alphaRes_; }
  int AlphamapHeight() const { return alphaRes_; }
  int LayerCount() const { return layers_; }
  float AlphamapWeight(int x, int z, int layer) const;  // 0 outside the grid or layer range
  // Weights of the cell under a world point: u = clamp01((x - origin.x) / size.x),
  // cell i = floor(u * (resolution - 1)), same along z. Writes min(count, LayerCount())
  // values; the rest of `out` up to `count` is set to 0.
  void GetLayerWeights(Vector3 worldPos, float* out, int count) const;

  uint32_t DataVersion() const { return dataVersion_; }  // grows with every change of the heights

 private:
  std::vector<float> heights_;
  int heightRes_ = 0;
  std::vector<float> alpha_;
  int alphaRes_ = 0;
  int layers_ = 0;
  uint32_t dataVersion_ = 0;
};

// Uses the Terrain on the same object (it must be there when the collider enters the
// world; call Refresh() after changing the heights). Keep terrain objects unrotated.
class TerrainCollider : public Collider {
 public:
  TerrainCollider();
  ~TerrainCollider() override;

 protected:
  btCollisionShape* CreateShape(Vector3 scale) override;
  bool CanBeDynamic() const override { return false; }
  Vector3 ScaledCenter(Vector3) const override { return center_; }
  void ReleaseShapeData() override { FreeData(); }

 private:
  void FreeData();
  std::vector<float> worldHeights_;  // metres, as Bullet reads them
  btTriangleInfoMap* edgeInfo_ = nullptr;
  std::unique_ptr<EdgesOnDemand> edgesOnDemand_;  // fills edgeInfo_ as contacts need it
  Vector3 center_;
};

}  // namespace engine
