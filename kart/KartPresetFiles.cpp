/*
 * Converts preset records to and from JSON, and reads or writes a folder with one file per record.
 * Parse matches each JSON key to a field through the record's VisitFields and lets the field's
 * type pick a Read overload; ToJson makes the same visit with the Write overloads, so a new field
 * type needs one of each. A bad value is thrown as a FieldError inside the file and reaches the
 * caller as false plus an error text. Results are handed over only once everything has parsed, so
 * a failed load leaves the caller's record or set unchanged.
 */
#include "kart/KartPresetFiles.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/assets/AssetFile.h"

namespace Skidpan {

using nlohmann::json;

namespace {

// Carries only the reason for a refusal. A Read overload does not know which field it fills, so
// the catch blocks further up put the name in front.
struct FieldError {
  std::string message;
};

[[noreturn]] void Fail(std::string message) { throw FieldError{std::move(message)}; }

const char* TypeName(const json& j) { return j.type_name(); }

void Read(const json& j, float& out) {
  // JSON has no literal for infinity, so the two infinities travel as strings; any other string is
  // refused.
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s == "infinity") {
      out = std::numeric_limits<float>::infinity();
      return;
    }
    if (s == "-infinity") {
      out = -std::numeric_limits<float>::infinity();
      return;
    }
    Fail("expected a number or \"infinity\", got the string \"" + s + "\"");
  }
  if (!j.is_number()) Fail(std::string("expected a number, got ") + TypeName(j));
  double d = j.get<double>();
  // Tested as a double, before the cast, because converting a value beyond the float range is
  // undefined. 1e38 passes and 1e39 is refused.
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
    Fail("the number is outside the range of a float");
  out = float(d);
}

void Read(const json& j, bool& out) {
  if (!j.is_boolean()) Fail(std::string("expected true or false, got ") + TypeName(j));
  out = j.get<bool>();
}

void Read(const json& j, int& out) {
  // A number written with a decimal point, such as 3.0, is held as floating point and refused
  // here.
  if (!j.is_number_integer()) Fail(std::string("expected a whole number, got ") + TypeName(j));
  int64_t v = j.get<int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    Fail("the whole number is out of range");
  out = int(v);
}

void Read(const json& j, uint32_t& out) {
  if (!j.is_number_integer()) Fail(std::string("expected a layer mask (a whole number), got ") + TypeName(j));
  // The JSON parser stores whole numbers without a minus sign as unsigned, so masks from a file
  // take this branch: 4294967295, all 32 bits set, passes and 4294967296 does not.
  if (j.is_number_unsigned()) {
    uint64_t v = j.get<uint64_t>();
    if (v > 0xFFFFFFFFull) Fail("the layer mask does not fit in 32 bits");
    out = uint32_t(v);
    return;
  }
  int64_t v = j.get<int64_t>();
  if (v < 0) Fail("a layer mask cannot be negative");
  out = uint32_t(v);
}

void Read(const json& j, engine::Vector3& out) {
  if (!j.is_array() || j.size() != 3) Fail("expected an array of three numbers [x, y, z]");
  // The parts are collected here first, so a bad z does not leave out with a new x and y.
  float v[3];
  for (int i = 0; i < 3; ++i) {
    if (!j[size_t(i)].is_number()) Fail("expected an array of three numbers [x, y, z]");
    double d = j[size_t(i)].get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
      Fail(std::string("the ") + "xyz"[i] + " number is outside the range of a float");
    v[i] = float(d);
  }
  out = {v[0], v[1], v[2]};
}

// Accepts a name or a number. The index of the matching name becomes the enum value, so "Manual"
// in kBoostTypes gives 2. With anyInt false a number must lie in 0..N-1; with anyInt true a number
// outside the table is kept as long as it fits 32 bits.
template <class E, size_t N>
void ReadEnum(const json& j, E& out, const char* const (&names)[N], bool anyInt) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    for (size_t i = 0; i < N; ++i)
      if (s == names[i]) {
        out = E(int(i));
        return;
      }
    std::string list;
    for (size_t i = 0; i < N; ++i) list += (i ? ", " : "") + std::string(names[i]);
    Fail("unknown value \"" + s + "\"; expected one of " + list);
  }
  if (j.is_number_integer()) {
    int64_t v = j.get<int64_t>();
    if (!anyInt && (v < 0 || v >= int64_t(N)))
      Fail("value " + std::to_string(v) + " is out of range 0.." + std::to_string(N - 1));
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      Fail("value out of range");
    out = E(int(v));
    return;
  }
  Fail(std::string("expected a name or a whole number, got ") + TypeName(j));
}

// Entries must stay in the order of the enum values, since reading and writing both use the
// position as the value. Renaming an entry makes files that hold the old name unreadable.
constexpr const char* kGravityModes[] = {"Initial", "NearestSurface", "LastSetDirection"};
constexpr const char* kBoostTypes[] = {"DriftAuto", "DriftManual", "Manual"};
constexpr const char* kCollisionTypes[] = {"Normal", "Layer", "Tag", "Component"};

void Read(const json& j, Kart::GravityMode& out) { ReadEnum(j, out, kGravityModes, false); }
void Read(const json& j, KartBoostType& out) { ReadEnum(j, out, kBoostTypes, false); }

void Read(const json& j, WallDetectProps& out) {
  if (!j.is_object()) Fail(std::string("expected an object, got ") + TypeName(j));
  // Starting from Default() means that keys left out of the object get the default values, not
  // those the enclosing record already held.
  WallDetectProps p = WallDetectProps::Default();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    try {
      if (k == "wallDetectionType")
        ReadEnum(*it, p.wallDetectionType, kCollisionTypes, true);
      else if (k == "wallDotLimit")
        Read(*it, p.wallDotLimit);
      else if (k == "wallMask")
        Read(*it, p.wallMask);
      else if (k == "wallTag") {
        if (!it->is_string()) Fail(std::string("expected a string, got ") + TypeName(*it));
        p.wallTag = it->get<std::string>();
      } else
        Fail("unknown field (expected wallDetectionType, wallDotLimit, wallMask or wallTag)");
    } catch (FieldError& e) {
      // The leading dot tells Parse to join this to the outer name, giving for example: field
      // "walls".wallMask: a layer mask cannot be negative.
      Fail("." + k + ": " + e.message);
    }
  }
  out = p;
}

// The shortest decimal that reads back as the same float (0.1, not 0.10000000149).
double Shortest(float v) {
  // The shortest text of a float is about 15 characters at most, as in -1.17549435e-38, so the
  // buffer cannot run out. to_chars adds no terminator, hence the string built up to r.ptr.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

json Write(float v) {
  // The library would print a non-finite number as null, so infinities are written as the strings
  // that Read accepts.
  if (std::isinf(v)) return v > 0 ? json("infinity") : json("-infinity");
  return json(Shortest(v));
}
json Write(bool v) { return json(v); }
json Write(int v) { return json(v); }
json Write(uint32_t v) { return json(v); }
json Write(engine::Vector3 v) { return json::array({Shortest(v.x), Shortest(v.y), Shortest(v.z)}); }
json Write(Kart::GravityMode v) {
  int i = int(v);
  return i >= 0 && i < 3 ? json(kGravityModes[i]) : json(i);
}
json Write(KartBoostType v) {
  int i = int(v);
  return i >= 0 && i < 3 ? json(kBoostTypes[i]) : json(i);
}
json Write(const WallDetectProps& p) {
  int t = int(p.wallDetectionType);
  json o = json::object();
  // A type outside the table is written as its number, which reads back because the reader passes
  // anyInt as true.
  o["wallDetectionType"] = t >= 0 && t < 4 ? json(kCollisionTypes[t]) : json(t);
  o["wallDotLimit"] = Write(p.wallDotLimit);
  o["wallMask"] = p.wallMask;
  o["wallTag"] = p.wallTag;
  return o;
}

template <class P>
bool Parse(const std::string& text, P& out, std::string& error) {
  // With exceptions turned off, bad text gives a discarded value, which carries no reason.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    // Parse again with exceptions for the message with its position.
    try {
      json again = json::parse(text);
      (void)again;
    } catch (const json::parse_error& e) {
      error = std::string("not valid JSON: ") + e.what();
      return false;
    }
    error = "not valid JSON";
    return false;
  }
  if (!j.is_object()) {
    error = std::string("the record must be a JSON object, got ") + j.type_name();
    return false;
  }
  // Fields that the file does not mention keep the record type's own defaults.
  P p{};
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    bool known = false;
    try {
      // The visit cannot stop early, so every key is compared with the field names in turn, and
      // known makes sure that only the first match is read.
      P::VisitFields(p, [&](const char* name, auto& field) {
        if (known || key != name) return;
        known = true;
        Read(*it, field);
      });
    } catch (FieldError& e) {
      // A message that starts with a dot is a path into a nested object and follows the name
      // directly; others get a colon and a space.
      error = "field \"" + key + "\"" + (e.message.starts_with(".") ? e.message : ": " + e.message);
      return false;
    }
    // An unknown key is an error, so a misspelt name is reported instead of silently leaving the
    // default in place.
    if (!known) {
      error = "field \"" + key + "\": unknown field for a " + std::string(P::kFileStem) + " preset";
      return false;
    }
  }
  out = p;
  return true;
}

template <class P>
std::string ToJson(const P& p) {
  // This object sorts its keys by name, so it serves only as a lookup for the second visit, which
  // sets the order of the text.
  json o = json::object();
  P::VisitFields(p, [&](const char* name, const auto& field) { o[name] = Write(field); });
  // Keep declaration order in the file for people reading it.
  std::string text = "{\n";
  bool first = true;
  P::VisitFields(p, [&](const char* name, const auto&) {
    // The comma goes before each entry except the first, which leaves none after the last. dump()
    // without an indent keeps a vector on one line, as in [0.0,1.0,0.0].
    text += (first ? "  \"" : ",\n  \"") + std::string(name) + "\": " + o[name].dump();
    first = false;
  });
  return text + "\n}\n";
}

template <class P>
bool LoadOne(const std::filesystem::path& dir, std::shared_ptr<P>& slot, int& found, std::string& error) {
  std::filesystem::path path = dir / (std::string(P::kFileStem) + ".json");
  // A missing file counts as success: the slot stays unset and found is not raised, so a folder
  // may hold only some of the records.
  if (!engine::AssetExists(path.string())) return true;
  std::string text, readError;
  if (!engine::ReadAssetFile(path.string(), text, readError)) {
    error = path.string() + ": cannot be read (" + readError + ")";
    return false;
  }
  // Parsed into a new record, so the slot is filled only when the whole file is good.
  auto p = std::make_shared<P>();
  std::string why;
  if (!ParseKartPreset(text, *p, why)) {
    error = path.string() + ": " + why;
    return false;
  }
  slot = std::move(p);
  ++found;
  return true;
}

template <class P>
bool WriteOne(const std::filesystem::path& dir, const std::shared_ptr<P>& slot, std::string& error) {
  // An unset record is skipped, and a file already in the folder for it stays as it is.
  if (!slot) return true;
  std::filesystem::path path = dir / (std::string(P::kFileStem) + ".json");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << KartPresetToJson(*slot);
  // A failed open also leaves the stream in a failed state, so this one test covers both opening
  // and writing.
  if (!out) {
    error = path.string() + ": cannot be written; check the folder exists and is writable";
    return false;
  }
  return true;
}

}  // namespace

// Makes the plain overloads for one record type on top of the file's private templates. A new
// record type needs a line in the list below and an entry in both folder functions.
#define SKIDPAN_PRESET_IO(Type)                                                  \
  bool ParseKartPreset(const std::string& text, Type& out, std::string& error) { \
    return Parse(text, out, error);                                              \
  }                                                                              \
  std::string KartPresetToJson(const Type& p) { return ToJson(p); }

SKIDPAN_PRESET_IO(KartDimensionsPreset)
SKIDPAN_PRESET_IO(KartSpeedPreset)
SKIDPAN_PRESET_IO(KartSteerPreset)
SKIDPAN_PRESET_IO(KartSuspensionPreset)
SKIDPAN_PRESET_IO(KartWheelsPreset)
SKIDPAN_PRESET_IO(KartJumpPreset)
SKIDPAN_PRESET_IO(KartGravityPreset)
SKIDPAN_PRESET_IO(KartDriftPreset)
SKIDPAN_PRESET_IO(KartBoostPreset)
SKIDPAN_PRESET_IO(KartWallsPreset)

int KartPresetSet::Count() const {
  return int(bool(dimensions)) + bool(speed) + bool(steer) + bool(suspension) + bool(wheels) + bool(jump) +
         bool(gravity) + bool(drift) + bool(boost) + bool(walls);
}

void KartPresetSet::AssignTo(KartPresetControl& c) const {
  c.dimensionsPreset = dimensions;
  c.speedPreset = speed;
  c.steerPreset = steer;
  c.suspensionPreset = suspension;
  c.wheelsPreset = wheels;
  c.jumpPreset = jump;
  c.gravityPreset = gravity;
  c.driftPreset = drift;
  c.boostPreset = boost;
  c.wallsPreset = walls;
  c.loadOnAwake = true;
}

bool LoadKartPresetDir(const std::filesystem::path& dir, KartPresetSet& out, std::string& error) {
  // Packaged assets (Android) are not a folder on disk, so the files are looked
  // for first and the folder is only checked to explain finding none.
  KartPresetSet set;
  int found = 0;
  // The chain stops at the first failure, so error describes that file and later ones are not
  // tried.
  bool ok = LoadOne(dir, set.dimensions, found, error) && LoadOne(dir, set.speed, found, error) &&
            LoadOne(dir, set.steer, found, error) && LoadOne(dir, set.suspension, found, error) &&
            LoadOne(dir, set.wheels, found, error) && LoadOne(dir, set.jump, found, error) &&
            LoadOne(dir, set.gravity, found, error) && LoadOne(dir, set.drift, found, error) &&
            LoadOne(dir, set.boost, found, error) && LoadOne(dir, set.walls, found, error);
  if (!ok) return false;
  // Passing an error code keeps is_directory from throwing when the path cannot be examined.
  std::error_code ec;
  if (found == 0 && !std::filesystem::is_directory(dir, ec)) {
    error = dir.string() + ": not a folder of kart presets (expected dimensions.json, speed.json, ...)";
    return false;
  }
  if (found == 0) {
    error = dir.string() +
            ": holds none of the preset files (dimensions, speed, steer, suspension, wheels, jump, gravity, "
            "drift, "
            "boost, walls .json)";
    return false;
  }
  out = std::move(set);
  return true;
}

// Stops at the first failure; files written before it stay on disk. The folder must already exist,
// because opening a file does not create it.
bool WriteKartPresetDir(const std::filesystem::path& dir, const KartPresetSet& s, std::string& error) {
  return WriteOne(dir, s.dimensions, error) && WriteOne(dir, s.speed, error) &&
         WriteOne(dir, s.steer, error) && WriteOne(dir, s.suspension, error) &&
         WriteOne(dir, s.wheels, error) && WriteOne(dir, s.jump, error) && WriteOne(dir, s.gravity, error) &&
         WriteOne(dir, s.drift, error) && WriteOne(dir, s.boost, error) && WriteOne(dir, s.walls, error);
}

}  // namespace Skidpan
