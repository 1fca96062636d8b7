#pragma once
// Settings store: integers under string keys, kept in one SQLite database
// (settings.db in the game's data folder). Every write is committed before
// SetInt returns, so a killed process or a power cut loses no returned write.
// A damaged database is moved aside with a warning and a fresh one is started;
// an intact file that cannot be opened for writing is left untouched and its
// values are copied into an in-memory store for this run, as is done for a
// folder that cannot be written, with an error line saying what to fix. Nothing here throws or stops the game.
// Depends on: SQLite 3, engine/core/Log.h. Does not: cache values, store other
// value types, or lock for threads (main thread only).
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/DataDir.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class StoreMode {
  File,   // values are saved in FilePath()
  Memory  // values last until the store is closed
};

class SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.db";

  // Opens dataDir/settings.db, creating the folder and the file when missing.
  explicit SettingsStore(const std::filesystem::path& dataDir);
  // A store in memory only.
  SettingsStore();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The value under key; 0 when the key was never written.
  int GetInt(std::string_view key);
  // Stores value under key; committed when this returns.
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);

  StoreMode Mode() const { return mode_; }
  // The database file in use; empty in memory mode.
  const std::filesystem::path& FilePath() const { return filePath_; }
  // One line for the log: "file /path/settings.db" or "memory (...)".
  std::string Describe() const;

 private:
  void UseMemory();
  void SwitchToMemory();
  bool Prepare();
  void Finalize();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  StoreMode mode_ = StoreMode::Memory;
  std::filesystem::path filePath_;
  std::filesystem::path wantedPath_;  // the file this store was asked to use
};

}  // namespace engine
