#pragma once
// The component that draws a mesh at its object's transform with a material.
// Renderers with the same mesh and material are drawn together in one
// instanced call, so hundreds of identical props cost a few draw calls.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class ShadowCasting : uint8_t { Off, On };

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshRef m, MaterialRef mat) : mesh(std::move(m)), material(std::move(mat)) {}

  MeshRef mesh;
  MaterialRef material;         // none: plain white, lit
  Color tint = Color::White();  // per renderer, multiplies the material colour
  ShadowCasting castShadows = ShadowCasting::On;
  bool receiveShadows = true;
  bool visible = true;
  // A coarser mesh drawn instead where the camera is more than farDistance
  // metres from this renderer's box (none, or 0: always `mesh`).
  MeshRef farMesh;
  float farDistance = 0;

  // World-space box around the mesh at the object's current pose.
  Bounds WorldBounds() const;
};

}  // namespace engine
