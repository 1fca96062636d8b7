/*
 * Dumps the JSON with one space per indent level, checking the stream after opening and after
 * writing, and describes a failure in error.
 */
#include "content/run_files/ReportFile.h"

#include <fstream>

namespace content {

bool WriteJsonReport(const std::string& path, const nlohmann::json& report, std::string& error) {
  std::ofstream out(path);
  if (!out) {
    error = "cannot write the report " + path + "; check the folder exists and is writable";
    return false;
  }
  out << report.dump(1) << '\n';
  if (!out) {
    error = "writing the report " + path + " failed (disk full?)";
    return false;
  }
  return true;
}

}  // namespace content
