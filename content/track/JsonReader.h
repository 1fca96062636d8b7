#pragma once
// Field-by-field reading of a JSON document that collects errors with the
// field's path instead of throwing. Used by the track file parser.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "content/track/TrackError.h"
#include "content/track/TrackFile.h"

namespace content::track {

class JsonReader {
 public:
  using Json = nlohmann::json;

  JsonReader(std::string file, std::vector<TrackError>& errors) : file_(std::move(file)), errors_(errors) {}

  void Fail(const std::string& path, std::string reason) { errors_.push_back({file_, path, std::move(reason)}); }
  size_t ErrorCount() const { return errors_.size(); }

  static std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
  }
  static std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

  // Reports keys of `obj` that are not in `known` (catches misspelt fields).
  void CheckKeys(const Json& obj, const std::string& path, std::initializer_list<std::string_view> known);

  // True when `obj` is an object; otherwise reports it.
  bool IsObject(const Json& v, const std::string& path);

  // Optional number in [lo, hi]; missing leaves `out` as it is. `required` reports a missing field.
  void Number(const Json& obj, const std::string& path, std::string_view key, float& out, float lo, float hi,
              bool required = false);
  void Integer(const Json& obj, const std::string& path, std::string_view key, int& out, int lo, int hi,
               bool required = false);
  void Unsigned(const Json& obj, const std::string& path, std::string_view key, uint32_t& out);
  void Bool(const Json& obj, const std::string& path, std::string_view key, bool& out);
  void String(const Json& obj, const std::string& path, std::string_view key, std::string& out,
              bool required = false);
  // "#rrggbb" or "#rrggbbaa".
  void Colour(const Json& obj, const std::string& path, std::string_view key, Color& out);
  void SideOf(const Json& obj, const std::string& path, std::string_view key, Side& out, bool allowBoth);
  // A track position in [0, pointCount).
  void Position(const Json& obj, const std::string& path, std::string_view key, float& out, size_t pointCount,
                bool required = true);

  // The array under `key`, or nullptr (reporting a non-array value, or one
  // longer than maxSize when that is not 0: file sizes must not set build times).
  const Json* Array(const Json& obj, const std::string& path, std::string_view key, bool required = false,
                    size_t maxSize = 0);

 private:
  const Json* Field(const Json& obj, const std::string& path, std::string_view key, bool required);
  static std::string Show(const Json& v);

  std::string file_;
  std::vector<TrackError>& errors_;
};

}  // namespace content::track
