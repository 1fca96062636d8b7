/*
 * Pulls single values out of parsed JSON, tests their type and limits, and records failures with
 * the field's path so that reading can go on. The typed readers follow one path: Field looks up
 * the key, the reader tests the value, and the caller's variable is written only once the tests
 * pass. A refused value therefore leaves the default in place, just like an absent one. Array
 * hands back a pointer to the element instead, with nullptr for both absent and refused.
 */
#include "content/track/JsonReader.h"

#include <cmath>
#include <cstdio>

#include "content/data/JsonText.h"

namespace content::track {

namespace {
// Returns 0 to 15, or -1 for any other character, which Colour uses to validate before it
// converts.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Arrays, objects, booleans and null are shown only through JsonTypeName, so a large nested value
// is not dumped into an error message.
std::string JsonReader::Show(const Json& v) {
  if (v.is_number()) return FormatJsonNumber(v.get<double>());
  if (v.is_string()) return "\"" + v.get<std::string>() + "\"";
  return JsonTypeName(v);
}

void JsonReader::CheckKeys(const Json& obj, const std::string& path, std::initializer_list<std::string_view> known) {
  // Returns silently on a non-object, since IsObject is what reports that.
  if (!obj.is_object()) return;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool found = false;
    for (std::string_view k : known) found = found || k == it.key();
    if (found) continue;
    std::string list;
    for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    Fail(Join(path, it.key()), "unknown field (expected one of: " + list + ")");
  }
}

bool JsonReader::IsObject(const Json& v, const std::string& path) {
  if (v.is_object()) return true;
  Fail(path, std::string("must be an object, got ") + JsonTypeName(v));
  return false;
}

// A key holding null counts as present, so it gets past the required check and is then refused by
// the caller's type test. The returned pointer refers into obj and lasts only as long as that
// element does.
const nlohmann::json* JsonReader::Field(const Json& obj, const std::string& path, std::string_view key,
                                        bool required) {
  auto it = obj.find(key);
  if (it == obj.end()) {
    if (required) Fail(Join(path, key), "is missing");
    return nullptr;
  }
  return &*it;
}

void JsonReader::Number(const Json& obj, const std::string& path, std::string_view key, float& out, float lo,
                        float hi, bool required) {
  const Json* v = Field(obj, path, key, required);
  if (!v) return;
  if (!v->is_number()) {
    Fail(Join(path, key), "must be a number from " + FormatJsonNumber(lo) + " to " + FormatJsonNumber(hi) + ", got " +
                              Show(*v));
    return;
  }
  double d = v->get<double>();
  // NaN compares false against both limits, so it needs the separate finite test.
  if (!std::isfinite(d) || d < lo || d > hi) {
    Fail(Join(path, key),
         "must be a number from " + FormatJsonNumber(lo) + " to " + FormatJsonNumber(hi) + " (got " + Show(*v) + ")");
    return;
  }
  out = static_cast<float>(d);
}

void JsonReader::Integer(const Json& obj, const std::string& path, std::string_view key, int& out, int lo, int hi,
                         bool required) {
  const Json* v = Field(obj, path, key, required);
  if (!v) return;
  // A number written with a fraction, such as 3.0, is stored as floating point and refused here.
  // Comparing as 64-bit keeps 3000000000 from wrapping into the int range before the test.
  if (!v->is_number_integer() || v->get<int64_t>() < lo || v->get<int64_t>() > hi) {
    Fail(Join(path, key), "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                              " (got " + Show(*v) + ")");
    return;
  }
  out = static_cast<int>(v->get<int64_t>());
}

void JsonReader::Unsigned(const Json& obj, const std::string& path, std::string_view key, uint32_t& out) {
  const Json* v = Field(obj, path, key, false);
  if (!v) return;
  if (!v->is_number_integer() || v->get<int64_t>() < 0 || v->get<int64_t>() > 0xffffffffLL) {
    Fail(Join(path, key), "must be a whole number from 0 to 4294967295 (got " + Show(*v) + ")");
    return;
  }
  out = static_cast<uint32_t>(v->get<int64_t>());
}

void JsonReader::Bool(const Json& obj, const std::string& path, std::string_view key, bool& out) {
  const Json* v = Field(obj, path, key, false);
  if (!v) return;
  // Numbers are not converted, so 0 and 1 are refused.
  if (!v->is_boolean()) {
    Fail(Join(path, key), std::string("must be true or false, got ") + Show(*v));
    return;
  }
  out = v->get<bool>();
}

void JsonReader::String(const Json& obj, const std::string& path, std::string_view key, std::string& out,
                        bool required) {
  const Json* v = Field(obj, path, key, required);
  if (!v) return;
  if (!v->is_string() || v->get<std::string>().empty()) {
    Fail(Join(path, key), std::string("must be a non-empty string, got ") + Show(*v));
    return;
  }
  out = v->get<std::string>();
}

void JsonReader::Colour(const Json& obj, const std::string& path, std::string_view key, Color& out) {
  const Json* v = Field(obj, path, key, false);
  if (!v) return;
  // A non-string becomes an empty string, which fails the length test before s[0] is read.
  std::string s = v->is_string() ? v->get<std::string>() : std::string();
  bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
  for (size_t i = 1; ok && i < s.size(); ++i) ok = HexDigit(s[i]) >= 0;
  if (!ok) {
    Fail(Join(path, key), "must be a colour \"#rrggbb\" or \"#rrggbbaa\", got " + Show(*v));
    return;
  }
  // Valid only after the digit check above, since HexDigit's -1 would corrupt the sum. For
  // "#ff8000", byte(1) is 255/255 = 1, byte(3) is 128/255, about 0.5, and byte(5) is 0; with 7
  // characters alpha is 1.
  auto byte = [&](size_t i) { return (HexDigit(s[i]) * 16 + HexDigit(s[i + 1])) / 255.0f; };
  out = Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
}

void JsonReader::SideOf(const Json& obj, const std::string& path, std::string_view key, Side& out,
                        bool allowBoth) {
  const Json* v = Field(obj, path, key, false);
  if (!v) return;
  // A non-string turns into an empty string, which matches no side and so reaches the error
  // branch.
  std::string s = v->is_string() ? v->get<std::string>() : std::string();
  if (s == "left") out = Side::Left;
  else if (s == "right") out = Side::Right;
  else if (s == "both" && allowBoth) out = Side::Both;
  else
    Fail(Join(path, key), std::string("must be ") + (allowBoth ? "\"left\", \"right\" or \"both\"" : "\"left\" or \"right\"") +
                              ", got " + Show(*v));
}

void JsonReader::Position(const Json& obj, const std::string& path, std::string_view key, float& out,
                          size_t pointCount, bool required) {
  const Json* v = Field(obj, path, key, required);
  if (!v) return;
  double hi = static_cast<double>(pointCount);
  // The upper end is excluded: with 10 points 9.5 passes, but 10 is refused. With no points every
  // value is refused.
  if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < 0 || v->get<double>() >= hi) {
    Fail(Join(path, key), "must be a track position from 0 to below " + FormatJsonNumber(hi) +
                              " (a point index plus a fraction), got " + Show(*v));
    return;
  }
  out = static_cast<float>(v->get<double>());
}

const nlohmann::json* JsonReader::Array(const Json& obj, const std::string& path, std::string_view key,
                                        bool required, size_t maxSize) {
  const Json* v = Field(obj, path, key, required);
  if (!v) return nullptr;
  if (!v->is_array()) {
    Fail(Join(path, key), std::string("must be an array, got ") + JsonTypeName(*v));
    return nullptr;
  }
  // An oversized array is refused whole rather than cut down to the limit. An empty array passes
  // and comes back as a non-null pointer.
  if (maxSize > 0 && v->size() > maxSize) {
    Fail(Join(path, key), "holds at most " + std::to_string(maxSize) + " entries, got " + std::to_string(v->size()));
    return nullptr;
  }
  return v;
}

}  // namespace content::track
