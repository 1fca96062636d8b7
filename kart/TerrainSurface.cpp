/*
 * Keeps a flat copy of the terrain's layer weights and finds in it the strongest layer's preset at
 * a world position, from which friction and speed are read. OnCreate fills the copy; after the
 * weights change, UpdateAlphamaps has to run again, since lookups read only the copy. Position and
 * size are read live.
 */
#include "kart/TerrainSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"

namespace Skidpan {

namespace math = engine::math;

void TerrainSurface::OnCreate() {
  GroundSurface::OnCreate();
  tr = &GetTransform();
  terDat = GetComponent<engine::Terrain>();
  if (terDat) UpdateAlphamaps();
}

void TerrainSurface::UpdateAlphamaps() {
  if (!terDat) return;
  alphaWidth = terDat->AlphamapWidth();
  alphaHeight = terDat->AlphamapHeight();
  alphaLayers = terDat->LayerCount();
  // The layers of one cell lie together: with height 4 and 3 layers, cell (2, 1) layer 2 sits at
  // (2 * 4 + 1) * 3 + 2 = 29.
  terrainAlphamap.assign(size_t(std::max(0, alphaWidth * alphaHeight * alphaLayers)), 0.0f);
  for (int i = 0; i < alphaWidth; ++i)
    for (int j = 0; j < alphaHeight; ++j)
      for (int k = 0; k < alphaLayers; ++k)
        terrainAlphamap[size_t((i * alphaHeight + j) * alphaLayers + k)] = terDat->AlphamapWeight(i, j, k);
}

GroundSurfacePresetRef TerrainSurface::GetDominantGroundSurfaceAtPoint(engine::Vector3 pos) const {
  GroundSurfacePresetRef result = defaultPreset;
  if (!terDat || !tr || alphaWidth <= 0 || alphaHeight <= 0) return result;
  const engine::Vector3 origin = tr->Position();
  const engine::Vector3 size = terDat->size;
  // Both sides guarded: a zero-width terrain would give 0 / 0 and a wild cell index.
  float u = math::Clamp01((pos.x - origin.x) / std::max(size.x, 0.01f));
  float v = math::Clamp01((pos.z - origin.z) / std::max(size.z, 0.01f));
  // Scaling by width - 1 keeps u = 1 on the last cell: width 5 gives index 4.
  int i = int(std::floor(u * float(alphaWidth - 1)));
  int j = int(std::floor(v * float(alphaHeight - 1)));
  float best = 0;
  const int count = int(groundSurfaces.size());
  for (int k = 0; k < alphaLayers; ++k) {
    float w = terrainAlphamap[size_t((i * alphaHeight + j) * alphaLayers + k)];
    // A tie keeps the lower layer, and all-zero weights keep the default. Layers past the end of
    // the preset list share its last entry.
    if (w > best) {
      best = w;
      // A weighted layer with no preset list falls back to the default surface.
      result = count > 0 ? groundSurfaces[size_t(std::min(k, count - 1))] : defaultPreset;
      if (!result) result = defaultPreset;
    }
  }
  return result;
}

float TerrainSurface::GetFriction(const GroundSurfacePresetRef& surfaceProps) const {
  // A null preset takes its friction from defaultPreset, which must then be set.
  return SurfaceFriction(surfaceProps ? *surfaceProps : *defaultPreset, col);
}

float TerrainSurface::GetSpeed(const GroundSurfacePresetRef& surfaceProps) const {
  return surfaceProps ? surfaceProps->speed : 1.0f;
}

float TerrainSurface::GetFriction(engine::Vector3 pos) {
  return GetFriction(GetDominantGroundSurfaceAtPoint(pos));
}
float TerrainSurface::GetSpeed(engine::Vector3 pos) { return GetSpeed(GetDominantGroundSurfaceAtPoint(pos)); }

}  // namespace Skidpan
