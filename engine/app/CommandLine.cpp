/*
 * Turns argv into AppOptions and writes the usage text, both from the same kind of table: the
 * common options held here and the scene options passed in. The parser walks the arguments once,
 * looks each name up, takes its value from behind "=" or from the next argument, then checks and
 * stores it. The first bad argument ends the walk with a message in `error`; what was stored
 * before it stays in `out`.
 */
#include "engine/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {
namespace {

// Built on first use and kept for the whole process, so pointers into the table stay valid. An
// option added here also needs a branch in ParseCommandLine, or its value lands in `extra`.
const std::vector<OptionDef>& CommonOptions() {
  static const std::vector<OptionDef> options = {
      {"help", "", "print this text and exit"},
      {"version", "", "print the version and exit"},
      {"headless", "", "no window and no sound; fixed frame length, runs as fast as it can"},
      {"frames", "N", "stop after N frames"},
      {"seconds", "S", "stop after S seconds of game time"},
      {"seed", "N", "seed of the random numbers (same seed and inputs, same race)"},
      {"data-dir", "DIR", "folder of the saved progress (default $XDG_DATA_HOME/skidpan)"},
      {"screenshot", "FILE.png", "save the last drawn frame as PNG and exit"},
      {"scene", "NAME", "start in the named scene instead of the game"},
      {"report", "FILE.json", "write what happened as JSON (scenes that report)"},
      {"size", "WxH", "window size in pixels (default 1280x720, smaller on a smaller display)"},
      {"fullscreen", "", "start in fullscreen"},
      {"quality", "low|medium|high", "graphics quality for this run (default: the saved choice, else low on a software renderer, high on a GPU)"},
  };
  return options;
}

// Limits of a run's length: about 46 hours of frames at 60 a second, 27 hours of game time.
constexpr long kMaxFrames = 10'000'000;
constexpr double kMaxSeconds = 100'000;

template <class T>
bool ParseNumber(std::string_view s, T& out) {
  // from_chars stops at the first character it cannot use, so "12x" leaves p before the end and
  // fails. Leading spaces and a plus sign fail too, as does a number too large for T.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double& out) {
  // stod throws on text without a number and on overflow; both become false. For "1.5s" it uses 3
  // of 4 characters, which fails the length test.
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

}  // namespace

ParseOutcome ParseCommandLine(int argc, const char* const* argv, const std::vector<OptionDef>& extraOptions,
                              AppOptions& out, std::string& error) {
  // Common options are searched first, so a scene option of the same name is never reached.
  auto find = [&](std::string_view name) -> const OptionDef* {
    for (auto& o : CommonOptions())
      if (o.name == name) return &o;
    for (auto& o : extraOptions)
      if (o.name == name) return &o;
    return nullptr;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.size() < 3 || arg.substr(0, 2) != "--") {
      error = "unexpected argument \"" + std::string(arg) + "\"";
      return ParseOutcome::Error;
    }
    std::string name(arg.substr(2));
    std::string value;
    bool inlineValue = false;
    // Only the first "=" splits: "--name=a=b" gives the value "a=b". inlineValue records that
    // there was one, since "--name=" carries an empty value that still counts as given.
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    const OptionDef* spec = find(name);
    if (!spec) {
      error = "unknown option \"--" + name + "\"";
      return ParseOutcome::Error;
    }
    if (!spec->argument.empty() && !inlineValue) {
      if (i + 1 >= argc) {
        error = "option --" + name + " needs " + spec->argument;
        return ParseOutcome::Error;
      }
      // The next argument is taken whole, even when it begins with a dash, so "--frames -5"
      // reaches the range check and is reported there.
      value = argv[++i];
    } else if (spec->argument.empty() && inlineValue) {
      error = "option --" + name + " takes no value";
      return ParseOutcome::Error;
    }
    auto bad = [&](const char* what) {
      error = "option --" + name + ": \"" + value + "\" is not " + what;
      return ParseOutcome::Error;
    };
    // Help and version end the parse at once; arguments after them are not checked.
    if (name == "help") return ParseOutcome::Help;
    if (name == "version") return ParseOutcome::Version;
    if (name == "headless") out.headless = true;
    else if (name == "frames") {
      if (!ParseNumber(value, out.frames) || out.frames < 0 || out.frames > kMaxFrames)
        return bad("a whole number of frames from 0 to 10000000");
    } else if (name == "seconds") {
      // NaN, infinity or a huge value would make a run that never ends.
      if (!ParseDouble(value, out.seconds) || !std::isfinite(out.seconds) || out.seconds < 0 ||
          out.seconds > kMaxSeconds)
        return bad("a number of seconds from 0 to 100000");
    } else if (name == "seed") {
      if (!ParseNumber(value, out.seed)) return bad("a whole number");
    } else if (name == "data-dir") out.dataDir = value;
    else if (name == "screenshot") out.screenshot = value;
    else if (name == "scene") out.scene = value;
    else if (name == "report") out.report = value;
    else if (name == "fullscreen") out.fullscreen = true;
    else if (name == "quality") {
      if (value != "low" && value != "medium" && value != "high") return bad("low, medium or high");
      out.quality = value;
    } else if (name == "size") {
      // "1280x720" splits at index 4 into 1280 and 720. A second "x" stays in the height part and
      // makes it fail.
      auto x = value.find('x');
      if (x == std::string::npos || !ParseNumber(std::string_view(value).substr(0, x), out.width) ||
          !ParseNumber(std::string_view(value).substr(x + 1), out.height) || out.width < 64 || out.height < 64)
        return bad("a size like 1280x720");
      out.sizeGiven = true;
    } else {
      // Only scene options get here. A flag is stored with an empty value, so Has() tells whether
      // it was given; a repeated option keeps its last value.
      out.extra[name] = value;
    }
  }
  return ParseOutcome::Run;
}

std::string UsageText(std::string_view program, const std::vector<OptionDef>& extraOptions) {
  std::ostringstream s;
  s << "usage: " << program << " [options]\n\noptions:\n";
  auto line = [&](const OptionDef& o) {
    std::string left = "  --" + o.name + (o.argument.empty() ? "" : " " + o.argument);
    s << left;
    // Pads the left part to 28 characters so the help texts line up. A longer left part gets no
    // padding, just the single space below.
    for (size_t i = left.size(); i < 28; ++i) s << ' ';
    s << ' ' << o.help << '\n';
  };
  for (auto& o : CommonOptions()) line(o);
  if (!extraOptions.empty()) {
    s << "\nscene options:\n";
    for (auto& o : extraOptions) line(o);
  }
  return s.str();
}

}  // namespace engine
