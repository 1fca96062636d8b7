/*
 * Stores a terrain's height and layer grids, answers point queries on them, and builds the Bullet
 * height field that bodies collide with. Heights are kept as fractions of size.y and turned into
 * metres on a query or when the collider makes its shape. The collider copies them at that moment,
 * so heights must be set before it enters the world, and later changes reach collisions only after
 * a refresh. Queries and collider share the cell diagonal and the lower limits on width and
 * length, which keeps the sampled surface in line with the collision surface.
 */
#include "engine/physics/Terrain.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/GridHeightfield.h"
#include "engine/physics/HeightfieldEdges.h"

namespace engine {


// ---------------------------------------------------------------- Terrain

bool Terrain::SetHeights(int resolution, std::vector<float> heights01) {
  // The product is formed in size_t, so a large resolution can't overflow int and match a wrong
  // count.
  if (resolution < 2 || heights01.size() != size_t(resolution) * size_t(resolution)) {
    LogError("physics", "Terrain on '" + Object().name + "': heights need resolution >= 2 and resolution^2 values (got " +
                            std::to_string(resolution) + " and " + std::to_string(heights01.size()) +
                            "); heights unchanged");
    return false;
  }
  for (float& h : heights01) h = std::isfinite(h) ? math::Clamp01(h) : 0.0f;
  heights_ = std::move(heights01);
  heightRes_ = resolution;
  // Counts accepted changes only; a refused call leaves both the heights and the version as they
  // were.
  ++dataVersion_;
  return true;
}

float Terrain::GetHeight(int x, int z) const {
  if (heightRes_ < 2) return 0.0f;
  x = std::clamp(x, 0, heightRes_ - 1);
  z = std::clamp(z, 0, heightRes_ - 1);
  return heights_[size_t(z) * heightRes_ + x];
}

float Terrain::SampleHeight(Vector3 worldPos) const {
  Vector3 origin = Object().GetTransform().Position();
  if (heightRes_ < 2) return origin.y;
  // Points off the terrain are clamped to its border, and the 0.01 floor keeps a zero width from
  // dividing by zero.
  float u = math::Clamp01((worldPos.x - origin.x) / std::max(size.x, 0.01f)) * float(heightRes_ - 1);
  float v = math::Clamp01((worldPos.z - origin.z) / std::max(size.z, 0.01f)) * float(heightRes_ - 1);
  // The last sample has no neighbour beyond it, so the far edge belongs to the last cell: with 5
  // samples u = 4 gives cell 3 and fx = 1.
  int x0 = std::min(int(u), heightRes_ - 2);
  int z0 = std::min(int(v), heightRes_ - 2);
  float fx = u - float(x0), fz = v - float(z0);
  float h00 = GetHeight(x0, z0), h10 = GetHeight(x0 + 1, z0);
  float h01 = GetHeight(x0, z0 + 1), h11 = GetHeight(x0 + 1, z0 + 1);
  // The collision surface splits each cell along the same diagonal (x0,z0)-(x0+1,z0+1).
  float h = fx >= fz ? h00 + (h10 - h00) * fx + (h11 - h10) * fz : h00 + (h01 - h00) * fz + (h11 - h01) * fx;
  return origin.y + h * size.y;
}

bool Terrain::SetAlphamaps(int resolution, int layers, std::vector<float> weights) {
  if (resolution < 1 || layers < 1 || weights.size() != size_t(resolution) * size_t(resolution) * size_t(layers)) {
    LogError("physics", "Terrain on '" + Object().name + "': alphamaps need resolution >= 1, layers >= 1 and resolution^2 * layers weights (got " +
                            std::to_string(resolution) + ", " + std::to_string(layers) + " and " +
                            std::to_string(weights.size()) + "); alphamaps unchanged");
    return false;
  }
  // Weights are neither clamped nor normalised; only non-finite values are replaced.
  for (float& w : weights) w = std::isfinite(w) ? w : 0.0f;
  alpha_ = std::move(weights);
  alphaRes_ = resolution;
  layers_ = layers;
  return true;
}

float Terrain::AlphamapWeight(int x, int z, int layer) const {
  if (x < 0 || z < 0 || x >= alphaRes_ || z >= alphaRes_ || layer < 0 || layer >= layers_) return 0.0f;
  // Layers of one cell lie side by side: with resolution 4 and 3 layers, cell (1, 2) layer 1 is at
  // (2 * 4 + 1) * 3 + 1 = 28.
  return alpha_[(size_t(z) * alphaRes_ + x) * layers_ + layer];
}

void Terrain::GetLayerWeights(Vector3 worldPos, float* out, int count) const {
  if (!out || count <= 0) return;
  for (int k = 0; k < count; ++k) out[k] = 0.0f;
  if (alphaRes_ < 1) return;
  Vector3 origin = Object().GetTransform().Position();
  float u = math::Clamp01((worldPos.x - origin.x) / std::max(size.x, 0.01f));
  float v = math::Clamp01((worldPos.z - origin.z) / std::max(size.z, 0.01f));
  // The cell is picked without blending: at resolution 5, u = 0.6 gives 2.4 and so cell 2, and the
  // last cell is reached only at u = 1.
  int i = int(std::floor(u * float(alphaRes_ - 1)));
  int j = int(std::floor(v * float(alphaRes_ - 1)));
  int n = std::min(count, layers_);
  for (int k = 0; k < n; ++k) out[k] = AlphamapWeight(i, j, k);
}

// ---------------------------------------------------------------- TerrainCollider

TerrainCollider::TerrainCollider() = default;

TerrainCollider::~TerrainCollider() {
  // Done here while this class's members and overrides still exist; virtual calls from the base
  // destructor would no longer reach them.
  if (InWorld()) OnDeactivate();
  FreeData();
}

void TerrainCollider::FreeData() {
  // The on-demand filler was given edgeInfo_, so it goes before the map it points to.
  edgesOnDemand_.reset();
  delete edgeInfo_;
  edgeInfo_ = nullptr;
}

btCollisionShape* TerrainCollider::CreateShape(Vector3 /*scale*/) {
  FreeData();
  const Terrain* terrain = Object().GetComponent<Terrain>();
  if (!terrain || terrain->HeightmapResolution() < 2) {
    LogError("physics", "TerrainCollider on '" + Object().name +
                            "' needs a Terrain with heights on the same object; add one and call Refresh()");
    return nullptr;
  }
  int res = terrain->HeightmapResolution();
  // The floors keep a flat or zero-sized terrain from giving an empty height range or zero
  // spacing.
  float height = std::max(terrain->size.y, 0.001f);
  float width = std::max(terrain->size.x, 0.01f);
  float length = std::max(terrain->size.z, 0.01f);
  // Shape and twin are handed a pointer into this vector, so it must not be resized or freed while
  // either is in use.
  worldHeights_.resize(size_t(res) * res);
  for (int z = 0; z < res; ++z)
    for (int x = 0; x < res; ++x) worldHeights_[size_t(z) * res + x] = terrain->GetHeight(x, z) * height;
  // Flipped edges split each cell along (x, z)-(x+1, z+1), as Terrain::SampleHeight does.
  const btVector3 scaling(width / float(res - 1), 1.0f, length / float(res - 1));
  // Heights are already in metres, so y scale stays 1 and only the spacing is scaled: width 100
  // with 101 samples gives 1 metre. The fixed range 0 to height puts the bounds' centre at half
  // the height, whatever the samples hold.
  auto* shape = new GridHeightfield(res, res, worldHeights_.data(), 0.0f, height, 1, true);
  shape->setLocalScaling(scaling);
  // Bullet centres the field on its bounds; the terrain's position is its corner.
  center_ = {width * 0.5f, height * 0.5f, length * 0.5f};
  // The edge information is worked out triangle by triangle as contacts first
  // touch them (a race touches a few thousand of the field's triangles), on a
  // twin of the shape over the same heights.
  auto twin = std::make_unique<EdgeSearchHeightfield>(res, res, worldHeights_.data(), 0.0f, height, 1, true);
  // The twin needs the same scaling, or its edges would be worked out for triangles of another
  // size.
  twin->setLocalScaling(scaling);
  edgeInfo_ = new btTriangleInfoMap();
  shape->setTriangleInfoMap(edgeInfo_);
  edgesOnDemand_ = std::make_unique<HeightfieldEdgesOnDemand>(std::move(twin), edgeInfo_, res, res);
  edgesOnDemand_->AttachTo(*shape);
  return shape;
}

}  // namespace engine
