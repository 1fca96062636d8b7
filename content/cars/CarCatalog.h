#pragma once
// content/cars: the garage's cars and the computer karts' looks, read from
// assets/cars/. Each car is one file, carN.json (car0 first, numbered without
// gaps):
//
//   { "name": "Pebble", "price": 0,
//     "stats": { "power": 0.3, "speed": 0.35, "handling": 0.7 },   each 0..1, for the garage's bars
//     "presets": "presets/cars/pebble",   a preset folder under assets/ (any of the ten records;
//                                          records it leaves out keep the kart's own values)
//     "colors": { "body": "#e8322b", "accent": ..., "chassis", "seat", "suit", "helmet", "visor", "tyre", "rim" },
//     "model": { "noseLength", "bodyHeight", "podWidth", "frontWing", "rearWing", "rollBar",
//                "exhausts", "frontTyreWidth", "rearTyreWidth" },
//     "blurb": "one line for the garage" }
//
// rivals.json holds the computer karts: three looks (name, colors, model) and,
// per level, the preset folder of each of the three karts, which sets how hard
// the level is to win. Computer karts get no other help.
//
// A broken file never stops the game: its car keeps the built-in defaults
// (name "Car N", price N * 1000, the default kart) and the catalog's errors
// say which file and field was wrong.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/kart_model/KartModel.h"
#include "content/presets/KartPresetFiles.h"

namespace content::cars {

struct CarStats {
  float power = 0.5f;     // 0..1: how hard it pulls (acceleration)
  float speed = 0.5f;     // 0..1: top speed
  float handling = 0.5f;  // 0..1: steering and grip
};

struct CarLook {
  std::string name;
  KartModelColors colors;
  KartModelShape shape;
};

struct CarRecord {
  std::string file;  // where it was read from
  std::string name;
  std::string blurb;
  int price = 0;  // coins; car 0 is always free
  CarStats stats;
  std::string presetDir;  // relative to the assets folder; empty: the kart's own values
  Skidpan::KartPresetSet presets;
  CarLook look;
};

struct RivalLevel {
  std::string presetDirs[3];
  Skidpan::KartPresetSet presets[3];
};

struct CarCatalog {
  std::vector<CarRecord> cars;     // garage order; never empty once loaded
  CarLook rivalLooks[3];           // computer karts 0, 1 and 2
  std::vector<RivalLevel> rivals;  // per level index; levels past the end use the last entry
  std::vector<std::string> errors; // one line per problem: file, field, what is wrong

  // The presets of computer kart `kart` (0..2) on `level`; an empty set when there are none.
  const Skidpan::KartPresetSet& RivalPresets(int level, int kart) const;
  // Car i, clamped to the list.
  const CarRecord& Car(int i) const;
};

// Most cars a catalog reads (car0.json .. car15.json).
constexpr int kMaxCars = 16;

// Reads assets/cars/ under `assetsRoot` (the folder that holds cars/, levels/
// and presets/). Always gives at least one car; problems go to `errors`.
CarCatalog LoadCarCatalog(const std::filesystem::path& assetsRoot);

// Parses one car record; false with errors ("file: field: reason") when broken.
// Presets are not loaded here (see LoadCarCatalog).
bool ParseCarRecord(std::string_view json, const std::string& file, CarRecord& out, std::vector<std::string>& errors);

// The car's low-poly model in its colours.
KartModel BuildCarModel(const CarLook& look);

}  // namespace content::cars
