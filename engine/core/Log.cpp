#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
LogLevel g_level = LogLevel::Info;
LogSink g_sink;
}  // namespace

void SetLogLevel(LogLevel level) { g_level = level; }
LogLevel GetLogLevel() { return g_level; }

LogSink SetLogSink(LogSink sink) {
  LogSink old = std::move(g_sink);
  g_sink = std::move(sink);
  return old;
}

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: return "off";
  }
  return "?";
}

void Log(LogLevel level, std::string_view area, std::string_view message) {
  if (level < g_level || level == LogLevel::Off) return;
  if (g_sink) {
    g_sink(level, area, message);
    return;
  }
  std::fprintf(stderr, "[%s] %.*s: %.*s\n", LogLevelName(level), int(area.size()), area.data(),
               int(message.size()), message.data());
}

}  // namespace engine
