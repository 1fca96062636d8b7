#pragma once
// Kart preset records on disk: one JSON object per record, named after the
// record (dimensions.json, speed.json, steer.json, suspension.json, wheels.json,
// jump.json, gravity.json, drift.json, boost.json, walls.json). A file may
// leave out fields (they keep the class default). Every number is checked
// against its field's range (kart/KartTuning.h); an unknown field, a wrong type
// or a value out of range fails the load with the file, the field and the
// reason, like every data file the game reads.
#include <filesystem>
#include <string>

#include "kart/KartPresetControl.h"
#include "kart/KartPresets.h"

namespace content {

// Parses one record from JSON text; on failure returns false, leaves out
// alone and sets error to one line per fault: "[file: ]field: reason".
bool ParseKartPreset(const std::string& text, Skidpan::KartDimensionsPreset& out, std::string& error,
                     const std::string& file = "");
bool ParseKartPreset(const std::string& text, Skidpan::KartSpeedPreset& out, std::string& error,
                     const std::string& file = "");
bool ParseKartPreset(const std::string& text, Skidpan::KartSteerPreset& out, std::string& error,
                     const std::string& file = "");
bool ParseKartPreset(const std::string& text, Skidpan::KartSuspensionPreset& out, std::string& error,
                     const std::string& file = "");
bool ParseKartPreset(const std::string& text, Skidpan::KartWheelsPreset& out, std::string& error,
                     const std::string& file = "");
bool ParseKartPreset(const std::string& text, Skidpan::KartJumpPreset& out, std::string& error,
                     const std::string& file = "");
bool ParseKartPreset(const std::string& text, Skidpan::KartGravityPreset& out, std::string& error,
                     const std::string& file = "");
bool ParseKartPreset(const std::string& text, Skidpan::KartDriftPreset& out, std::string& error,
                     const std::string& file = "");
bool ParseKartPreset(const std::string& text, Skidpan::KartBoostPreset& out, std::string& error,
                     const std::string& file = "");
bool ParseKartPreset(const std::string& text, Skidpan::KartWallsPreset& out, std::string& error,
                     const std::string& file = "");

// The record as indented JSON text, every field written.
std::string KartPresetToJson(const Skidpan::KartDimensionsPreset& p);
std::string KartPresetToJson(const Skidpan::KartSpeedPreset& p);
std::string KartPresetToJson(const Skidpan::KartSteerPreset& p);
std::string KartPresetToJson(const Skidpan::KartSuspensionPreset& p);
std::string KartPresetToJson(const Skidpan::KartWheelsPreset& p);
std::string KartPresetToJson(const Skidpan::KartJumpPreset& p);
std::string KartPresetToJson(const Skidpan::KartGravityPreset& p);
std::string KartPresetToJson(const Skidpan::KartDriftPreset& p);
std::string KartPresetToJson(const Skidpan::KartBoostPreset& p);
std::string KartPresetToJson(const Skidpan::KartWallsPreset& p);

// Loads every record file present in dir. Fails when dir is not a folder, holds
// none of the ten files, or a file is broken (error names the file and field).
bool LoadKartPresetDir(const std::filesystem::path& dir, Skidpan::KartPresetSet& out, std::string& error);
// Writes the records that are set, one file each.
bool WriteKartPresetDir(const std::filesystem::path& dir, const Skidpan::KartPresetSet& set, std::string& error);

}  // namespace content
