#pragma once
// content/environment: the race's four environment variants. Each has a name,
// its light and air (sky, fog, sun: an engine::Environment), the colours of the
// ground and the road side, and the props scattered around the track.
//
// Which variant a level gets follows the race set-up's table:
//   level 0 -> variant 0; 1 and 11 -> 1; 2, 6 and 8 -> 2; every other index -> 3.
//
// The ground and props are part of the generated track, so a variant is applied
// to the track file before it is generated (StyleTrack); the light and air go
// to the renderer when the variant is switched on (ApplyLook, or the
// EnvironmentSwitch component on the variant's scene object).
//
//   track::TrackFileResult file = track::LoadTrackFile(path);
//   const EnvironmentVariant& env = GetEnvironment(EnvironmentOfLevel(level));
//   StyleTrack(env, *file.track);
//   track::TrackResult built = track::GenerateTrack(*file.track);
//   ApplyLook(env, world);
#include <string>
#include <utility>
#include <vector>

#include "content/track/TrackFile.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/render/Environment.h"

namespace content::environment {

struct EnvironmentVariant {
  std::string name;          // shown to the player, e.g. "Meadow Valley"
  engine::Environment look;  // sun, ambient light, sky, fog
  // Ground and road-side colours; they replace the track's own.
  track::Color grass, dirt, sand, verge;
  track::Color kerb, kerbAlt, wall, wallAlt;
  engine::Color minimapGround;  // behind the track on the minimap and the level pictures
  // Scattered prop kinds swapped for this variant's own (tree -> pine, ...).
  std::vector<std::pair<std::string, std::string>> propSwaps;
  // More scattered props every track of the variant gets.
  std::vector<track::ScatterDef> extraScatter;
};

// Four.
int EnvironmentCount();
// The variant of a level index (any int; see the table above).
int EnvironmentOfLevel(int levelIndex);
// Variant i, clamped to 0..EnvironmentCount()-1.
const EnvironmentVariant& GetEnvironment(int i);
inline const char* EnvironmentName(int i) { return GetEnvironment(i).name.c_str(); }

// Recolours the ground, kerbs and walls of a parsed track and swaps and adds
// its scattered props. The track stays valid for GenerateTrack.
void StyleTrack(const EnvironmentVariant& env, track::TrackFile& file);

// Gives the world's renderer this variant's sky, fog and sun (nothing headless).
void ApplyLook(const EnvironmentVariant& env, engine::World& world);

// On a variant's scene object: switching the object on puts its look on the
// renderer, so a scene switches variants by switching objects.
class EnvironmentSwitch : public engine::Component {
 public:
  int variant = 0;
  void OnActivate() override;
  void OnStart() override;
};

}  // namespace content::environment
