/*
 * Gives a renderer's world box, shrunk to a point when mesh is null.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

Bounds MeshRenderer::WorldBounds() const {
  if (!mesh) return {GetTransform().Position(), {}};
  return mesh->GetBounds().Transformed(GetTransform().LocalToWorld());
}

}  // namespace engine
