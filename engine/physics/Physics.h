#pragma once
// engine/physics: rigid-body physics for the game, built on Bullet.
// Rigid bodies (forces by mode, kinematic moves, frozen rotation, interpolated
// drawing), colliders (box, sphere, capsule, static triangle mesh with smoothed
// internal edges, height-field terrain with layer weights, triggers), contact
// and trigger steps delivered in a stable order after each world step, and ray,
// sphere and line queries into caller buffers with layer masks and trigger rules.
//
// Depends on engine/core (components, transforms, the World frame) and Bullet
// (kept out of these headers except for forward declarations).
// Does not draw, does not run threads, knows nothing of karts; deterministic for
// the same scene and inputs.
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
