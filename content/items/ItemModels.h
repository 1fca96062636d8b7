#pragma once
// Low-poly models of the projectiles, with their middle at the origin. Built
// once per process.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace content::items {

struct ProjectileMesh {
  engine::MeshRef mesh;
  engine::Quaternion pose;  // turns the mesh to point along +z
};

// "rocket", "bomb" or "bounce"; the rocket for any other name.
ProjectileMesh ProjectileModel(std::string_view model);

// An item box: a bright cube with a question mark on each side, 1.6 m across.
engine::MeshRef ItemBoxModel();

}  // namespace content::items
