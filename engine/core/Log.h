#pragma once
// A log with levels. Lines go to stderr as "[level] area: message"; tests can
// capture them with a sink.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

using LogSink = std::function<void(LogLevel, std::string_view area, std::string_view message)>;

// Lines below this level are dropped. Default: Info.
void SetLogLevel(LogLevel level);
LogLevel GetLogLevel();
// Replaces the stderr output (nullptr restores it). Returns the previous sink.
LogSink SetLogSink(LogSink sink);

void Log(LogLevel level, std::string_view area, std::string_view message);
inline void LogDebug(std::string_view area, std::string_view m) { Log(LogLevel::Debug, area, m); }
inline void LogInfo(std::string_view area, std::string_view m) { Log(LogLevel::Info, area, m); }
inline void LogWarning(std::string_view area, std::string_view m) { Log(LogLevel::Warning, area, m); }
inline void LogError(std::string_view area, std::string_view m) { Log(LogLevel::Error, area, m); }

const char* LogLevelName(LogLevel level);

// Outside text made safe for one log line: printable ASCII stays, a backslash
// or quote is escaped, newlines, escape codes and other bytes become \n, \xNN;
// text longer than maxLength is cut and ends in "...".
std::string EscapeForLog(std::string_view text, size_t maxLength = 200);

}  // namespace engine
