/*
 * Reads the car and rival files into one CarCatalog and answers lookups on it. LoadCarCatalog
 * walks the numbered car files, parses each into a record and loads the preset folder it names,
 * then reads the rivals. Values start from built-in defaults and are replaced by what the files
 * supply; problems are gathered as text in the catalog's errors, so loading goes on. JSON problems
 * first collect as TrackError entries and become lines of text when a parse ends. Lookups clamp or
 * fall back, so an index out of range still gives a valid reference.
 */
#include "content/cars/CarCatalog.h"

#include <algorithm>
#include <map>
#include <memory>

#include "content/track/JsonReader.h"
#include "engine/assets/AssetFile.h"

namespace content::cars {

namespace {

using track::JsonReader;
using Json = nlohmann::json;

engine::Color ToEngine(const track::Color& c) { return {c.r, c.g, c.b, c.a}; }
track::Color ToTrack(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

void ReadColors(JsonReader& r, const Json& obj, const std::string& path, KartModelColors& out) {
  if (!r.IsObject(obj, path)) return;
  r.CheckKeys(obj, path, {"body", "accent", "chassis", "seat", "suit", "helmet", "visor", "tyre", "rim"});
  struct Slot {
    const char* key;
    engine::Color* color;
  };
  const Slot slots[] = {{"body", &out.body},     {"accent", &out.accent}, {"chassis", &out.chassis},
                        {"seat", &out.seat},     {"suit", &out.suit},     {"helmet", &out.helmet},
                        {"visor", &out.visor},   {"tyre", &out.tyre},     {"rim", &out.rim}};
  for (const Slot& s : slots) {
    // The colour already in the slot goes in as the starting value, so a key that sets nothing
    // keeps its default.
    track::Color c = ToTrack(*s.color);
    r.Colour(obj, path, s.key, c);
    *s.color = ToEngine(c);
  }
}

void ReadShape(JsonReader& r, const Json& obj, const std::string& path, KartModelShape& out) {
  if (!r.IsObject(obj, path)) return;
  r.CheckKeys(obj, path,
              {"noseLength", "bodyHeight", "podWidth", "frontWing", "rearWing", "rollBar", "exhausts",
               "frontTyreWidth", "rearTyreWidth"});
  r.Number(obj, path, "noseLength", out.noseLength, 1.0f, 1.45f);
  r.Number(obj, path, "bodyHeight", out.bodyHeight, 0.7f, 1.5f);
  r.Number(obj, path, "podWidth", out.podWidth, 0.4f, 0.62f);
  r.Bool(obj, path, "frontWing", out.frontWing);
  r.Bool(obj, path, "rearWing", out.rearWing);
  r.Bool(obj, path, "rollBar", out.rollBar);
  r.Integer(obj, path, "exhausts", out.exhausts, 0, 2);
  r.Number(obj, path, "frontTyreWidth", out.frontTyreWidth, 0.16f, 0.32f);
  r.Number(obj, path, "rearTyreWidth", out.rearTyreWidth, 0.2f, 0.4f);
}

// Both parts are optional, and a missing one leaves the colours or shape already in out. Cars and
// rivals share this.
void ReadLook(JsonReader& r, const Json& obj, const std::string& path, CarLook& out) {
  if (auto it = obj.find("colors"); it != obj.end()) ReadColors(r, *it, JsonReader::Join(path, "colors"), out.colors);
  if (auto it = obj.find("model"); it != obj.end()) ReadShape(r, *it, JsonReader::Join(path, "model"), out.shape);
}

// A preset folder name must stay inside the assets folder.
bool SafeRelative(const std::string& dir) {
  if (dir.empty() || dir.front() == '/' || dir.front() == '\\') return false;
  // A colon would allow a drive name such as "C:", and a backslash is a second separator on
  // Windows that the split below would not see.
  if (dir.find('\\') != std::string::npos || dir.find(':') != std::string::npos) return false;
  size_t start = 0;
  // Checks the name piece by piece between slashes, so "cars/../x" fails on its second piece while
  // "a..b" passes as an ordinary name. With a trailing slash, the <= adds one last empty piece,
  // which matches nothing.
  while (start <= dir.size()) {
    size_t end = dir.find('/', start);
    if (end == std::string::npos) end = dir.size();
    if (dir.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

void ReadPresetDir(JsonReader& r, const Json& obj, const std::string& path, std::string_view key, std::string& out) {
  std::string dir;
  r.String(obj, path, key, dir);
  if (dir.empty()) return;
  if (!SafeRelative(dir)) {
    r.Fail(JsonReader::Join(path, key),
           "must be a folder under assets/ such as \"presets/cars/pebble\" (no leading '/', no \"..\"), got \"" + dir +
               "\"");
    return;
  }
  out = dir;
}

bool ParseJson(std::string_view text, const std::string& file, Json& out, std::vector<track::TrackError>& errors) {
  // The false turns exceptions off, so bad text comes back as a discarded value to test for. The
  // object check matters because the callers look up keys in the result.
  out = Json::parse(text, nullptr, false);
  if (out.is_discarded()) {
    errors.push_back({file, "", "is not valid JSON; check for a missing comma, quote or bracket"});
    return false;
  }
  if (!out.is_object()) {
    errors.push_back({file, "", "must hold one JSON object { ... }"});
    return false;
  }
  return true;
}

void AddErrors(const std::vector<track::TrackError>& from, std::vector<std::string>& to) {
  for (const track::TrackError& e : from) to.push_back(e.Message());
}

// For index 2 this gives "Car 3" at price 2000; the other fields keep the struct's defaults.
CarRecord DefaultCar(int index) {
  CarRecord car;
  car.name = "Car " + std::to_string(index + 1);
  car.price = index * 1000;
  return car;
}

std::string PresetsProblem(const std::string& file, const std::string& field, const std::string& why) {
  return file + ": " + field + ": the kart keeps its own tuning, because " + why;
}

// Loads the folder's presets into `set`; a problem is reported and leaves the set empty.
void LoadPresets(const std::filesystem::path& assetsRoot, const std::string& file, const std::string& field,
                 const std::string& dir, Skidpan::KartPresetSet& set, std::vector<std::string>& errors) {
  if (dir.empty()) return;
  std::string why;
  if (!content::LoadKartPresetDir(assetsRoot / dir, set, why)) errors.push_back(PresetsProblem(file, field, why));
}

// Null stays null, so a record the folder left out is still left out in the copy.
template <class P>
std::shared_ptr<P> Copy(const std::shared_ptr<P>& p) {
  return p ? std::make_shared<P>(*p) : nullptr;
}

// A set of records of its own, equal to `from`.
Skidpan::KartPresetSet Copy(const Skidpan::KartPresetSet& from) {
  // Copying the struct itself would only share the pointers, so a change to one kart's record
  // would reach the others. A record added to the set needs a line here too, or it is null in each
  // copy.
  Skidpan::KartPresetSet s;
  s.dimensions = Copy(from.dimensions);
  s.speed = Copy(from.speed);
  s.steer = Copy(from.steer);
  s.suspension = Copy(from.suspension);
  s.wheels = Copy(from.wheels);
  s.jump = Copy(from.jump);
  s.gravity = Copy(from.gravity);
  s.drift = Copy(from.drift);
  s.boost = Copy(from.boost);
  s.walls = Copy(from.walls);
  return s;
}

void ReadRivals(const std::filesystem::path& assetsRoot, CarCatalog& catalog) {
  const std::string file = engine::AssetPath(assetsRoot.string(), "cars/rivals.json");
  // Set before the file is opened, so each early return below still leaves three usable looks.
  for (int i = 0; i < 3; ++i) catalog.rivalLooks[i].name = "Rival " + std::to_string(i + 1);
  // Built-in rival colours, so the three computer karts differ even without the file.
  catalog.rivalLooks[0].colors.body = engine::Color::Hex(0x2f6fd6);
  catalog.rivalLooks[1].colors.body = engine::Color::Hex(0x3ddc97);
  catalog.rivalLooks[2].colors.body = engine::Color::Hex(0xb388ff);
  std::string text, why;
  if (!engine::ReadAssetFile(file, text, why, 1 << 20)) {
    catalog.errors.push_back(file + ": cannot be read (" + why + "); the computer karts use built-in looks");
    return;
  }
  std::vector<track::TrackError> errors;
  Json doc;
  if (!ParseJson(text, file, doc, errors)) {
    AddErrors(errors, catalog.errors);
    return;
  }
  JsonReader r(file, errors);
  r.CheckKeys(doc, "", {"looks", "levels"});
  if (const Json* looks = r.Array(doc, "", "looks", true)) {
    // A wrong count is reported, yet up to three looks are still read; with only two, the third
    // keeps its built-in look.
    if (looks->size() != 3) r.Fail("looks", "must list exactly three looks, one per computer kart");
    for (size_t i = 0; i < std::min<size_t>(looks->size(), 3); ++i) {
      const std::string path = JsonReader::Index("looks", i);
      const Json& l = (*looks)[i];
      if (!r.IsObject(l, path)) continue;
      r.CheckKeys(l, path, {"name", "colors", "model"});
      r.String(l, path, "name", catalog.rivalLooks[i].name);
      ReadLook(r, l, path, catalog.rivalLooks[i]);
    }
  }
  if (const Json* levels = r.Array(doc, "", "levels", true)) {
    if (levels->size() > 64) r.Fail("levels", "lists more than 64 levels");
    for (size_t i = 0; i < std::min<size_t>(levels->size(), 64); ++i) {
      const std::string path = JsonReader::Index("levels", i);
      const Json& l = (*levels)[i];
      RivalLevel level;
      if (!l.is_array() || l.size() != 3) {
        r.Fail(path, "must be three preset folders, one per computer kart, such as [\"presets/rivals/rookie\", ...]");
      } else {
        for (size_t k = 0; k < 3; ++k) {
          // A value that is not text becomes an empty string, which SafeRelative refuses, so it
          // gets the same message as a bad folder.
          std::string dir = l[k].is_string() ? l[k].get<std::string>() : std::string();
          if (SafeRelative(dir)) level.presetDirs[k] = dir;
          else r.Fail(JsonReader::Index(path, k), "must be a preset folder under assets/ such as \"presets/rivals/rookie\"");
        }
      }
      // A broken level is added as well, with its bad folders empty, so that later entries keep
      // their index: a fault in levels[4] does not move levels[5].
      catalog.rivals.push_back(std::move(level));
    }
  }
  AddErrors(errors, catalog.errors);
  // The levels name a few folders many times over: each is read once, and every
  // naming gets its own copy of the records (or its own message).
  struct Loaded {
    bool ok = false;
    Skidpan::KartPresetSet set;
    std::string why;
  };
  std::map<std::string, Loaded> loaded;
  for (size_t i = 0; i < catalog.rivals.size(); ++i)
    for (int k = 0; k < 3; ++k) {
      const std::string& dir = catalog.rivals[i].presetDirs[k];
      if (dir.empty()) continue;
      auto it = loaded.find(dir);
      if (it == loaded.end()) {
        // A failed load is stored too, so the folder is not tried again and its reason can be
        // repeated for each place that names it.
        Loaded l;
        l.ok = content::LoadKartPresetDir(assetsRoot / dir, l.set, l.why);
        it = loaded.emplace(dir, std::move(l)).first;
      }
      if (it->second.ok)
        catalog.rivals[i].presets[k] = Copy(it->second.set);
      else
        catalog.errors.push_back(PresetsProblem(file, "levels[" + std::to_string(i) + "][" + std::to_string(k) + "]",
                                                it->second.why));
    }
}

}  // namespace

// Fills a fresh record and moves it to out only if no problem was found. On false, out is
// unchanged, which is how LoadCarCatalog keeps its defaults. Reading goes on after a bad field, so
// one pass can report several.
bool ParseCarRecord(std::string_view text, const std::string& file, CarRecord& out, std::vector<std::string>& errors) {
  std::vector<track::TrackError> found;
  Json doc;
  if (!ParseJson(text, file, doc, found)) {
    AddErrors(found, errors);
    return false;
  }
  JsonReader r(file, found);
  CarRecord car;
  car.file = file;
  r.CheckKeys(doc, "", {"name", "blurb", "price", "stats", "presets", "colors", "model"});
  r.String(doc, "", "name", car.name, true);
  if (car.name.size() > 40) r.Fail("name", "must be at most 40 characters, to fit the garage");
  r.String(doc, "", "blurb", car.blurb);
  if (car.blurb.size() > 120) r.Fail("blurb", "must be at most 120 characters");
  r.Integer(doc, "", "price", car.price, 0, 1000000, true);
  if (auto it = doc.find("stats"); it != doc.end()) {
    if (r.IsObject(*it, "stats")) {
      r.CheckKeys(*it, "stats", {"power", "speed", "handling"});
      r.Number(*it, "stats", "power", car.stats.power, 0, 1, true);
      r.Number(*it, "stats", "speed", car.stats.speed, 0, 1, true);
      r.Number(*it, "stats", "handling", car.stats.handling, 0, 1, true);
    }
  } else {
    r.Fail("stats", "is required: { \"power\": 0..1, \"speed\": 0..1, \"handling\": 0..1 }");
  }
  ReadPresetDir(r, doc, "", "presets", car.presetDir);
  car.look.name = car.name;
  ReadLook(r, doc, "", car.look);
  if (!found.empty()) {
    AddErrors(found, errors);
    return false;
  }
  out = std::move(car);
  return true;
}

CarCatalog LoadCarCatalog(const std::filesystem::path& assetsRoot) {
  CarCatalog catalog;
  for (int i = 0; i < kMaxCars; ++i) {
    const std::string file = engine::AssetPath(assetsRoot.string(), "cars/car" + std::to_string(i) + ".json");
    // The first gap ends the list: with car0, car1 and car3 present, car3 is not read.
    if (!engine::AssetExists(file)) break;
    CarRecord car = DefaultCar(i);
    car.file = file;
    std::string text, why;
    if (!engine::ReadAssetFile(file, text, why, 1 << 20)) {
      catalog.errors.push_back(file + ": cannot be read (" + why + "); the car keeps built-in values");
    } else if (ParseCarRecord(text, file, car, catalog.errors)) {
      LoadPresets(assetsRoot, file, "presets", car.presetDir, car.presets, catalog.errors);
    } else {
      // back() is this file's own message, since a failed parse adds at least one error; with
      // several, the last one gets the note.
      catalog.errors.back() += " (the car keeps built-in values until the file is mended)";
    }
    // Added even when broken, so a car's place in the list equals the number in its file name.
    catalog.cars.push_back(std::move(car));
  }
  if (catalog.cars.empty()) {
    catalog.errors.push_back(engine::AssetPath(assetsRoot.string(), "cars/car0.json") +
                             ": not found; the garage offers one built-in car");
    catalog.cars.push_back(DefaultCar(0));
  }
  // The first car is always owned and never for sale.
  if (catalog.cars[0].price != 0) {
    catalog.errors.push_back(catalog.cars[0].file + ": price: the first car is free; 0 is used instead of " +
                             std::to_string(catalog.cars[0].price));
    catalog.cars[0].price = 0;
  }
  ReadRivals(assetsRoot, catalog);
  return catalog;
}

// Negative levels use the first entry and levels past the end the last: with 5 entries, level 9
// reads entry 4. The reference points into the catalog or to a static empty set, so the caller
// must not hold it after rivals changes.
const Skidpan::KartPresetSet& CarCatalog::RivalPresets(int level, int kart) const {
  static const Skidpan::KartPresetSet none;
  if (rivals.empty() || kart < 0 || kart > 2) return none;
  size_t i = level < 0 ? 0 : std::min(static_cast<size_t>(level), rivals.size() - 1);
  return rivals[i].presets[kart];
}

const CarRecord& CarCatalog::Car(int i) const {
  static const CarRecord fallback = DefaultCar(0);
  // Needed before the clamp, whose upper limit would be -1 with no cars, below its lower limit of
  // 0. With 3 cars, 7 gives car 2 and -1 gives car 0.
  if (cars.empty()) return fallback;
  return cars[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(cars.size()) - 1))];
}

KartModel BuildCarModel(const CarLook& look) { return BuildKartModel(look.colors, look.shape); }

}  // namespace content::cars
