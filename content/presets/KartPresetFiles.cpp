/*
 * Reads and writes kart presets as one JSON file per part, with each preset type listing its own
 * fields and ranges through VisitRanged and VisitFields. Text goes through Parse, which matches
 * each key to a field and lets FieldReader's overloads check and store it; ToJson and the Write
 * overloads go the other way. Loading gathers faults from all the files into one list and hands
 * the result over only when that list is empty. Writing stops at the first file that fails.
 */
#include "content/presets/KartPresetFiles.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "content/data/DataError.h"
#include "content/data/JsonText.h"
#include "engine/assets/AssetFile.h"

namespace content {

using nlohmann::json;
using Skidpan::Kart;
using Skidpan::KartBoostType;
using Skidpan::WallDetectProps;

namespace {

// Counted in bytes of the string, so a tag with non-ASCII letters reaches the limit with fewer
// characters.
constexpr size_t kMaxTagLength = 256;

// Gives a value as it should appear in an error message. Unsigned is tested first because the JSON
// library also counts unsigned numbers as integers, and one past the int64 range would come out
// negative. Strings are cut to 40 bytes to keep messages short, and arrays, objects and the rest
// show only their type.
std::string Show(const json& v) {
  if (v.is_number_unsigned()) return std::to_string(v.get<uint64_t>());
  if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
  if (v.is_number()) return FormatJsonNumber(v.get<double>());
  if (v.is_string()) return "\"" + v.get<std::string>().substr(0, 40) + "\"";
  return JsonTypeName(v);
}

// Reads one field's value; a fault is reported under the field's path and
// leaves the value as it was.
class FieldReader {
 public:
  // The error list is held by reference, so it must outlive the reader; Parse creates one reader
  // per file over its caller's list.
  FieldReader(std::string file, std::vector<DataError>& errors) : file_(std::move(file)), errors_(errors) {}

  void Fail(const std::string& field, std::string reason) { errors_.push_back({file_, field, std::move(reason)}); }

  // Takes a number or the strings "infinity" and "-infinity", since JSON has no literal for them.
  // The check is made on the double before it is narrowed: with a range of 0 to 1, 1.00000001 is
  // refused although as a float it would round to 1.
  void Read(const std::string& f, const json& j, float& out, double lo, double hi) {
    const std::string range = "must be a number from " + FormatJsonNumber(lo) + " to " + FormatJsonNumber(hi);
    double d = 0;
    if (j.is_string() && j.get<std::string>() == "infinity")
      d = std::numeric_limits<double>::infinity();
    else if (j.is_string() && j.get<std::string>() == "-infinity")
      d = -std::numeric_limits<double>::infinity();
    else if (j.is_number())
      d = j.get<double>();
    else
      return Fail(f, range + ", got " + Show(j));
    // NaN fails both comparisons; infinity passes only where the range reaches it.
    if (!(d >= lo && d <= hi)) return Fail(f, range + " (got " + Show(j) + ")");
    out = float(d);
  }

  // The range is unused here, but the parameters stay so that the field visitor can call Read the
  // same way for every type.
  void Read(const std::string& f, const json& j, bool& out, double, double) {
    if (!j.is_boolean()) return Fail(f, "must be true or false, got " + Show(j));
    out = j.get<bool>();
  }

  // Only numbers written as whole count: 3 is taken, while 3.0 is refused because the JSON library
  // stores it as floating point.
  void Read(const std::string& f, const json& j, int& out, double lo, double hi) {
    const std::string range =
        "must be a whole number from " + std::to_string(int64_t(lo)) + " to " + std::to_string(int64_t(hi));
    if (!j.is_number_integer()) return Fail(f, range + ", got " + Show(j));
    // Unsigned values past int64 read as huge, which the range refuses.
    const double d = j.is_number_unsigned() ? double(j.get<uint64_t>()) : double(j.get<int64_t>());
    if (d < lo || d > hi) return Fail(f, range + " (got " + Show(j) + ")");
    out = int(d);
  }

  // Uses the full 32 bits whatever range is passed in, which is why the wall mask can be read with
  // 0, 0.
  void Read(const std::string& f, const json& j, uint32_t& out, double, double) {
    const std::string range = "must be a layer mask, a whole number from 0 to 4294967295";
    if (!j.is_number_integer()) return Fail(f, range + ", got " + Show(j));
    // The parser stores non-negative whole numbers as unsigned, so each kind needs just one test:
    // 4294967295 passes, 4294967296 fails on the first and -1 on the second.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > 0xFFFFFFFFull : j.get<int64_t>() < 0)
      return Fail(f, range + " (got " + Show(j) + ")");
    out = uint32_t(j.get<uint64_t>());
  }

  // The three parts are gathered in v first, so a bad third number can't leave out half changed.
  void Read(const std::string& f, const json& j, engine::Vector3& out, double lo, double hi) {
    const std::string want =
        "must be three numbers [x, y, z] from " + FormatJsonNumber(lo) + " to " + FormatJsonNumber(hi);
    if (!j.is_array() || j.size() != 3) return Fail(f, want + ", got " + Show(j));
    float v[3];
    for (size_t i = 0; i < 3; ++i) {
      const json& c = j[i];
      // Anything but a number becomes NaN, which fails the range test below, so one test covers
      // wrong type and wrong size. The error names the element, such as "field[1]" for y.
      const double d = c.is_number() ? c.get<double>() : std::nan("");
      if (!(d >= lo && d <= hi)) return Fail(f + "[" + std::to_string(i) + "]", want + " (got " + Show(c) + ")");
      v[i] = float(d);
    }
    out = {v[0], v[1], v[2]};
  }

  // Accepts a name or its number. A name's position in the array is the enum value, so with three
  // names the numbers 0 to 2 are valid; anyInt widens that to any 32-bit integer for enums that
  // may hold values without a name.
  template <class E, size_t N>
  void ReadEnum(const std::string& f, const json& j, E& out, const char* const (&names)[N], bool anyInt) {
    std::string list;
    for (size_t i = 0; i < N; ++i) list += (i ? ", " : "") + std::string(names[i]);
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      for (size_t i = 0; i < N; ++i)
        if (s == names[i]) {
          out = E(int(i));
          return;
        }
      return Fail(f, "must be one of " + list + " (got " + Show(j) + ")");
    }
    if (j.is_number_integer()) {
      const double v = j.is_number_unsigned() ? double(j.get<uint64_t>()) : double(j.get<int64_t>());
      const double hi = anyInt ? double(std::numeric_limits<int32_t>::max()) : double(N - 1);
      const double lo = anyInt ? double(std::numeric_limits<int32_t>::min()) : 0.0;
      if (v < lo || v > hi)
        return Fail(f, "must be one of " + list + " or a whole number from " + FormatJsonNumber(lo) + " to " +
                           FormatJsonNumber(hi) + " (got " + Show(j) + ")");
      out = E(int(v));
      return;
    }
    Fail(f, "must be one of " + list + ", got " + Show(j));
  }

  void Read(const std::string& f, const json& j, Kart::GravityMode& out, double, double);
  void Read(const std::string& f, const json& j, KartBoostType& out, double, double);
  void Read(const std::string& f, const json& j, WallDetectProps& out, double, double);

 private:
  std::string file_;
  std::vector<DataError>& errors_;
};

// These tables are indexed by enum value in both reading and writing, so their order must follow
// the enums. Reordering them would change the meaning of existing files.
constexpr const char* kGravityModes[] = {"Initial", "NearestSurface", "LastSetDirection"};
constexpr const char* kBoostTypes[] = {"DriftAuto", "DriftManual", "Manual"};
constexpr const char* kCollisionTypes[] = {"Normal", "Layer", "Tag", "Component"};

void FieldReader::Read(const std::string& f, const json& j, Kart::GravityMode& out, double, double) {
  ReadEnum(f, j, out, kGravityModes, false);
}
void FieldReader::Read(const std::string& f, const json& j, KartBoostType& out, double, double) {
  ReadEnum(f, j, out, kBoostTypes, false);
}

// Works on a copy of the current value, so keys left out keep what they had. The copy is stored
// even if some key failed, which does no harm in Parse: the added error makes it drop the whole
// preset.
void FieldReader::Read(const std::string& f, const json& j, WallDetectProps& out, double, double) {
  if (!j.is_object()) return Fail(f, "must be an object, got " + Show(j));
  WallDetectProps p = out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const std::string path = f + "." + k;
    // Numbers outside the four names are allowed here, so 7 is read as 7, and Write gives it back
    // as a number.
    if (k == "wallDetectionType")
      ReadEnum(path, *it, p.wallDetectionType, kCollisionTypes, true);
    else if (k == "wallDotLimit")
      Read(path, *it, p.wallDotLimit, -1, 1);
    else if (k == "wallMask")
      Read(path, *it, p.wallMask, 0, 0);
    else if (k == "wallTag") {
      if (!it->is_string() || it->get<std::string>().size() > kMaxTagLength)
        Fail(path, "must be a string of at most " + std::to_string(kMaxTagLength) + " characters, got " + Show(*it));
      else
        p.wallTag = it->get<std::string>();
    } else {
      Fail(path, "unknown field (expected one of: wallDetectionType, wallDotLimit, wallMask, wallTag)");
    }
  }
  out = p;
}

// The shortest decimal that reads back as the same float (0.1, not 0.10000000149).
double Shortest(float v) {
  // The shortest form of a float is at most about 15 characters, such as -1.1754944e-38, so 32
  // always suffice. Reading that text back as a double is what makes the JSON library print the
  // short form too.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

// Infinity is written as the string the float reader accepts, since JSON numbers can't express it.
json Write(float v) {
  if (std::isinf(v)) return v > 0 ? json("infinity") : json("-infinity");
  return json(Shortest(v));
}
json Write(bool v) { return json(v); }
json Write(int v) { return json(v); }
json Write(uint32_t v) { return json(v); }
json Write(engine::Vector3 v) { return json::array({Shortest(v.x), Shortest(v.y), Shortest(v.z)}); }
// A value outside the table is written as its number, which avoids indexing past the names.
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
  o["wallDetectionType"] = t >= 0 && t < 4 ? json(kCollisionTypes[t]) : json(t);
  o["wallDotLimit"] = Write(p.wallDotLimit);
  o["wallMask"] = p.wallMask;
  o["wallTag"] = p.wallTag;
  return o;
}

// Fills a fresh preset and copies it to out only if the file added no error, so out is either
// complete or untouched. Fields the file leaves out keep the type's defaults. Returns false with
// at least one entry added to errors.
template <class P>
bool Parse(const std::string& text, P& out, std::vector<DataError>& errors, const std::string& file) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    // Syntax errors, and numbers beyond the range of a double (1e400).
    std::string what = e.what();
    // The library's messages open with an identifier in square brackets; cutting after "] " leaves
    // the readable part, with the position of the fault.
    auto bracket = what.find("] ");
    errors.push_back({file, "", "is not valid JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2))});
    return false;
  }
  if (!j.is_object()) {
    errors.push_back({file, "", std::string("must hold a JSON object of fields, got ") + JsonTypeName(j)});
    return false;
  }
  // The list may already hold faults from files read earlier, so success is judged by whether it
  // grew, not by whether it is empty.
  const size_t before = errors.size();
  FieldReader r(file, errors);
  P p{};
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    bool known = false;
    // The visitor can't be stopped early, so known makes the remaining fields pass by once one has
    // matched. Each field has its own C++ type, and the call to Read picks the overload for it.
    P::VisitRanged(p, [&](const char* name, auto& field, double lo, double hi) {
      if (known || key != name) return;
      known = true;
      r.Read(key, *it, field, lo, hi);
    });
    // An unknown key is an error rather than ignored, so a misspelt field can't silently leave a
    // default in place.
    if (!known) r.Fail(key, "unknown field for a " + std::string(P::kFileStem) + " preset");
  }
  if (errors.size() != before) return false;
  out = p;
  return true;
}

// Goes over the fields twice: first to turn each value into JSON, then to put the text together,
// because the library's object sorts its keys by name.
template <class P>
std::string ToJson(const P& p) {
  json o = json::object();
  P::VisitFields(p, [&](const char* name, const auto& field) { o[name] = Write(field); });
  // Keep declaration order in the file for people reading it.
  std::string text = "{\n";
  bool first = true;
  P::VisitFields(p, [&](const char* name, const auto&) {
    // The separator goes before each field except the first, so no comma trails after the last
    // one, which JSON forbids.
    text += (first ? "  \"" : ",\n  \"") + std::string(name) + "\": " + o[name].dump();
    first = false;
  });
  return text + "\n}\n";
}

// The names of the files (not folders) in dir when it is a folder on disk that
// can be listed; empty otherwise (packaged assets on Android are not one).
std::optional<std::set<std::string>> FilesOnDisk(const std::filesystem::path& dir) {
  // The error_code forms are used throughout so that a missing or locked folder gives an empty
  // result instead of an exception.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
  std::set<std::string> names;
  std::filesystem::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    // A separate code for the entry's type means one entry that can't be examined is skipped
    // without ending the listing.
    std::error_code kind;
    if (it->is_regular_file(kind)) names.insert(it->path().filename().string());
  }
  // A listing that broke off is discarded, because a name absent from it would wrongly count as a
  // missing file; LoadOne then looks for each file itself.
  if (ec) return std::nullopt;
  return names;
}

// `onDisk`: the folder's files, when it was listed (saves looking for each
// absent file); else each file is looked for.
template <class P>
void LoadOne(const std::filesystem::path& dir, const std::optional<std::set<std::string>>& onDisk,
             std::shared_ptr<P>& slot, int& found, std::vector<DataError>& errors) {
  const std::string name = std::string(P::kFileStem) + ".json";
  std::filesystem::path path = dir / name;
  // An absent file is not a fault: the slot stays as it was and found doesn't go up, so a folder
  // may hold just some of the parts.
  if (onDisk ? !onDisk->count(name) : !engine::AssetExists(path.string())) return;
  ++found;
  std::string text, readError;
  if (!engine::ReadAssetFile(path.string(), text, readError)) {
    errors.push_back({path.string(), "", "cannot be read (" + readError + ")"});
    return;
  }
  // The slot is replaced only after a clean parse, so it never points to a half-read preset.
  auto p = std::make_shared<P>();
  if (Parse(text, *p, errors, path.string())) slot = std::move(p);
}

// An empty slot counts as success and writes nothing; a file already there for that part is left
// alone.
template <class P>
bool WriteOne(const std::filesystem::path& dir, const std::shared_ptr<P>& slot, std::string& error) {
  if (!slot) return true;
  std::filesystem::path path = dir / (std::string(P::kFileStem) + ".json");
  // Binary mode keeps line ends as a plain "\n" on every platform, and trunc replaces the old
  // contents as soon as the file opens.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << KartPresetToJson(*slot);
  // A stream that failed to open ignores the write and still tests false, so a missing folder is
  // reported here as well.
  if (!out) {
    error = path.string() + ": cannot be written; check the folder exists and is writable";
    return false;
  }
  return true;
}

}  // namespace

// Defines the two public functions for one preset type on top of the templates. Parsing leaves
// error alone on success and out alone on failure, and several faults are joined into one message.
// It expands to whole function bodies, so its uses take no semicolon.
#define SKIDPAN_PRESET_IO(Type)                                                                               \
  bool ParseKartPreset(const std::string& text, Skidpan::Type& out, std::string& error, const std::string& file) { \
    std::vector<DataError> errors;                                                                            \
    if (Parse(text, out, errors, file)) return true;                                                          \
    error = JoinMessages(errors);                                                                             \
    return false;                                                                                             \
  }                                                                                                           \
  std::string KartPresetToJson(const Skidpan::Type& p) { return ToJson(p); }

// A new preset type needs a line here, a LoadOne and a WriteOne call below, and its own kFileStem,
// VisitRanged and VisitFields.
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

bool LoadKartPresetDir(const std::filesystem::path& dir, Skidpan::KartPresetSet& out, std::string& error) {
  // Packaged assets (Android) are not a folder on disk, so there the files are
  // looked for one by one and the folder is only checked to explain finding none.
  Skidpan::KartPresetSet set;
  // Shared by all ten parts, so one call reports the faults of every file rather than just the
  // first.
  std::vector<DataError> errors;
  int found = 0;
  const std::optional<std::set<std::string>> onDisk = FilesOnDisk(dir);
  LoadOne(dir, onDisk, set.dimensions, found, errors);
  LoadOne(dir, onDisk, set.speed, found, errors);
  LoadOne(dir, onDisk, set.steer, found, errors);
  LoadOne(dir, onDisk, set.suspension, found, errors);
  LoadOne(dir, onDisk, set.wheels, found, errors);
  LoadOne(dir, onDisk, set.jump, found, errors);
  LoadOne(dir, onDisk, set.gravity, found, errors);
  LoadOne(dir, onDisk, set.drift, found, errors);
  LoadOne(dir, onDisk, set.boost, found, errors);
  LoadOne(dir, onDisk, set.walls, found, errors);
  // Faults come before the checks on found, so a broken file is named even when it is the only
  // one.
  if (!errors.empty()) {
    error = JoinMessages(errors);
    return false;
  }
  std::error_code ec;
  // Checked only once nothing was found: packaged assets aren't a folder on disk, and testing this
  // first would refuse them.
  if (found == 0 && !std::filesystem::is_directory(dir, ec)) {
    error = dir.string() + ": not a folder of kart presets (expected dimensions.json, speed.json, ...)";
    return false;
  }
  if (found == 0) {
    error = dir.string() +
            ": holds none of the preset files (dimensions, speed, steer, suspension, wheels, jump, gravity, "
            "drift, boost, walls .json)";
    return false;
  }
  // The whole set is replaced, so parts without a file don't keep what out held before the call.
  out = std::move(set);
  return true;
}

// The && chain stops at the first part that can't be written, so error describes that one; files
// written before it stay on disk.
bool WriteKartPresetDir(const std::filesystem::path& dir, const Skidpan::KartPresetSet& s, std::string& error) {
  return WriteOne(dir, s.dimensions, error) && WriteOne(dir, s.speed, error) &&
         WriteOne(dir, s.steer, error) && WriteOne(dir, s.suspension, error) &&
         WriteOne(dir, s.wheels, error) && WriteOne(dir, s.jump, error) && WriteOne(dir, s.gravity, error) &&
         WriteOne(dir, s.drift, error) && WriteOne(dir, s.boost, error) && WriteOne(dir, s.walls, error);
}

}  // namespace content
