/*
 * Turns the JSON text of a track into a TrackFile, or into a list of errors and no track.
 * LoadTrackFile reads the text and hands it to ParseTrackFile, which passes one JsonReader through
 * a reader for each section. The readers start from the defaults in the structs and report
 * problems into one shared error list instead of stopping, so a single run can show several
 * mistakes. The order matters: the points come first because track positions are checked against
 * their number, and the surfaces come before the terrain layers that name them.
 */
#include "content/track/TrackFile.h"

#include "content/track/JsonReader.h"
#include "engine/assets/AssetFile.h"

namespace content::track {

using Json = nlohmann::json;

// Builds a fresh list on each call, so ReadSurfaces can change its copy for one track without
// touching another. The values in a row follow the member order of SurfaceDef: name, friction,
// speed, alwaysSlide, colour. Friction and speed are both floats, so swapping them would still
// compile.
std::vector<SurfaceDef> DefaultSurfaces() {
  return {
      {"road", 1.0f, 1.0f, false, {0.30f, 0.31f, 0.34f, 1}},
      {"kerb", 0.95f, 1.0f, false, {0.85f, 0.12f, 0.10f, 1}},
      {"verge", 0.9f, 0.9f, false, {0.55f, 0.50f, 0.38f, 1}},
      {"wall", 1.0f, 1.0f, false, {0.20f, 0.45f, 0.85f, 1}},
      {"grass", 0.8f, 0.65f, false, {0.36f, 0.66f, 0.26f, 1}},
      {"dirt", 0.85f, 0.8f, true, {0.62f, 0.46f, 0.28f, 1}},
      {"sand", 0.7f, 0.5f, true, {0.90f, 0.80f, 0.52f, 1}},
  };
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. CheckKind matches against it exactly, upper and lower case included. A new kind needs
// an entry here to pass the parser, plus branches in PropMeshes::Prop and PropShapeOf for a mesh
// and shape of its own.
const std::vector<std::string>& PropKinds() {
  static const std::vector<std::string> kinds = {"tree", "pine", "bush", "rock", "tyres", "barrel", "cone",
                                                 "grandstand", "startArch", "flag", "palm", "cactus"};
  return kinds;
}

// HazardDef starts with the kind "oil", so a hazard that leaves out its kind passes CheckKind only
// as long as that default stays in this list.
const std::vector<std::string>& HazardKinds() {
  static const std::vector<std::string> kinds = {"oil"};
  return kinds;
}

// Returns a pointer into surfaces, or null for an unknown name. The pointer is good only until
// surfaces grows or the TrackFile is destroyed.
const SurfaceDef* TrackFile::FindSurface(std::string_view n) const {
  for (const SurfaceDef& s : surfaces)
    if (s.name == n) return &s;
  return nullptr;
}

namespace {

// How much one file may ask for. A level builds in well under a second; these
// keep a bad or hostile file from asking for minutes of building or gigabytes.
constexpr size_t kMaxSpans = 200;            // kerbs, walls
constexpr size_t kMaxJumps = 64;
// Counts the keys of the file's "surfaces" object, including those that only change a built-in
// one. With the 7 built-in surfaces a track holds at most 39.
constexpr size_t kMaxSurfaces = 32;          // added to the built-in ones
constexpr size_t kMaxItemBoxRows = 100;
// Limits the offsets of one row; with 100 rows that makes at most 800 boxes.
constexpr size_t kMaxBoxesPerRow = 8;
constexpr size_t kMaxBoostPads = 100;
constexpr size_t kMaxHazards = 100;
constexpr size_t kMaxObstacles = 300;
constexpr size_t kMaxDecorations = 1000;
constexpr size_t kMaxScatterEntries = 32;
// Needed besides the limit on entries: 32 entries of 5000 props each would otherwise add up to
// 160000.
constexpr size_t kMaxScatteredProps = 10000;  // the sum of every scatter count

// Reports a kind that is not in the list and names the allowed ones in the message. An empty kind
// returns without a message, so whether the field may be absent is up to the String call before
// it.
void CheckKind(JsonReader& r, const std::string& path, const std::string& kind, const std::vector<std::string>& kinds) {
  if (kind.empty()) return;
  for (const std::string& k : kinds)
    if (k == kind) return;
  std::string list;
  for (const std::string& k : kinds) list += (list.empty() ? "" : ", ") + k;
  r.Fail(JsonReader::Join(path, "kind"), "is \"" + kind + "\", not a known kind (" + list + ")");
}

// The caller comes here only when the file has a "road" object; otherwise the RoadDef defaults
// stand. It has to run before ParseTrackFile fills in the missing widths of the control points,
// which fall back to road.width.
void ReadRoad(JsonReader& r, const Json& j, RoadDef& road) {
  const std::string p = "road";
  if (!r.IsObject(j, p)) return;
  r.CheckKeys(j, p, {"width", "sampleSpacing", "kerbWidth", "vergeWidth", "color", "colorAlt", "lineColor",
                     "kerbColor", "kerbColorAlt", "wallColor", "wallColorAlt", "jumpColor"});
  r.Number(j, p, "width", road.width, 4, 40);
  r.Number(j, p, "sampleSpacing", road.sampleSpacing, 0.5f, 10);
  r.Number(j, p, "kerbWidth", road.kerbWidth, 0.3f, 4);
  r.Number(j, p, "vergeWidth", road.vergeWidth, 0.5f, 6);
  r.Colour(j, p, "color", road.color);
  r.Colour(j, p, "colorAlt", road.colorAlt);
  r.Colour(j, p, "lineColor", road.lineColor);
  r.Colour(j, p, "kerbColor", road.kerbColor);
  r.Colour(j, p, "kerbColorAlt", road.kerbColorAlt);
  r.Colour(j, p, "wallColor", road.wallColor);
  r.Colour(j, p, "wallColorAlt", road.wallColorAlt);
  r.Colour(j, p, "jumpColor", road.jumpColor);
}

// Leaves t.points empty when the array cannot be used or its length is outside 4 to 500.
// ParseTrackFile takes that as the sign to skip the sections that are placed by track position.
void ReadPoints(JsonReader& r, const Json& root, TrackFile& t) {
  const Json* arr = r.Array(root, "", "points", true);
  if (!arr) return;
  if (arr->size() < 4) {
    r.Fail("points", "needs at least 4 control points for a closed loop, got " + std::to_string(arr->size()));
    return;
  }
  if (arr->size() > 500) {
    r.Fail("points", "holds at most 500 control points, got " + std::to_string(arr->size()));
    return;
  }
  for (size_t i = 0; i < arr->size(); ++i) {
    const std::string p = JsonReader::Index("points", i);
    const Json& j = (*arr)[i];
    ControlPoint cp;
    if (r.IsObject(j, p)) {
      r.CheckKeys(j, p, {"x", "y", "z", "width", "bank"});
      r.Number(j, p, "x", cp.x, -5000, 5000, true);
      r.Number(j, p, "z", cp.z, -5000, 5000, true);
      r.Number(j, p, "y", cp.y, -200, 200);
      // A point without a width keeps 0 here; ParseTrackFile replaces it with the road's default
      // once the points are read.
      r.Number(j, p, "width", cp.width, 4, 40);
      r.Number(j, p, "bank", cp.bank, -30, 30);
    }
    // A point is added even when its entry is not an object. That keeps the indices in step with
    // the file, so later messages name the right point and track positions are checked against the
    // right count.
    t.points.push_back(cp);
  }
  // Neighbouring points on top of each other give the spline no direction.
  for (size_t i = 0; i < t.points.size(); ++i) {
    const ControlPoint& a = t.points[i];
    // The modulo pairs the last point with the first, since the track is a closed loop: with 10
    // points, i = 9 is compared with points[0], and the error is reported on points[0].
    const ControlPoint& b = t.points[(i + 1) % t.points.size()];
    float dx = a.x - b.x, dz = a.z - b.z;
    // Compares the squared distance on the ground plane, so height does not count. Points 0.6 m
    // apart in both x and z give 0.72 and are rejected; 0.8 m in both gives 1.28 and passes.
    if (dx * dx + dz * dz < 1.0f) {
      r.Fail(JsonReader::Index("points", (i + 1) % t.points.size()),
             "lies within 1 m of points[" + std::to_string(i) + "]; move it or remove it");
    }
  }
}

// Serves kerbs and walls alike; only walls may have a "height", so for kerbs that key is missing
// from the allowed ones. The argument n is the number of control points, which Position needs to
// check a track position. A "from" greater than "to" is accepted because a span may wrap: 9.5 to
// 0.5 on a track of 10 points runs across the start of the list.
void ReadSpans(JsonReader& r, const Json& root, const char* key, size_t n, bool walls, std::vector<Span>& out) {
  const Json* arr = r.Array(root, "", key, false, kMaxSpans);
  if (!arr) return;
  for (size_t i = 0; i < arr->size(); ++i) {
    const std::string p = JsonReader::Index(key, i);
    const Json& j = (*arr)[i];
    if (!r.IsObject(j, p)) continue;
    Span s;
    if (walls) {
      r.CheckKeys(j, p, {"from", "to", "side", "height"});
      r.Number(j, p, "height", s.height, 0.3f, 6);
    } else {
      r.CheckKeys(j, p, {"from", "to", "side"});
    }
    r.Position(j, p, "from", s.from, n);
    r.Position(j, p, "to", s.to, n);
    r.SideOf(j, p, "side", s.side, true);
    if (!j.contains("side")) r.Fail(JsonReader::Join(p, "side"), "is missing (\"left\", \"right\" or \"both\")");
    // Both keys must be present before the values are compared: a Span starts with from and to at
    // 0, so a missing pair would otherwise be reported as a span without length too.
    if (s.from == s.to && j.contains("from") && j.contains("to"))
      r.Fail(JsonReader::Join(p, "to"), "must differ from \"from\" (a span needs a length)");
    out.push_back(s);
  }
}

// A jump is placed by its lip, with the ramp before it and the drop after it. Fields left out keep
// the defaults of Jump, so an entry with just "at" gets a 12 m ramp that is 1.5 m high.
void ReadJumps(JsonReader& r, const Json& root, size_t n, std::vector<Jump>& out) {
  const Json* arr = r.Array(root, "", "jumps", false, kMaxJumps);
  if (!arr) return;
  for (size_t i = 0; i < arr->size(); ++i) {
    const std::string p = JsonReader::Index("jumps", i);
    const Json& j = (*arr)[i];
    if (!r.IsObject(j, p)) continue;
    Jump jp;
    r.CheckKeys(j, p, {"at", "rampLength", "height", "dropLength"});
    r.Position(j, p, "at", jp.at, n);
    r.Number(j, p, "rampLength", jp.rampLength, 3, 60);
    r.Number(j, p, "height", jp.height, 0.2f, 6);
    r.Number(j, p, "dropLength", jp.dropLength, 1, 30);
    out.push_back(jp);
  }
}

// Starts from the built-in surfaces and applies the file's entries on top. A key that matches a
// built-in name changes only the fields it gives: "grass" with just a friction keeps its speed of
// 0.65 and its colour. Any other key adds a surface.
void ReadSurfaces(JsonReader& r, const Json& root, std::vector<SurfaceDef>& out) {
  out = DefaultSurfaces();
  auto it = root.find("surfaces");
  if (it == root.end()) return;
  if (!r.IsObject(*it, "surfaces")) return;
  if (it->size() > kMaxSurfaces) {
    r.Fail("surfaces", "holds at most " + std::to_string(kMaxSurfaces) + " entries, got " + std::to_string(it->size()));
    return;
  }
  for (auto s = it->begin(); s != it->end(); ++s) {
    const std::string p = JsonReader::Join("surfaces", s.key());
    if (!r.IsObject(*s, p)) continue;
    SurfaceDef* spec = nullptr;
    // The lookup is repeated for each key because the push_back below can move the elements; spec
    // must not be kept from one round to the next.
    for (SurfaceDef& e : out)
      if (e.name == s.key()) spec = &e;
    if (!spec) {
      // An added surface starts from the SurfaceDef defaults: friction 1, speed 1, no constant
      // sliding and white.
      SurfaceDef added;
      added.name = s.key();
      out.push_back(added);
      spec = &out.back();
    }
    r.CheckKeys(*s, p, {"friction", "speed", "alwaysSlide", "color"});
    r.Number(*s, p, "friction", spec->friction, 0, 2);
    r.Number(*s, p, "speed", spec->speed, 0, 2);
    r.Bool(*s, p, "alwaysSlide", spec->alwaysSlide);
    r.Colour(*s, p, "color", spec->color);
  }
}

// Needs t.surfaces to be filled already, because each layer name is looked up there. Without a
// "terrain" object the defaults stay, including the layers grass, dirt and sand.
void ReadTerrain(JsonReader& r, const Json& root, TrackFile& t) {
  auto it = root.find("terrain");
  if (it == root.end()) return;
  const Json& j = *it;
  const std::string p = "terrain";
  if (!r.IsObject(j, p)) return;
  TerrainDef& s = t.terrain;
  r.CheckKeys(j, p, {"margin", "cellSize", "shoulder", "blend", "baseHeight", "hillHeight", "hillSize",
                     "rimHeight", "layers"});
  r.Number(j, p, "margin", s.margin, 10, 500);
  r.Number(j, p, "cellSize", s.cellSize, 1, 10);
  r.Number(j, p, "shoulder", s.shoulder, 0, 30);
  r.Number(j, p, "blend", s.blend, 1, 200);
  r.Number(j, p, "baseHeight", s.baseHeight, -100, 100);
  r.Number(j, p, "hillHeight", s.hillHeight, 0, 50);
  r.Number(j, p, "hillSize", s.hillSize, 10, 1000);
  r.Number(j, p, "rimHeight", s.rimHeight, 0, 100);
  if (const Json* layers = r.Array(j, p, "layers")) {
    // A given list replaces the default layers as a whole; without the clear its names would be
    // added after grass, dirt and sand.
    s.layers.clear();
    if (layers->size() < 2 || layers->size() > 8)
      r.Fail(JsonReader::Join(p, "layers"),
             "needs 2 to 8 surface names (ground, road-side, ...), got " + std::to_string(layers->size()));
    for (size_t i = 0; i < layers->size(); ++i) {
      const Json& l = (*layers)[i];
      const std::string lp = JsonReader::Index(JsonReader::Join(p, "layers"), i);
      if (!l.is_string()) {
        r.Fail(lp, "must be a surface name");
        continue;
      }
      if (!t.FindSurface(l.get<std::string>()))
        r.Fail(lp, "names no surface (\"" + l.get<std::string>() + "\"); use one of \"surfaces\" or a built-in one");
      // An unknown name is stored as well, which does no harm: the error just reported keeps the
      // whole track from being returned.
      s.layers.push_back(l.get<std::string>());
    }
  }
}

// Unlike the terrain and route sections, this one must be present, since no sensible position for
// the line can be assumed. The points must be read first because "at" is checked against their
// number.
void ReadStart(JsonReader& r, const Json& root, TrackFile& t) {
  auto it = root.find("start");
  if (it == root.end()) {
    r.Fail("start", "is missing (where the start/finish line is: {\"at\": track position})");
    return;
  }
  const Json& j = *it;
  if (!r.IsObject(j, "start")) return;
  StartDef& s = t.start;
  r.CheckKeys(j, "start", {"at", "firstRow", "slotGap", "columnSpacing", "playerSlot"});
  r.Position(j, "start", "at", s.at, t.points.size());
  r.Number(j, "start", "firstRow", s.firstRow, 2, 50);
  r.Number(j, "start", "slotGap", s.slotGap, 2, 30);
  r.Number(j, "start", "columnSpacing", s.columnSpacing, 1, 20);
  r.Integer(j, "start", "playerSlot", s.playerSlot, 0, 3);
}

void ReadRoute(JsonReader& r, const Json& root, TrackFile& t) {
  auto it = root.find("route");
  if (it == root.end()) return;
  const Json& j = *it;
  if (!r.IsObject(j, "route")) return;
  r.CheckKeys(j, "route", {"waypointSpacing", "waypointRadius", "checkpointSpacing"});
  r.Number(j, "route", "waypointSpacing", t.route.waypointSpacing, 4, 100);
  r.Number(j, "route", "waypointRadius", t.route.waypointRadius, 0, 50);
  r.Number(j, "route", "checkpointSpacing", t.route.checkpointSpacing, 20, 1000);
  // Compares the final values, defaults included. A file that sets only waypointSpacing to 80
  // fails here, because checkpointSpacing is still 75.
  if (t.route.checkpointSpacing < t.route.waypointSpacing)
    r.Fail("route.checkpointSpacing", "must be at least route.waypointSpacing (checkpoints sit on waypoints)");
}

// Reads everything that is placed along the track: item boxes, boost pads, hazards, obstacles,
// decorations and scattered props. Entries that are not objects are reported and skipped, while an
// entry with a bad field is still added, as the error list decides in the end whether the track is
// used.
void ReadPlacements(JsonReader& r, const Json& root, TrackFile& t) {
  const size_t n = t.points.size();
  if (const Json* arr = r.Array(root, "", "itemBoxes", false, kMaxItemBoxRows)) {
    for (size_t i = 0; i < arr->size(); ++i) {
      const std::string p = JsonReader::Index("itemBoxes", i);
      const Json& j = (*arr)[i];
      if (!r.IsObject(j, p)) continue;
      ItemBoxRow row;
      r.CheckKeys(j, p, {"at", "offsets", "item", "ammo", "cooldown"});
      r.Position(j, p, "at", row.at, n);
      r.String(j, p, "item", row.item);
      r.Integer(j, p, "ammo", row.ammo, 1, 10);
      r.Number(j, p, "cooldown", row.cooldown, 0.1f, 60);
      if (const Json* offs = r.Array(j, p, "offsets", false, kMaxBoxesPerRow)) {
        // Given offsets replace the default row of -4, 0 and 4. An empty array therefore leaves a
        // row without boxes.
        row.offsets.clear();
        for (size_t k = 0; k < offs->size(); ++k) {
          const std::string op = JsonReader::Index(JsonReader::Join(p, "offsets"), k);
          // The type is tested first because get would throw on a string or an object. The range
          // is checked on the double, before the value is narrowed to a float.
          if (!(*offs)[k].is_number() || std::abs((*offs)[k].get<double>()) > 20) {
            r.Fail(op, "must be a number from -20 to 20 (metres right of the centre line)");
            continue;
          }
          row.offsets.push_back((*offs)[k].get<float>());
        }
      }
      t.itemBoxes.push_back(row);
    }
  }
  if (const Json* arr = r.Array(root, "", "boostPads", false, kMaxBoostPads)) {
    for (size_t i = 0; i < arr->size(); ++i) {
      const std::string p = JsonReader::Index("boostPads", i);
      const Json& j = (*arr)[i];
      if (!r.IsObject(j, p)) continue;
      BoostPadDef b;
      r.CheckKeys(j, p, {"at", "offset", "length", "width", "amount", "force", "continuous"});
      r.Position(j, p, "at", b.at, n);
      r.Number(j, p, "offset", b.offset, -20, 20);
      r.Number(j, p, "length", b.length, 1, 30);
      r.Number(j, p, "width", b.width, 1, 20);
      r.Number(j, p, "amount", b.amount, 0, 10);
      r.Number(j, p, "force", b.force, 0, 50);
      r.Bool(j, p, "continuous", b.continuous);
      t.boostPads.push_back(b);
    }
  }
  if (const Json* arr = r.Array(root, "", "hazards", false, kMaxHazards)) {
    for (size_t i = 0; i < arr->size(); ++i) {
      const std::string p = JsonReader::Index("hazards", i);
      const Json& j = (*arr)[i];
      if (!r.IsObject(j, p)) continue;
      HazardDef h;
      r.CheckKeys(j, p, {"at", "offset", "kind", "radius", "spinCount"});
      r.Position(j, p, "at", h.at, n);
      r.Number(j, p, "offset", h.offset, -20, 20);
      r.String(j, p, "kind", h.kind);
      r.Number(j, p, "radius", h.radius, 0.3f, 10);
      r.Integer(j, p, "spinCount", h.spinCount, 1, 5);
      CheckKind(r, p, h.kind, HazardKinds());
      t.hazards.push_back(h);
    }
  }
  // Obstacles and decorations share one format and differ only in their key, target list, sideways
  // reach and number allowed. The range is symmetric, so an obstacle may lie up to 60 m to the
  // left or right of the centre line and a decoration up to 300 m.
  auto props = [&](const char* key, std::vector<PropDef>& out, float maxOffset, size_t maxCount) {
    const Json* arr = r.Array(root, "", key, false, maxCount);
    if (!arr) return;
    for (size_t i = 0; i < arr->size(); ++i) {
      const std::string p = JsonReader::Index(key, i);
      const Json& j = (*arr)[i];
      if (!r.IsObject(j, p)) continue;
      PropDef s;
      r.CheckKeys(j, p, {"at", "offset", "kind", "size"});
      r.Position(j, p, "at", s.at, n);
      r.Number(j, p, "offset", s.offset, -maxOffset, maxOffset);
      r.String(j, p, "kind", s.kind, true);
      r.Number(j, p, "size", s.size, 0.1f, 50);
      CheckKind(r, p, s.kind, PropKinds());
      out.push_back(s);
    }
  };
  props("obstacles", t.obstacles, 60, kMaxObstacles);
  props("decorations", t.decorations, 300, kMaxDecorations);
  // Adds up the counts of all scatter entries, since each may be within its own limit while the
  // sum is not: 5000, 4000 and 2000 make 11000, which is over 10000.
  size_t scattered = 0;
  if (const Json* arr = r.Array(root, "", "scatter", false, kMaxScatterEntries)) {
    for (size_t i = 0; i < arr->size(); ++i) {
      const std::string p = JsonReader::Index("scatter", i);
      const Json& j = (*arr)[i];
      if (!r.IsObject(j, p)) continue;
      ScatterDef s;
      r.CheckKeys(j, p, {"kind", "count", "minOffset", "maxOffset", "minSize", "maxSize"});
      r.String(j, p, "kind", s.kind, true);
      r.Integer(j, p, "count", s.count, 0, 5000, true);
      r.Number(j, p, "minOffset", s.minOffset, 0, 500);
      r.Number(j, p, "maxOffset", s.maxOffset, 0, 500);
      r.Number(j, p, "minSize", s.minSize, 0.1f, 50);
      r.Number(j, p, "maxSize", s.maxSize, 0.1f, 50);
      CheckKind(r, p, s.kind, PropKinds());
      // Defaults take part here as well: a maxOffset of 10 alone fails, because minOffset is 14
      // unless the file sets it.
      if (s.maxOffset < s.minOffset) r.Fail(JsonReader::Join(p, "maxOffset"), "must be at least minOffset");
      if (s.maxSize < s.minSize) r.Fail(JsonReader::Join(p, "maxSize"), "must be at least minSize");
      t.scatter.push_back(s);
      // The clamp keeps a negative count from turning into a huge number in the unsigned sum.
      scattered += size_t(std::max(0, s.count));
    }
    if (scattered > kMaxScatteredProps)
      r.Fail("scatter", "places at most " + std::to_string(kMaxScatteredProps) + " props in all, got " +
                            std::to_string(scattered) + "; lower the counts");
  }
}

// "line 3, column 14" from a byte offset into the text.
std::string Where(std::string_view text, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

}  // namespace

// Returns early only when the text is not JSON or not an object, as there is nothing to read then.
// Later problems are collected, and the track is set only if there are none.
TrackFileResult ParseTrackFile(std::string_view text, std::string fileName) {
  TrackFileResult result;
  // The reader is given result.errors to report into, so what the section readers report ends up
  // in the returned result.
  JsonReader r(fileName, result.errors);
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // This handler must stay before the one for Json::exception, the base class, which would
    // otherwise catch syntax errors too and lose their byte position.
    std::string what = e.what();
    // nlohmann's message ends with the useful part after "syntax error while parsing value - ".
    auto dash = what.rfind(" - ");
    std::string detail = dash == std::string::npos ? what : what.substr(dash + 3);
    r.Fail("", "is not valid JSON at " + Where(text, e.byte) + ": " + detail);
    return result;
  } catch (const Json::exception& e) {
    // A number beyond the range of a double (1e400) and the like.
    std::string what = e.what();
    // Drops the library's bracketed error id at the start and keeps the readable rest; a message
    // without a bracket is used whole.
    auto bracket = what.find("] ");
    r.Fail("", "is not valid JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2)));
    return result;
  }
  if (!root.is_object()) {
    r.Fail("", "must hold a JSON object ({ \"name\": ..., \"points\": [...] , ... })");
    return result;
  }

  TrackFile t;
  t.file = fileName;
  r.CheckKeys(root, "", {"name", "seed", "road", "points", "kerbs", "walls", "jumps", "surfaces", "terrain",
                         "start", "route", "itemBoxes", "boostPads", "hazards", "obstacles", "decorations",
                         "scatter"});
  r.String(root, "", "name", t.name, true);
  r.Unsigned(root, "", "seed", t.seed);
  if (auto it = root.find("road"); it != root.end()) ReadRoad(r, *it, t.road);
  ReadPoints(r, root, t);
  const size_t n = t.points.size();
  // Without usable points no track position can be checked, and every placed item would add an
  // error that only follows from the first. The surfaces, terrain and route do not depend on the
  // points and are checked either way.
  if (n >= 4) {
    for (ControlPoint& cp : t.points)
      if (cp.width == 0) cp.width = t.road.width;
    ReadSpans(r, root, "kerbs", n, false, t.kerbs);
    ReadSpans(r, root, "walls", n, true, t.walls);
    ReadJumps(r, root, n, t.jumps);
    ReadStart(r, root, t);
    ReadPlacements(r, root, t);
  }
  // Has to come before ReadTerrain, which checks its layer names against this list.
  ReadSurfaces(r, root, t.surfaces);
  ReadTerrain(r, root, t);
  ReadRoute(r, root, t);
  // A single error withholds the whole track, so callers never get a partly checked one. The move
  // leaves t empty, which is fine as it is not used again.
  if (result.errors.empty()) result.track = std::move(t);
  return result;
}

// A file that cannot be read gives the same kind of result as one with bad content: no track and
// one error, with an empty field name because the whole file is meant. Callers need to check only
// ok().
TrackFileResult LoadTrackFile(const std::filesystem::path& path) {
  std::string text, why;
  if (!engine::ReadAssetFile(path.string(), text, why)) {
    TrackFileResult result;
    result.errors.push_back({path.string(), "", "cannot be opened or read (" + why + "); check the path"});
    return result;
  }
  return ParseTrackFile(text, path.string());
}

}  // namespace content::track
