/*
 * Filters lines by one global level and passes them to the sink if one is set, otherwise to
 * stderr. Escaping is separate: Log writes its text as given, so callers run EscapeForLog on
 * outside text first.
 */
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
  // Off is only a threshold; without the second test a line logged at Off would pass every level.
  if (level < g_level || level == LogLevel::Off) return;
  if (g_sink) {
    g_sink(level, area, message);
    return;
  }
  // A string_view need not end in a zero byte, so the lengths go in as precisions.
  std::fprintf(stderr, "[%s] %.*s: %.*s\n", LogLevelName(level), int(area.size()), area.data(),
               int(message.size()), message.data());
}

std::string EscapeForLog(std::string_view text, size_t maxLength) {
  std::string out;
  const size_t n = text.size() < maxLength ? text.size() : maxLength;
  out.reserve(n + 8);
  for (size_t i = 0; i < n; ++i) {
    // Unsigned, so byte 0xE9 becomes \xe9; a negative char would widen to ffffffe9.
    unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\\': out += "\\\\"; continue;
      case '"': out += "\\\""; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    if (c >= 0x20 && c < 0x7F) {
      out += char(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  // The limit counts input bytes, so escaped output can exceed maxLength.
  if (text.size() > n) out += "...";
  return out;
}

}  // namespace engine
