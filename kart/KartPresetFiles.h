#pragma once
// Preset records on disk: one JSON object per record, named after the record
// (dimensions.json, speed.json, steer.json, suspension.json, wheels.json,
// jump.json, gravity.json, drift.json, boost.json, walls.json). A file may
// leave out fields (they keep the class default); an unknown field, a wrong
// type or a bad value fails the load with the file, the field and the reason.
#include <filesystem>
#include <memory>
#include <string>

#include "kart/KartPresetControl.h"
#include "kart/KartPresets.h"

namespace Skidpan {

struct KartPresetSet {
  std::shared_ptr<KartDimensionsPreset> dimensions;
  std::shared_ptr<KartSpeedPreset> speed;
  std::shared_ptr<KartSteerPreset> steer;
  std::shared_ptr<KartSuspensionPreset> suspension;
  std::shared_ptr<KartWheelsPreset> wheels;
  std::shared_ptr<KartJumpPreset> jump;
  std::shared_ptr<KartGravityPreset> gravity;
  std::shared_ptr<KartDriftPreset> drift;
  std::shared_ptr<KartBoostPreset> boost;
  std::shared_ptr<KartWallsPreset> walls;

  int Count() const;
  // Gives the control these records and sets it to load them on creation.
  void AssignTo(KartPresetControl& control) const;
};

// Parses one record from JSON text; on failure returns false and sets error to
// "field \"name\": reason" (or the JSON syntax error).
bool ParseKartPreset(const std::string& text, KartDimensionsPreset& out, std::string& error);
bool ParseKartPreset(const std::string& text, KartSpeedPreset& out, std::string& error);
bool ParseKartPreset(const std::string& text, KartSteerPreset& out, std::string& error);
bool ParseKartPreset(const std::string& text, KartSuspensionPreset& out, std::string& error);
bool ParseKartPreset(const std::string& text, KartWheelsPreset& out, std::string& error);
bool ParseKartPreset(const std::string& text, KartJumpPreset& out, std::string& error);
bool ParseKartPreset(const std::string& text, KartGravityPreset& out, std::string& error);
bool ParseKartPreset(const std::string& text, KartDriftPreset& out, std::string& error);
bool ParseKartPreset(const std::string& text, KartBoostPreset& out, std::string& error);
bool ParseKartPreset(const std::string& text, KartWallsPreset& out, std::string& error);

// The record as indented JSON text, every field written.
std::string KartPresetToJson(const KartDimensionsPreset& p);
std::string KartPresetToJson(const KartSpeedPreset& p);
std::string KartPresetToJson(const KartSteerPreset& p);
std::string KartPresetToJson(const KartSuspensionPreset& p);
std::string KartPresetToJson(const KartWheelsPreset& p);
std::string KartPresetToJson(const KartJumpPreset& p);
std::string KartPresetToJson(const KartGravityPreset& p);
std::string KartPresetToJson(const KartDriftPreset& p);
std::string KartPresetToJson(const KartBoostPreset& p);
std::string KartPresetToJson(const KartWallsPreset& p);

// Loads every record file present in dir. Fails when dir is not a folder, holds
// none of the ten files, or a file is broken (error names the file and field).
bool LoadKartPresetDir(const std::filesystem::path& dir, KartPresetSet& out, std::string& error);
// Writes the records that are set, one file each.
bool WriteKartPresetDir(const std::filesystem::path& dir, const KartPresetSet& set, std::string& error);

}  // namespace Skidpan
