#pragma once
// Writes a run's JSON report to a file, one level of indent a line.
#include <nlohmann/json.hpp>
#include <string>

namespace content {

// False with a message naming the file when it cannot be opened or written.
bool WriteJsonReport(const std::string& path, const nlohmann::json& report, std::string& error);

}  // namespace content
