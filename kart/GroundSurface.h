#pragma once
// Ground surfaces: the surface record (grip, speed, tyre-mark material, tyre
// sound, always-slide) and the component that marks a collider with one.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
}

namespace Skidpan {

// A shared surface record; components point to it, nobody copies it.
struct GroundSurfacePreset {
  float friction = 1;                // grip factor
  bool useColliderFriction = false;  // take grip from the collider's physics material
  float speed = 1;                   // top-speed factor
  std::string tireMarkMaterial;      // name of the tyre-mark material; empty for none
  bool alwaysSlide = false;          // wheels slide here while moving at least at autoStopSpeed
  std::string tireSnd;               // name of the tyre sound clip; empty for none
};

using GroundSurfacePresetRef = std::shared_ptr<GroundSurfacePreset>;

// Grip factor of a preset on a collider: the preset's friction, or the
// collider material's dynamic friction when the preset asks for it.
float SurfaceFriction(const GroundSurfacePreset& props, const engine::Collider* col);

class GroundSurface : public engine::Component {
 public:
  GroundSurfacePresetRef props;  // the surface; a default one is made on first use when missing

  void OnCreate() override;
  virtual float GetFriction();
  virtual float GetFriction(engine::Vector3 pos);
  virtual float GetSpeed();
  virtual float GetSpeed(engine::Vector3 pos);
  // props, or a default preset (not stored) when missing.
  GroundSurfacePresetRef GetProps() const;

 protected:
  engine::Collider* col = nullptr;
};

}  // namespace Skidpan
