#pragma once
// Checks, before a run starts, that a file the run will write at its end
// (--report, --record, --screenshot) can be written, so a long run does not
// end by losing what it made. Nothing is created or changed by the check.
#include <string>

namespace engine {

// False with `error` saying why ("the folder /x does not exist", ...).
bool CheckOutputFile(const std::string& path, std::string& error);

}  // namespace engine
