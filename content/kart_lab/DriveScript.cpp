/*
 * Turns a JSON list of timed control segments into a DriveScript and finds the segment in force at
 * a given time. Segments lie end to end, so a segment's start is the sum of the times before it
 * and is not stored. LoadDriveScript reads a file whole and hands its text to ParseDriveScript,
 * which checks the segments in turn and stops at the first mistake. The caller's script is
 * replaced only after the last check has passed, so a failed load leaves it as it was.
 */
#include "content/kart_lab/DriveScript.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace content {

using nlohmann::json;

float DriveScript::Duration() const {
  float d = 0;
  for (auto& s : segments) d += s.t;
  return d;
}

// A segment runs up to but not including its end: with times 3 and 2.5, time 2.9 gives index 0,
// 3.0 gives index 1, and 5.5 or later stays on index 1. An empty script leaves index unset.
const DriveSegment* DriveScript::At(float time, int* index) const {
  if (segments.empty()) return nullptr;
  float end = 0;
  for (size_t i = 0; i < segments.size(); ++i) {
    end += segments[i].t;
    if (time < end) {
      if (index) *index = int(i);
      return &segments[i];
    }
  }
  if (index) *index = int(segments.size()) - 1;
  return &segments.back();
}

bool ParseDriveScript(const std::string& text, DriveScript& out, std::string& error) {
  // With exceptions turned off by the last argument, bad text comes back as a discarded value
  // instead of a throw.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "the drive script is not valid JSON";
    return false;
  }
  if (!j.is_array()) {
    error = "the drive script must be a JSON list of segments like [{\"t\": 3, \"accel\": 1}]";
    return false;
  }
  // The lab reports every physics step, so the script's length sets the report's size.
  if (j.size() > kMaxDriveSegments) {
    error = "the drive script holds " + std::to_string(j.size()) + " segments; at most " +
            std::to_string(kMaxDriveSegments) + " are read";
    return false;
  }
  DriveScript script;
  double total = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    const json& s = j[i];
    std::string where = "segment " + std::to_string(i + 1);
    if (!s.is_object()) {
      error = where + ": must be an object";
      return false;
    }
    DriveSegment seg;
    bool hasT = false;
    // Only keys that are present are visited, so missing controls keep the DriveSegment defaults.
    // An unknown key is an error, so a misspelt control cannot pass as a missing one.
    for (auto it = s.begin(); it != s.end(); ++it) {
      const std::string& k = it.key();
      auto number = [&](float& f, float lo, float hi) {
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
          error = where + ", \"" + k + "\": expected a number";
          return false;
        }
        // Compared as a double with both ends allowed: steer takes exactly -1 and 1, while 1.01 is
        // refused, not clamped.
        double d = it->get<double>();
        if (d < lo || d > hi) {
          error = where + ", \"" + k + "\": " + std::to_string(d) + " is outside " + std::to_string(lo) +
                  ".." + std::to_string(hi);
          return false;
        }
        f = float(d);
        return true;
      };
      auto flag = [&](bool& b) {
        if (!it->is_boolean()) {
          error = where + ", \"" + k + "\": expected true or false";
          return false;
        }
        b = it->get<bool>();
        return true;
      };
      bool ok = true;
      if (k == "t")
        ok = number(seg.t, 0, kMaxDriveSeconds), hasT = true;
      else if (k == "accel")
        ok = number(seg.accel, 0, 1);
      else if (k == "brake")
        ok = number(seg.brake, 0, 1);
      else if (k == "steer")
        ok = number(seg.steer, -1, 1);
      else if (k == "drift")
        ok = flag(seg.drift);
      else if (k == "boost")
        ok = flag(seg.boost);
      else if (k == "cast")
        ok = flag(seg.cast);
      else if (k == "give") {
        if (!it->is_string() || it->get<std::string>().empty() || it->get<std::string>().size() > 64) {
          error = where + ", \"give\": expected the name of an item kind such as \"Rocket\"";
          return false;
        }
        seg.give = it->get<std::string>();
      } else if (k == "ammo") {
        // Tested as 64 bits before narrowing, so a huge number cannot wrap into the range. 2.0 is
        // refused too, since the parser reads it as a float.
        if (!it->is_number_integer() || it->get<int64_t>() < 1 || it->get<int64_t>() > 10) {
          error = where + ", \"ammo\": expected a whole number from 1 to 10";
          return false;
        }
        seg.ammo = int(it->get<int64_t>());
      } else if (k == "spinout") {
        std::string v = it->is_string() ? it->get<std::string>() : "";
        if (v == "Yaw")
          seg.spinout = Skidpan::SpinAxis::Yaw;
        else if (v == "Pitch")
          seg.spinout = Skidpan::SpinAxis::Pitch;
        else if (v == "Roll")
          seg.spinout = Skidpan::SpinAxis::Roll;
        else {
          error = where + ", \"spinout\": expected \"Yaw\", \"Pitch\" or \"Roll\"";
          return false;
        }
      } else {
        error =
            where + ": unknown control \"" + k + "\" (known: t, accel, brake, steer, drift, boost, spinout, give, ammo, cast)";
        return false;
      }
      if (!ok) return false;
    }
    // A time of 0 is allowed, so seg.t alone cannot tell a given 0 from a missing time; hasT does.
    if (!hasT) {
      error = where + ": needs a time \"t\" in seconds";
      return false;
    }
    // Times of 400 and 250 fail at segment 2, where the sum reaches 650; a sum of exactly 600
    // passes.
    total += seg.t;
    if (total > kMaxDriveSeconds) {
      error = where + ": the script would run past " + std::to_string(int(kMaxDriveSeconds)) +
              " seconds in all; shorten it or split it into several runs";
      return false;
    }
    script.segments.push_back(seg);
  }
  if (script.segments.empty()) {
    error = "the drive script has no segments";
    return false;
  }
  out = std::move(script);
  return true;
}

bool LoadDriveScript(const std::string& path, DriveScript& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the drive script " + path;
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (!ParseDriveScript(ss.str(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace content
