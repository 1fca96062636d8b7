#pragma once
// Drive scripts for the kart lab: a list of segments, each holding its controls
// for a time, e.g.
//   [{"t": 3, "accel": 1}, {"t": 2.5, "accel": 1, "steer": 1, "drift": true}]
// Missing controls are 0 or false; "boost": true holds the boost button and
// "spinout": "Yaw" (or "Pitch", "Roll") spins the kart out as the segment starts.
// Items, as the segment starts: "give": "Rocket" (a kind of assets/items/kinds.json)
// with "ammo": N (1 to 10, default 1) puts that item in the kart's holder, and
// "cast": true uses the held item (after the give of the same segment).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "kart/Markers.h"

namespace content {

struct DriveSegment {
  float t = 0;  // seconds
  float accel = 0, brake = 0, steer = 0;
  bool drift = false, boost = false;
  std::optional<Skidpan::SpinAxis> spinout;
  std::string give;  // item kind given as the segment starts; empty: none
  int ammo = 1;
  bool cast = false;  // use the held item as the segment starts
};

struct DriveScript {
  std::vector<DriveSegment> segments;
  float Duration() const;
  // The segment active at time (the last one after the end); nullptr when empty.
  const DriveSegment* At(float time, int* index = nullptr) const;
};

// A script holds at most this many segments and runs at most this long in all.
inline constexpr size_t kMaxDriveSegments = 1000;
inline constexpr float kMaxDriveSeconds = 600;

// False with error saying which segment and field is wrong.
bool ParseDriveScript(const std::string& text, DriveScript& out, std::string& error);
bool LoadDriveScript(const std::string& path, DriveScript& out, std::string& error);

}  // namespace content
