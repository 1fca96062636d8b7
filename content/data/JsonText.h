#pragma once
// How the data file readers name a JSON value's type and print a number in
// their messages, so every reader says it the same way.
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace content {

// "null", "a boolean", "a number", "a string", "an array" or "an object".
inline const char* JsonTypeName(const nlohmann::json& v) {
  if (v.is_null()) return "null";
  if (v.is_boolean()) return "a boolean";
  if (v.is_number()) return "a number";
  if (v.is_string()) return "a string";
  if (v.is_array()) return "an array";
  return "an object";
}

// Shortest plain form ("%g"); infinities in the words the files use for them.
inline std::string FormatJsonNumber(double d) {
  if (std::isinf(d)) return d > 0 ? "infinity" : "-infinity";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

}  // namespace content
