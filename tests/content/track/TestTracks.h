#pragma once
// Small track descriptions for the generator's tests.
#include <nlohmann/json.hpp>

#include <string>

namespace content::track::testing {

// A valid loop of about 600 m: a rounded rectangle driven clockwise, one kerb,
// one wall, a jump, item boxes, a pad, a hazard and some scatter.
inline nlohmann::json BaseTrack() {
  return nlohmann::json::parse(R"({
    "name": "Test Oval",
    "seed": 3,
    "road": { "width": 12 },
    "points": [
      { "x": 0, "z": 0 }, { "x": 0, "z": 100 }, { "x": 30, "z": 150, "bank": 5 }, { "x": 100, "z": 160, "y": 2 },
      { "x": 150, "z": 120, "y": 3 }, { "x": 150, "z": 20 }, { "x": 120, "z": -30 }, { "x": 50, "z": -40 }
    ],
    "kerbs": [ { "from": 1.5, "to": 3.5, "side": "both" } ],
    "walls": [ { "from": 1.6, "to": 3.4, "side": "left", "height": 1.2 }, { "from": 5.5, "to": 6.5, "side": "right" } ],
    "jumps": [ { "at": 4.6, "rampLength": 10, "height": 1.2, "dropLength": 3 } ],
    "terrain": { "margin": 30, "cellSize": 3 },
    "start": { "at": 0.5 },
    "itemBoxes": [ { "at": 0.8, "offsets": [-3, 0, 3] } ],
    "boostPads": [ { "at": 5.2 } ],
    "hazards": [ { "at": 6.0, "offset": 2 } ],
    "obstacles": [ { "at": 2.5, "offset": -15, "kind": "tyres" } ],
    "scatter": [ { "kind": "tree", "count": 20, "minOffset": 16, "maxOffset": 25 } ]
  })");
}

inline std::string Dump(const nlohmann::json& j) { return j.dump(); }

}  // namespace content::track::testing
