#pragma once
// The kart lab's grounds: small scenes to test and tune a kart on.
//   flat      a large plane of triangle mesh
//   slope     a 30 degree slope rising ahead of a flat run-up
//   ramp      a raised deck with a kicker that jumps onto a lower plane
//   platform  a platform body moving at 3 m/s with the kart on it
//   terrain   a terrain painted with two layers of different grip and speed
//   walls     a corridor between two walls
//   pads      a one-shot boost pad, a continuous pad and a hazard in a row
//   arena     a walled 200 x 400 m floor with four standing target karts, for
//             items: the kart starts at (0, 0, -150) facing +z; target 1 stands
//             20 m straight ahead, 2 ahead and to the right (10, 0, -105), 3 30 m
//             to the left (-30, 0, -150), 4 30 m straight behind (0, 0, -180);
//             walls along x = +-100 and z = +-200, and a 30 m wall across
//             x = 30..60 at z = -120 facing the start
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace content {

struct LabGround {
  engine::Vector3 start;  // where the kart starts
  engine::Quaternion startRotation;
  std::vector<engine::Vector3> targets;  // standing karts to aim items at (arena)
};

const std::vector<std::string>& LabGroundNames();
// Builds the named ground into scene; false with error set for an unknown name.
bool BuildLabGround(std::string_view name, engine::Scene& scene, LabGround& out, std::string& error);

// Surface records of the terrain ground's two layers.
struct LabTerrainLayers {
  static constexpr float kAsphaltFriction = 1.0f, kAsphaltSpeed = 1.0f;
  static constexpr float kGrassFriction = 0.5f, kGrassSpeed = 0.5f;
  static constexpr float kGrassStartZ = -100.0f;  // layer 1 from here on
};

// A plane of size x size metres at height y, cut into cells x cells squares.
void AddMeshPlane(engine::Scene& scene, const char* name, engine::Vector3 centre, float sizeX, float sizeZ,
                  int cells, float pitchDegrees = 0);

}  // namespace content
