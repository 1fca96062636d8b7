/*
 * Turns the text of kinds.json into a list of ItemKindDef plus a list of errors. LoadItemKinds
 * reads the file and passes its text to ParseItemKinds, which checks each entry and hands
 * projectile tuning to ReadProjectile. Tuning is kept as pairs of table row and value, and
 * ProjectileDef::ApplyTo later writes them through the same tables onto a spawned projectile.
 * Parsing goes on after a bad field so one run can report several mistakes, which means callers
 * must check ok() before using the kinds.
 */
#include "content/items/ItemKinds.h"

#include <cmath>
#include <set>

#include "content/track/JsonReader.h"
#include "engine/assets/AssetFile.h"
#include "items/SpawnedProjectileItem.h"

namespace content::items {

using Skidpan::SpawnedProjectileItem;
using track::JsonReader;
using Json = nlohmann::json;

namespace {

// Ties a JSON key to the member it sets and the range allowed. ProjectileDef stores just the row's
// index, so reading and applying must use the same table; a new tuning field needs one new row and
// no other code here.
struct FloatField {
  const char* key;
  float SpawnedProjectileItem::*member;
  float lo, hi;
};
// Separate from FloatField because a pointer to member carries the type of the member it points
// to.
struct BoolField {
  const char* key;
  bool SpawnedProjectileItem::*member;
};
struct IntField {
  const char* key;
  int SpawnedProjectileItem::*member;
  int lo, hi;
};

// The projectile tuning a file may set, with the range each must keep to.
const FloatField kFloats[] = {
    {"groundCheckDistance", &SpawnedProjectileItem::groundCheckDistance, 0.05f, 20},
    {"launchHeight", &SpawnedProjectileItem::launchHeight, -2, 5},
    {"startSpeed", &SpawnedProjectileItem::startSpeed, 0, 150},
    {"targetSpeed", &SpawnedProjectileItem::targetSpeed, 0, 150},
    {"accel", &SpawnedProjectileItem::accel, 0, 100},
    {"gravityAdd", &SpawnedProjectileItem::gravityAdd, -100, 100},
    {"forwardFriction", &SpawnedProjectileItem::forwardFriction, 0, 100},
    {"sideFriction", &SpawnedProjectileItem::sideFriction, 0, 100},
    {"maxFallSpeed", &SpawnedProjectileItem::maxFallSpeed, 0, 200},
    {"fallSpeedDecel", &SpawnedProjectileItem::fallSpeedDecel, 0, 100},
    {"bounceReflectForce", &SpawnedProjectileItem::bounceReflectForce, 0, 2},
    {"casterIgnoreTime", &SpawnedProjectileItem::casterIgnoreTime, 0, 10},
    {"homingAccuracy", &SpawnedProjectileItem::homingAccuracy, 0, 100},
    {"minHomingAngle", &SpawnedProjectileItem::minHomingAngle, -1, 1},
    {"maxHomingDist", &SpawnedProjectileItem::maxHomingDist, 0, 500},
};
const BoolField kBools[] = {
    {"inheritKartSpeed", &SpawnedProjectileItem::inheritKartSpeed},
    {"maintainKartSpeed", &SpawnedProjectileItem::maintainKartSpeed},
    {"moveInAir", &SpawnedProjectileItem::moveInAir},
    {"inheritKartGravity", &SpawnedProjectileItem::inheritKartGravity},
    {"gravityIsGroundNormal", &SpawnedProjectileItem::gravityIsGroundNormal},
    {"resetGravityDirInAir", &SpawnedProjectileItem::resetGravityDirInAir},
    {"wallBounceReflect", &SpawnedProjectileItem::wallBounceReflect},
    {"itemBounceReflect", &SpawnedProjectileItem::itemBounceReflect},
    {"destroyOnWallHit", &SpawnedProjectileItem::destroyOnWallHit},
    {"destroyOnItemHit", &SpawnedProjectileItem::destroyOnItemHit},
    {"canHitCaster", &SpawnedProjectileItem::canHitCaster},
    {"fetchKartsDuringSpawn", &SpawnedProjectileItem::fetchKartsDuringSpawn},
    {"prioritizeKartsInFront", &SpawnedProjectileItem::prioritizeKartsInFront},
    {"useLineOfSight", &SpawnedProjectileItem::useLineOfSight},
    {"findTargetWhileActive", &SpawnedProjectileItem::findTargetWhileActive},
};
const IntField kInts[] = {
    {"maxBounces", &SpawnedProjectileItem::maxBounces, 0, 50},
    {"kartSpinCount", &SpawnedProjectileItem::kartSpinCount, 0, 5},
};

// Leaves `out` as it was when the key is absent or the value is bad, so the caller's default
// survives. `limit` should be a whole number, since the message prints it cast to int.
void ReadVector(JsonReader& r, const Json& obj, const std::string& path, const char* key, engine::Vector3& out,
                float limit) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  const std::string p = JsonReader::Join(path, key);
  const Json& v = *it;
  bool good = v.is_array() && v.size() == 3;
  float xyz[3] = {0, 0, 0};
  for (size_t i = 0; good && i < 3; ++i) {
    // The order matters: get<double>() throws on a value that is not a number, so is_number() must
    // come first. The limit is checked as a double, before the value is narrowed to float.
    good = v[i].is_number() && std::isfinite(v[i].get<double>()) && std::fabs(v[i].get<double>()) <= limit;
    if (good) xyz[i] = v[i].get<float>();
  }
  if (!good) {
    r.Fail(p, "must be three numbers [x, y, z], each from -" + std::to_string(int(limit)) + " to " +
                  std::to_string(int(limit)) + " (metres)");
    return;
  }
  out = {xyz[0], xyz[1], xyz[2]};
}

// Walks the keys in the file rather than the tables, so that a misspelt key is reported and fields
// left out are not recorded. For example, {"startSpeed": 30} matches row 2 of kFloats and stores
// {2, 30}.
void ReadProjectile(JsonReader& r, const Json& j, const std::string& path, ProjectileDef& out) {
  if (!r.IsObject(j, path)) return;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    bool known = false;
    for (int i = 0; i < int(std::size(kFloats)); ++i)
      if (key == kFloats[i].key) {
        known = true;
        float v = 0;
        // An error count that has not moved is the sign that the value was accepted. Without this
        // check the placeholder 0 would be stored for a rejected value and later replace the class
        // default.
        size_t before = r.ErrorCount();
        r.Number(j, path, key, v, kFloats[i].lo, kFloats[i].hi, true);
        if (r.ErrorCount() == before) out.floats.push_back({i, v});
      }
    for (int i = 0; i < int(std::size(kBools)); ++i)
      if (key == kBools[i].key) {
        known = true;
        bool v = false;
        size_t before = r.ErrorCount();
        r.Bool(j, path, key, v);
        if (r.ErrorCount() == before) out.bools.push_back({i, v});
      }
    for (int i = 0; i < int(std::size(kInts)); ++i)
      if (key == kInts[i].key) {
        known = true;
        int v = 0;
        size_t before = r.ErrorCount();
        r.Integer(j, path, key, v, kInts[i].lo, kInts[i].hi, true);
        if (r.ErrorCount() == before) out.ints.push_back({i, v});
      }
    if (key == "kartSpin") {
      known = true;
      std::string s;
      r.String(j, path, key, s);
      if (s == "Yaw" || s == "Pitch" || s == "Roll") {
        // Yaw is also the default of kartSpin, so a flag is needed to tell "set to Yaw" from "not
        // set".
        out.setsSpin = true;
        out.kartSpin = s == "Yaw" ? Skidpan::SpinAxis::Yaw : s == "Pitch" ? Skidpan::SpinAxis::Pitch : Skidpan::SpinAxis::Roll;
      } else {
        r.Fail(JsonReader::Join(path, key), "must be \"Yaw\", \"Pitch\" or \"Roll\"");
      }
    }
    if (!known) r.Fail(JsonReader::Join(path, key), "is not a projectile field (see assets/items/README.md)");
  }
}

}  // namespace

// Writes just the recorded fields; the rest keep what the projectile already has. Ranges were
// checked while reading and are not checked again, and each `field` must be a valid row of its
// table.
void ProjectileDef::ApplyTo(SpawnedProjectileItem& p) const {
  for (const FloatValue& v : floats) p.*(kFloats[v.field].member) = v.value;
  for (const BoolValue& v : bools) p.*(kBools[v.field].member) = v.value;
  for (const IntValue& v : ints) p.*(kInts[v.field].member) = v.value;
  if (setsSpin) p.kartSpin = kartSpin;
}

ItemKindsResult ParseItemKinds(const std::string& text, const std::string& file) {
  ItemKindsResult result;
  // The false turns exceptions off, so bad JSON comes back as a discarded value and is reported
  // like other errors.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    result.errors.push_back({file, "", "is not valid JSON; check its brackets, commas and quotes"});
    return result;
  }
  // The reader adds its errors to result.errors, so the early returns below still carry what was
  // found.
  JsonReader r(file, result.errors);
  if (!r.IsObject(root, "")) return result;
  r.CheckKeys(root, "", {"kinds"});
  const Json* kinds = r.Array(root, "", "kinds", true, 16);
  if (!kinds) return result;
  if (kinds->empty()) {
    r.Fail("kinds", "must list 1 to 16 item kinds");
    return result;
  }
  std::set<std::string> names;
  for (size_t i = 0; i < kinds->size(); ++i) {
    const std::string p = JsonReader::Index("kinds", i);
    const Json& j = (*kinds)[i];
    // A skipped entry leaves no gap, so positions in result.kinds can differ from those in the
    // file; error paths use the file's index.
    if (!r.IsObject(j, p)) continue;
    ItemKindDef k;
    r.CheckKeys(j, p, {"name", "type", "colour", "boostAmount", "boostForce", "model", "explosion", "radius",
                       "spawnOffset", "projectile"});
    r.String(j, p, "name", k.name, true);
    // insert().second is false when the name is already in the set. Empty names are left out, so
    // two unnamed kinds are not also reported as duplicates of each other.
    if (!k.name.empty() && !names.insert(k.name).second) r.Fail(JsonReader::Join(p, "name"), "names a kind listed before");
    r.String(j, p, "type", k.type, true);
    // The reader works on track::Color, so the colour is copied over and back. Starting from the
    // kind's default keeps white when no colour is read.
    track::Color c{k.colour.r, k.colour.g, k.colour.b, k.colour.a};
    r.Colour(j, p, "colour", c);
    k.colour = {c.r, c.g, c.b, c.a};
    // Only the fields of the kind's own type are read. CheckKeys above accepts the keys of both
    // types, so a "radius" on a boost kind raises no error and has no effect.
    if (k.type == "boost") {
      r.Number(j, p, "boostAmount", k.boostAmount, 0, 20);
      r.Number(j, p, "boostForce", k.boostForce, 0, 50);
    } else if (k.type == "projectile") {
      r.String(j, p, "model", k.model);
      // The default is "rocket", so a kind that leaves the model out passes this check; the same
      // goes for the explosion.
      if (k.model != "rocket" && k.model != "bomb" && k.model != "bounce")
        r.Fail(JsonReader::Join(p, "model"), "must be \"rocket\", \"bomb\" or \"bounce\"");
      r.String(j, p, "explosion", k.explosion);
      if (k.explosion != "rocket" && k.explosion != "bomb")
        r.Fail(JsonReader::Join(p, "explosion"), "must be \"rocket\" or \"bomb\"");
      r.Number(j, p, "radius", k.radius, 0.1f, 2);
      ReadVector(r, j, p, "spawnOffset", k.spawnOffset, 10);
      if (auto it = j.find("projectile"); it != j.end()) ReadProjectile(r, *it, JsonReader::Join(p, "projectile"), k.projectile);
    } else if (!k.type.empty()) {
      r.Fail(JsonReader::Join(p, "type"), "must be \"boost\" or \"projectile\"");
    }
    // Added even if some of its fields failed, so a kind in the list may hold defaults where the
    // file had bad values.
    result.kinds.push_back(std::move(k));
  }
  return result;
}

// Reads at most 1 MiB (1 << 20 bytes). A file that cannot be read gives a result with one error
// and no kinds, so callers handle it just like a parse failure.
ItemKindsResult LoadItemKinds(const std::filesystem::path& path) {
  std::string text, why;
  if (!engine::ReadAssetFile(path.string(), text, why, size_t{1} << 20)) {
    ItemKindsResult result;
    result.errors.push_back({path.string(), "", "cannot be opened or read (" + why + "); check the path"});
    return result;
  }
  return ParseItemKinds(text, path.string());
}

std::filesystem::path ItemKindsPath(const std::filesystem::path& assetsRoot) {
  return engine::AssetPath(assetsRoot.string(), "items/kinds.json");
}

}  // namespace content::items
