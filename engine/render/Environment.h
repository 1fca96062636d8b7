#pragma once
// The light and air of a scene: one sun, ambient light from sky and ground,
// a sky gradient and fog. A scene switches look by giving the renderer another
// record; four ready-made looks cover a race's variants.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

enum class EnvironmentLook { Noon, Sunset, Night, Mist };
constexpr int kEnvironmentLookCount = 4;

struct Environment {
  Vector3 sunDirection{-0.6f, -0.65f,
                       0.3f};  // the way the light travels (towards the ground); normalised when used
  Color sunColor = Color::Hex(0xfff4e0);
  float sunIntensity = 0.85f;                  // multiplies sunColor
  Color ambientSky = Color::Hex(0x9fc4e8);     // ambient from above
  Color ambientGround = Color::Hex(0x6b6350);  // ambient from below
  float ambientIntensity = 0.5f;
  float shadowStrength = 0.7f;   // 0: no darkening in shadow, 1: sunlight fully blocked
  float shadowDistance = 60.0f;  // m from the camera that shadows cover

  Color skyTop = Color::Hex(0x3f86d8);
  Color skyHorizon = Color::Hex(0xbfe0f7);
  Color skyGround = Color::Hex(0x8aa4b8);  // below the horizon
  float sunDiscSize = 0.03f;               // 0: no disc

  Color fogColor = Color::Hex(0xbfe0f7);
  float fogStart = 45.0f;  // m: fog begins
  float fogEnd = 190.0f;   // m: fog is full

  static Environment Look(EnvironmentLook look);
};

const char* EnvironmentLookName(EnvironmentLook look);
// "noon", "sunset", "night" or "mist" (also 0..3); false when unknown.
bool ParseEnvironmentLook(std::string_view text, EnvironmentLook& out);

}  // namespace engine
