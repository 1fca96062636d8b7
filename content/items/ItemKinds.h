#pragma once
// content/items: the item kinds as data (assets/items/kinds.json), their
// projectile templates, models, trails, explosions and sounds, and the item
// boxes and holders put into scenes (ItemRig.h).
//
// kinds.json holds {"kinds": [...]}, one entry per kind:
//   {"name": "Turbo", "type": "boost", "colour": "#ffb21f", "boostAmount": 3, "boostForce": 8}
//   {"name": "Rocket", "type": "projectile", "colour": "#ff4b3e", "model": "rocket",
//    "spawnOffset": [0, 0.4, 2.6], "radius": 0.5, "explosion": "rocket",
//    "projectile": {"startSpeed": 30, "targetSpeed": 42, ...}}
// "projectile" takes the tuning fields of SpawnedProjectileItem by name; a field
// left out keeps the class default. See assets/items/README.md.
#include <filesystem>
#include <string>
#include <vector>

#include "content/track/TrackError.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "kart/Markers.h"

namespace Skidpan {
class SpawnedProjectileItem;
}

namespace content::items {

// A projectile's tuning as read: only the fields the file sets.
struct ProjectileDef {
  struct FloatValue {
    int field;  // index into the float field table
    float value;
  };
  struct BoolValue {
    int field;
    bool value;
  };
  struct IntValue {
    int field;
    int value;
  };
  std::vector<FloatValue> floats;
  std::vector<BoolValue> bools;
  std::vector<IntValue> ints;
  bool setsSpin = false;
  Skidpan::SpinAxis kartSpin = Skidpan::SpinAxis::Yaw;

  // Puts the values on a spawned projectile (before Initialize).
  void ApplyTo(Skidpan::SpawnedProjectileItem& p) const;
};

struct ItemKindDef {
  std::string name;
  std::string type;  // "boost" or "projectile"
  engine::Color colour = engine::Color::White();  // the kind's icon colour
  // Boost kinds.
  float boostAmount = 1, boostForce = 1;
  // Projectile kinds.
  std::string model = "rocket";      // rocket, bomb or bounce
  std::string explosion = "rocket";  // rocket or bomb
  float radius = 0.5f;               // m, the projectile's sphere
  engine::Vector3 spawnOffset{};     // m, in the kart's frame
  ProjectileDef projectile;
};

struct ItemKindsResult {
  std::vector<ItemKindDef> kinds;
  std::vector<track::TrackError> errors;
  bool ok() const { return errors.empty(); }
};

ItemKindsResult ParseItemKinds(const std::string& text, const std::string& file);
ItemKindsResult LoadItemKinds(const std::filesystem::path& path);
// assets/items/kinds.json under the assets root.
std::filesystem::path ItemKindsPath(const std::filesystem::path& assetsRoot);

}  // namespace content::items
