/*
 * Keeps a fixed list of four hand-tuned variants, built once, and hands them out by index. A level
 * number is first mapped to an index, and the variant found there is then used in two separate
 * steps. Its colours, prop swaps and extra scatter are written into a parsed track file, and its
 * light, sky and fog go to the renderer. The component at the end repeats only the second step, so
 * switching it on never recolours a track that is already generated.
 */
#include "content/environment/Environment.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace content::environment {

namespace {

using engine::Color;

// Track colours have their own type, so the engine's hex reader does the conversion and the three
// channels are copied across. The fourth value is fixed at 1.
track::Color C(uint32_t rgb) {
  Color c = Color::Hex(rgb);
  return {c.r, c.g, c.b, 1};
}

track::ScatterDef Scatter(const char* kind, int count, float minOffset, float maxOffset, float minSize, float maxSize) {
  track::ScatterDef s;
  s.kind = kind;
  s.count = count;
  s.minOffset = minOffset;
  s.maxOffset = maxOffset;
  s.minSize = minSize;
  s.maxSize = maxSize;
  return s;
}

// Green hills under a high sun: the first level's friendly look.
EnvironmentVariant Meadow() {
  EnvironmentVariant v;
  v.name = "Meadow Valley";
  // The preset has to come first: it assigns the whole look, so a field set above it would be
  // lost. Fields not set below keep the preset's values.
  v.look = engine::Environment::Look(engine::EnvironmentLook::Noon);
  v.look.fogStart = 70;
  v.look.fogEnd = 320;
  v.grass = C(0x5f9f45);
  v.dirt = C(0x8a6a45);
  v.sand = C(0xd8c58a);
  v.verge = C(0x6f9a48);
  v.kerb = C(0xd9302b);
  v.kerbAlt = C(0xf2f2f2);
  v.wall = C(0x2f6fd6);
  v.wallAlt = C(0xf2f2f2);
  v.minimapGround = Color::Hex(0x5a9e4b);
  v.extraScatter = {Scatter("bush", 40, 13, 50, 0.7f, 1.3f)};
  return v;
}

// Warm evening light over dry grass, sand and palms.
EnvironmentVariant Coast() {
  EnvironmentVariant v;
  v.name = "Sunset Coast";
  v.look = engine::Environment::Look(engine::EnvironmentLook::Sunset);
  v.look.sunIntensity = 1.1f;
  v.look.ambientIntensity = 0.6f;
  v.look.fogStart = 60;
  v.look.fogEnd = 300;
  v.grass = C(0xa3a04a);
  v.dirt = C(0x9a6a40);
  v.sand = C(0xeed29a);
  v.verge = C(0xb8a45a);
  v.kerb = C(0xff7a1a);
  v.kerbAlt = C(0xfff1d6);
  v.wall = C(0xe85d3a);
  v.wallAlt = C(0xfff1d6);
  v.minimapGround = Color::Hex(0xb7a45a);
  // Both kinds end up as palms, so a track with trees and pines shows one kind where it had two.
  // The scatter below comes on top of these.
  v.propSwaps = {{"tree", "palm"}, {"pine", "palm"}};
  v.extraScatter = {Scatter("palm", 30, 14, 45, 0.9f, 1.4f), Scatter("rock", 20, 16, 60, 0.5f, 1.1f)};
  return v;
}

// Snow, pines and a cold clear sky.
EnvironmentVariant Frost() {
  EnvironmentVariant v;
  v.name = "Frost Peaks";
  v.look = engine::Environment::Look(engine::EnvironmentLook::Noon);
  v.look.sunDirection = {-0.5f, -0.45f, -0.6f};
  v.look.sunColor = Color::Hex(0xf4f8ff);
  v.look.sunIntensity = 0.8f;
  v.look.ambientSky = Color::Hex(0xb8cff0);
  v.look.ambientGround = Color::Hex(0x9aa6b8);
  v.look.ambientIntensity = 0.6f;
  v.look.skyTop = Color::Hex(0x2c5fa8);
  v.look.skyHorizon = Color::Hex(0xdbe8f5);
  v.look.skyGround = Color::Hex(0xc4d0dc);
  v.look.fogColor = Color::Hex(0xdce6f0);
  v.look.fogStart = 40;
  v.look.fogEnd = 240;
  v.grass = C(0xe6edf4);
  v.dirt = C(0x8d8a8a);
  v.sand = C(0xbcd6ea);
  v.verge = C(0xcfd9e3);
  v.kerb = C(0x2f6fd6);
  v.kerbAlt = C(0xf7f7f7);
  v.wall = C(0x6b7b91);
  v.wallAlt = C(0xe8eef5);
  v.minimapGround = Color::Hex(0xdfe7ef);
  v.propSwaps = {{"tree", "pine"}, {"bush", "rock"}, {"palm", "pine"}, {"cactus", "pine"}};
  v.extraScatter = {Scatter("pine", 50, 15, 60, 1.0f, 1.8f)};
  return v;
}

// Red rock and dust under a hazy orange sky.
EnvironmentVariant Canyon() {
  EnvironmentVariant v;
  v.name = "Red Canyon";
  v.look = engine::Environment::Look(engine::EnvironmentLook::Noon);
  v.look.sunDirection = {0.55f, -0.6f, -0.4f};
  v.look.sunColor = Color::Hex(0xffe2b8);
  v.look.sunIntensity = 0.95f;
  v.look.ambientSky = Color::Hex(0xd8b088);
  v.look.ambientGround = Color::Hex(0x7a4a30);
  v.look.ambientIntensity = 0.52f;
  v.look.skyTop = Color::Hex(0x5d8fc8);
  v.look.skyHorizon = Color::Hex(0xf0c89a);
  v.look.skyGround = Color::Hex(0xb07850);
  v.look.fogColor = Color::Hex(0xe8c49a);
  v.look.fogStart = 50;
  v.look.fogEnd = 260;
  v.grass = C(0xc0703f);
  v.dirt = C(0x8f4a2c);
  v.sand = C(0xe2a464);
  v.verge = C(0xb06a40);
  v.kerb = C(0xffd23f);
  v.kerbAlt = C(0x2b2d33);
  v.wall = C(0x9a4a2a);
  v.wallAlt = C(0xe8c49a);
  v.minimapGround = Color::Hex(0xc0703f);
  v.propSwaps = {{"tree", "cactus"}, {"pine", "cactus"}, {"palm", "cactus"}, {"bush", "rock"}};
  v.extraScatter = {Scatter("rock", 45, 14, 70, 0.8f, 2.2f), Scatter("cactus", 25, 14, 50, 0.8f, 1.3f)};
  return v;
}

// Built on the first call and kept until the program ends, so references into the list stay valid.
// The order is the index that EnvironmentOfLevel returns; moving an entry changes the look of the
// levels mapped to it.
const std::vector<EnvironmentVariant>& Variants() {
  static const std::vector<EnvironmentVariant> variants = {Meadow(), Coast(), Frost(), Canyon()};
  return variants;
}

}  // namespace

int EnvironmentCount() { return static_cast<int>(Variants().size()); }

// The results are positions in Variants(). The default also catches negative numbers and levels
// added later, which get Canyon.
int EnvironmentOfLevel(int levelIndex) {
  switch (levelIndex) {
    case 0:
      return 0;
    case 1:
    case 11:
      return 1;
    case 2:
    case 6:
    case 8:
      return 2;
    default:
      return 3;
  }
}

const EnvironmentVariant& GetEnvironment(int i) {
  const auto& v = Variants();
  // With four variants, -2 gives 0 and 9 gives 3. The clamp needs a list that is not empty, as its
  // upper bound would otherwise be -1, below the lower one.
  return v[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(v.size()) - 1))];
}

// Call it once for each loaded file. Colours and swaps would come out the same a second time, but
// the extra scatter would be added again.
void StyleTrack(const EnvironmentVariant& env, track::TrackFile& file) {
  for (track::SurfaceDef& s : file.surfaces) {
    // Surfaces are matched by exact name, and one with another name keeps the colour from its
    // file.
    if (s.name == "grass") s.color = env.grass;
    else if (s.name == "dirt") s.color = env.dirt;
    else if (s.name == "sand") s.color = env.sand;
    else if (s.name == "verge") s.color = env.verge;
  }
  file.road.kerbColor = env.kerb;
  file.road.kerbColorAlt = env.kerbAlt;
  file.road.wallColor = env.wall;
  file.road.wallColorAlt = env.wallAlt;
  for (track::ScatterDef& s : file.scatter)
    for (const auto& [from, to] : env.propSwaps)
      if (s.kind == from) {
        s.kind = to;
        // One swap per entry: without the break, a kind just swapped would be compared with the
        // remaining pairs and could be swapped again.
        break;
      }
  for (track::PropDef& d : file.decorations)
    for (const auto& [from, to] : env.propSwaps)
      if (d.kind == from) {
        d.kind = to;
        break;
      }
  // Added after the swaps, so the variant's own props go in exactly as listed.
  file.scatter.insert(file.scatter.end(), env.extraScatter.begin(), env.extraScatter.end());
}

void ApplyLook(const EnvironmentVariant& env, engine::World& world) {
  if (auto* renderer = world.GetSystem<engine::Renderer>()) renderer->SetEnvironment(env.look);
}

// Each hook reads the index afresh, so a changed variant shows only when one of them next runs.
void EnvironmentSwitch::OnActivate() { ApplyLook(GetEnvironment(variant), GetWorld()); }
void EnvironmentSwitch::OnStart() { ApplyLook(GetEnvironment(variant), GetWorld()); }

}  // namespace content::environment
