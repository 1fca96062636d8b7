#include "kart/GroundSurface.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"

namespace Skidpan {

float SurfaceFriction(const GroundSurfacePreset& props, const engine::Collider* col) {
  if (!props.useColliderFriction || !col) return props.friction;
  // TODO(physics): a collider without its own physics material should give 1;
  // the collider's material is always present in the physics API.
  return col->material.dynamicFriction;
}

void GroundSurface::OnCreate() { col = GetComponent<engine::Collider>(); }

float GroundSurface::GetFriction() {
  if (!props) props = std::make_shared<GroundSurfacePreset>();
  return SurfaceFriction(*props, col);
}

float GroundSurface::GetFriction(engine::Vector3) { return GetFriction(); }

float GroundSurface::GetSpeed() {
  if (!props) props = std::make_shared<GroundSurfacePreset>();
  return props->speed;
}

float GroundSurface::GetSpeed(engine::Vector3) { return GetSpeed(); }

GroundSurfacePresetRef GroundSurface::GetProps() const {
  return props ? props : std::make_shared<GroundSurfacePreset>();
}

}  // namespace Skidpan
