#pragma once
// What went wrong with a track file: which file, which field, and why.
#include <string>
#include <vector>

namespace content::track {

struct TrackError {
  std::string file;    // path as given to the loader
  std::string field;   // JSON path such as "points[3].width"; empty for the whole file
  std::string reason;  // what was wrong and what is expected

  // "assets/levels/level00.json: points[3].width: must be a number from 4 to 40 (got -2)"
  std::string Message() const {
    std::string m = file;
    if (!field.empty()) m += ": " + field;
    m += ": " + reason;
    return m;
  }
};

// All messages, one per line.
inline std::string JoinMessages(const std::vector<TrackError>& errors) {
  std::string out;
  for (const TrackError& e : errors) {
    if (!out.empty()) out += '\n';
    out += e.Message();
  }
  return out;
}

}  // namespace content::track
