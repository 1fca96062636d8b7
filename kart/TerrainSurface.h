#pragma once
// The surface of a painted terrain: at a world point, the preset of the layer
// with the largest weight (ties go to the lower layer).
#include <vector>

#include "kart/GroundSurface.h"

namespace engine {
class Terrain;
class Transform;
}  // namespace engine

namespace Skidpan {

class TerrainSurface : public GroundSurface {
 public:
  std::vector<GroundSurfacePresetRef> groundSurfaces;  // one per terrain layer

  void OnCreate() override;
  float GetFriction(engine::Vector3 pos) override;
  float GetSpeed(engine::Vector3 pos) override;
  float GetFriction(const GroundSurfacePresetRef& surfaceProps) const;
  float GetSpeed(const GroundSurfacePresetRef& surfaceProps) const;
  using GroundSurface::GetFriction;
  using GroundSurface::GetSpeed;

  // The preset of the dominant layer at pos; a default preset where no layer has weight.
  GroundSurfacePresetRef GetDominantGroundSurfaceAtPoint(engine::Vector3 pos) const;
  // Re-reads the terrain's layer weights; call after its painting changes.
  void UpdateAlphamaps();

 private:
  engine::Transform* tr = nullptr;
  engine::Terrain* terDat = nullptr;
  // terrainAlphamap[(i * height + j) * layers + k]: first index i (x), second j (z), layer k.
  std::vector<float> terrainAlphamap;
  int alphaWidth = 0, alphaHeight = 0, alphaLayers = 0;
  GroundSurfacePresetRef defaultPreset = std::make_shared<GroundSurfacePreset>();
};

}  // namespace Skidpan
