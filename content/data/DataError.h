#pragma once
// What went wrong with a data file (a level, a car record, a kart preset):
// which file, which field, and why. Every reader in content/ reports this way.
#include <string>
#include <vector>

namespace content {

struct DataError {
  std::string file;    // path as given to the loader
  std::string field;   // JSON path such as "points[3].width"; empty for the whole file
  std::string reason;  // what was wrong and what is expected

  // "assets/levels/level00.json: points[3].width: must be a number from 4 to 40 (got -2)"
  std::string Message() const {
    std::string m = file;
    if (!field.empty()) m += (m.empty() ? "" : ": ") + field;
    m += (m.empty() ? "" : ": ") + reason;
    return m;
  }
};

// All messages, one per line.
inline std::string JoinMessages(const std::vector<DataError>& errors) {
  std::string out;
  for (const DataError& e : errors) {
    if (!out.empty()) out += '\n';
    out += e.Message();
  }
  return out;
}

}  // namespace content
