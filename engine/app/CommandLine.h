#pragma once
// The game's command line: the options every run understands, plus the options
// that registered scenes declare for themselves (e.g. the kart lab's --ground).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct OptionDef {
  std::string name;      // without the leading "--"
  std::string argument;  // empty for a flag, else the argument's name for the usage ("FILE")
  std::string help;
  bool writesFile = false;  // the argument names a file the run writes (checked before the run)
};

struct AppOptions {
  bool headless = false;
  long frames = -1;       // stop after this many frames (-1: no limit)
  double seconds = -1.0;  // stop after this much game time (-1: no limit)
  uint64_t seed = 1;
  std::string dataDir;    // empty: the default data folder
  std::string screenshot; // PNG written after the last frame
  std::string scene;      // first scene to run; empty: the game
  std::string report;     // JSON report written by scenes that make one
  std::string assetsDir;  // the game's data (levels, presets, fonts); set by the executable
  int width = 1280;
  int height = 720;
  bool sizeGiven = false;  // --size was on the command line (else the window fits the display)
  bool fullscreen = false;
  std::string quality;    // "low", "medium" or "high"; empty: the saved choice or the default
  // Scene-declared options that were given: name -> value ("" for flags).
  std::map<std::string, std::string, std::less<>> extra;

  bool Has(std::string_view name) const { return extra.find(name) != extra.end(); }
  std::string Get(std::string_view name, std::string_view fallback = "") const {
    auto it = extra.find(name);
    return it != extra.end() ? it->second : std::string(fallback);
  }
};

enum class ParseOutcome { Run, Help, Version, Error };

// Parses argv. On Error, `error` says which argument was wrong and why.
ParseOutcome ParseCommandLine(int argc, const char* const* argv, const std::vector<OptionDef>& extraOptions,
                              AppOptions& out, std::string& error);

// The usage text: common options, then the scene options.
std::string UsageText(std::string_view program, const std::vector<OptionDef>& extraOptions);

}  // namespace engine
