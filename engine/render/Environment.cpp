/*
 * Supplies the ready-made looks and converts between a look and its text name. Look starts from
 * the struct's default values and overwrites them for every look but noon, so editing those
 * defaults changes noon directly. Parsing compares against the names EnvironmentLookName returns,
 * which keeps the two directions in step.
 */
#include "engine/render/Environment.h"

#include <string>

namespace engine {

Environment Environment::Look(EnvironmentLook look) {
  Environment e;  // the defaults are the clear noon look
  // The other three looks set every field except shadowDistance, which keeps its default; a field
  // added to the struct does likewise until it is set here.
  switch (look) {
    case EnvironmentLook::Noon:
      break;
    case EnvironmentLook::Sunset:
      // A low sun: the light drops 0.32 over about 0.93 sideways, roughly 19 degrees above the
      // horizon.
      e.sunDirection = {0.75f, -0.32f, 0.55f};
      e.sunColor = Color::Hex(0xffb070);
      e.sunIntensity = 1.05f;
      e.ambientSky = Color::Hex(0x9a88c0);
      e.ambientGround = Color::Hex(0x6a4a3a);
      e.ambientIntensity = 0.55f;
      e.shadowStrength = 0.6f;
      e.skyTop = Color::Hex(0x3b4a8f);
      e.skyHorizon = Color::Hex(0xf6a25e);
      e.skyGround = Color::Hex(0x7a5a5a);
      e.sunDiscSize = 0.045f;
      e.fogColor = Color::Hex(0xe8a070);
      e.fogStart = 50;
      e.fogEnd = 280;
      break;
    case EnvironmentLook::Night:
      e.sunDirection = {-0.3f, -0.75f, -0.5f};  // the moon
      e.sunColor = Color::Hex(0xa8c0ff);
      e.sunIntensity = 0.55f;
      e.ambientSky = Color::Hex(0x3a4a80);
      e.ambientGround = Color::Hex(0x1e2030);
      e.ambientIntensity = 0.7f;
      e.shadowStrength = 0.55f;
      e.skyTop = Color::Hex(0x060a1e);
      e.skyHorizon = Color::Hex(0x243460);
      e.skyGround = Color::Hex(0x141a2c);
      e.sunDiscSize = 0.02f;
      e.fogColor = Color::Hex(0x1c2848);
      e.fogStart = 40;
      e.fogEnd = 220;
      break;
    case EnvironmentLook::Mist:
      e.sunDirection = {-0.2f, -0.9f, 0.3f};
      e.sunColor = Color::Hex(0xf0f0f0);
      e.sunIntensity = 0.45f;
      e.ambientSky = Color::Hex(0xc8d0d8);
      e.ambientGround = Color::Hex(0x8a9088);
      e.ambientIntensity = 0.62f;
      e.shadowStrength = 0.4f;
      e.skyTop = Color::Hex(0x9aa8b4);
      e.skyHorizon = Color::Hex(0xd4dade);
      e.skyGround = Color::Hex(0xb8c0c4);
      e.sunDiscSize = 0.0f;
      e.fogColor = Color::Hex(0xd0d6da);
      e.fogStart = 12;
      e.fogEnd = 130;
      break;
  }
  return e;
}

const char* EnvironmentLookName(EnvironmentLook look) {
  switch (look) {
    case EnvironmentLook::Noon:
      return "noon";
    case EnvironmentLook::Sunset:
      return "sunset";
    case EnvironmentLook::Night:
      return "night";
    case EnvironmentLook::Mist:
      return "mist";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "noon";
}

bool ParseEnvironmentLook(std::string_view text, EnvironmentLook& out) {
  // The cast relies on the enumerators running from 0 without gaps and on the count matching them;
  // a look beyond the count could not be parsed.
  for (int i = 0; i < kEnvironmentLookCount; ++i) {
    auto look = EnvironmentLook(i);
    // The match is exact and case-sensitive: "2" and "night" both give Night, while "Night" and
    // "02" fail and leave out unchanged.
    if (text == EnvironmentLookName(look) || text == std::to_string(i)) {
      out = look;
      return true;
    }
  }
  return false;
}

}  // namespace engine
