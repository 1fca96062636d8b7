#pragma once
// Opening and checking the settings database, and moving a damaged one aside.
// Used by SettingsStore only.
#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace engine::storage_detail {

// One committed statement per write; the key and value are bound parameters.
inline constexpr const char* kUpsertSql =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

enum class FileOutcome {
  Ok,          // *db is open, sound, and has the settings table
  Damaged,     // the file exists and its contents are not a sound settings database
  CannotWrite  // the file could not be opened for writing (owner, folder, disk, lock)
};

struct FileResult {
  FileOutcome outcome = FileOutcome::CannotWrite;
  sqlite3* db = nullptr;  // set only when outcome is Ok
  std::string why;        // what went wrong, for the log
};

// Creates the folder if missing and checks a file can be created in it.
// On failure returns false with the reason in *why.
bool PrepareFolder(const std::filesystem::path& dir, std::string* why);

// Opens (creating if absent) the database at file, switches it to durable
// writes, checks its integrity and its table, and creates the table in a new one.
FileResult OpenSettingsFile(const std::filesystem::path& file);

// Opens an existing file read-only, ignoring its journal, to show the progress
// it holds while it cannot be written; nullptr when it cannot be read either.
sqlite3* OpenReadOnly(const std::filesystem::path& file);

// An empty in-memory database with the settings table; nullptr on failure.
sqlite3* OpenMemoryDatabase(std::string* why);

// Renames file (and its -wal and -shm companions) to
// "<file>.damaged-<UTC time>"; returns the new name of the main file.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string* why);

// Copies every row of the settings table of from into to (both open).
void CopyAllSettings(sqlite3* from, sqlite3* to);

}  // namespace engine::storage_detail
