/*
 * Reads and writes integer settings through one SQLite connection and four prepared statements,
 * falling back to an in-memory database when the file cannot be used. The constructor settles
 * which of the two is in use; a later failed write can still move the store from file to memory,
 * never back. If the memory database fails too, the connection and statements stay null, and the
 * accessors test their statement first, so reads give 0 or false and writes are dropped.
 * Statements are finalized before their connection is closed.
 */
#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/SettingsFile.h"

namespace engine {

namespace fs = std::filesystem;
using namespace storage_detail;

namespace {

constexpr std::string_view kArea = "storage";

// Resets a statement after use, whatever path the caller leaves by.
struct StatementUse {
  explicit StatementUse(sqlite3_stmt* s) : stmt(s) {}
  ~StatementUse() {
    // The reset ends the statement's transaction, so a read that stopped at its row keeps no lock
    // on the file.
    sqlite3_reset(stmt);
    // Drops the key pointer that BindKey lent without copying; this must happen before the
    // caller's key goes away.
    sqlite3_clear_bindings(stmt);
  }
  sqlite3_stmt* stmt;
};

// The length is passed because a string_view need not end in a zero byte. Callers hold a
// StatementUse, which clears the borrowed pointer when they leave.
void BindKey(sqlite3_stmt* stmt, std::string_view key) {
  // Static is safe: the binding is cleared before the key can go away.
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

}  // namespace

SettingsStore::SettingsStore() { UseMemory(); }

SettingsStore::SettingsStore(const fs::path& dataDir) {
  wantedPath_ = dataDir / kFileName;
  std::string why;
  if (!PrepareFolder(dataDir, &why)) {
    LogError(kArea, "cannot write the data folder " + dataDir.string() + " (" + why +
                        "); saved progress will not be kept after the game closes. Make the "
                        "folder writable or start the game with --data-dir DIR.");
    UseMemory();
    return;
  }

  FileResult file = OpenSettingsFile(wantedPath_);
  if (file.outcome == FileOutcome::Damaged) {
    std::string moveWhy;
    const auto moved = MoveAside(wantedPath_, &moveWhy);
    if (!moved) {
      LogError(kArea, "settings file " + wantedPath_.string() + " is damaged (" + file.why +
                          ") and could not be moved aside (" + moveWhy +
                          "); saved progress will not be kept after the game closes. Move or "
                          "delete the file by hand.");
      UseMemory();
      return;
    }
    LogWarning(kArea, "settings file " + wantedPath_.string() + " was damaged (" + file.why +
                          "); moved it to " + moved->string() +
                          " and started a fresh store. Saved progress starts over; the old "
                          "file is kept for inspection.");
    // The old file is out of the way, so this creates a new one under the same name. It can fail
    // as well; the check below covers that.
    file = OpenSettingsFile(wantedPath_);
  }
  if (file.outcome != FileOutcome::Ok) {
    // The file stays as it is. What it holds is shown for this run when it can
    // be read at all; new progress lives in memory until the file is fixed.
    UseMemory();
    // Opened after UseMemory, since the rows need a destination. sqlite3_close accepts null, so
    // the close below needs no test.
    sqlite3* old = db_ != nullptr ? OpenReadOnly(wantedPath_) : nullptr;
    if (old != nullptr) CopyAllSettings(old, db_);
    sqlite3_close(old);
    LogError(kArea, "cannot use settings file " + wantedPath_.string() + " (" + file.why + "); the file is left " +
                        "untouched" + (old != nullptr ? " and the progress in it is shown" : "") +
                        ", but new progress will not be kept after the game closes. Fix the file "
                        "or the folder's permissions and free disk space, or start the game with "
                        "--data-dir DIR.");
    return;
  }

  db_ = file.db;
  mode_ = StoreMode::File;
  filePath_ = wantedPath_;
  if (!Prepare()) {
    LogError(kArea, "cannot prepare settings file " + wantedPath_.string() + " (" +
                        sqlite3_errmsg(db_) + "); keeping settings in memory for this run.");
    // Comes after the log line, which needs the connection for sqlite3_errmsg, and before the
    // close, which SQLite refuses while statements remain.
    Finalize();
    sqlite3_close(db_);
    db_ = nullptr;
    UseMemory();
  }
}

SettingsStore::~SettingsStore() {
  Finalize();
  sqlite3_close(db_);
}

// Overwrites db_ without closing it, so a caller with an open connection must close it or keep its
// pointer first, as SwitchToMemory does. The statements must already be finalized too.
void SettingsStore::UseMemory() {
  mode_ = StoreMode::Memory;
  filePath_.clear();
  std::string why;
  db_ = OpenMemoryDatabase(&why);
  if (db_ == nullptr || !Prepare()) {
    // Nothing left to fall back on: reads give 0 and writes are dropped.
    LogError(kArea, "cannot open an in-memory settings store (" + why +
                        "); settings are not kept at all. Free some memory and restart the game.");
    Finalize();
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

// After a failed write to the file: carry on in memory with every value the
// file held, so the game reads back what it wrote for the rest of the run.
void SettingsStore::SwitchToMemory() {
  sqlite3* old = db_;
  // The statements belong to the old connection; finalizing them lets it close at the end, once
  // its rows have been copied.
  Finalize();
  db_ = nullptr;
  UseMemory();
  if (db_ != nullptr) CopyAllSettings(old, db_);
  sqlite3_close(old);
}

bool SettingsStore::Prepare() {
  auto prep = [this](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  return prep("SELECT value FROM settings WHERE key = ?1", &get_) && prep(kUpsertSql, &set_) &&
         prep("SELECT 1 FROM settings WHERE key = ?1", &has_) &&
         prep("DELETE FROM settings WHERE key = ?1", &del_);
}

// Nulling the pointers makes a second call harmless, and the accessors' null tests rely on it.
void SettingsStore::Finalize() {
  for (sqlite3_stmt** s : {&get_, &set_, &has_, &del_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
}

int SettingsStore::GetInt(std::string_view key) {
  if (get_ == nullptr) return 0;
  StatementUse use(get_);
  BindKey(get_, key);
  const int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) {
    // Values are 32-bit; a larger number can only come from outside the game.
    const sqlite3_int64 v = sqlite3_column_int64(get_, 0);
    // A stored 3000000000 comes back as 2147483647 instead of wrapping to a negative number.
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
  }
  if (rc != SQLITE_DONE) {
    LogError(kArea, "cannot read setting " + Quoted(key) + " from " + Describe() + " (" +
                        sqlite3_errmsg(db_) + "); using 0.");
  }
  return 0;
}

void SettingsStore::SetInt(std::string_view key, int value) {
  if (set_ == nullptr) return;
  std::string err;
  {
    // The inner block ends this use before SwitchToMemory finalizes set_; otherwise the reset
    // would run on a freed statement.
    StatementUse use(set_);
    BindKey(set_, key);
    sqlite3_bind_int(set_, 2, value);
    if (sqlite3_step(set_) == SQLITE_DONE) return;
    err = sqlite3_errmsg(db_);
  }
  if (mode_ == StoreMode::File) {
    LogError(kArea, "cannot save setting " + Quoted(key) + " to " + filePath_.string() + " (" +
                        err + "); keeping settings in memory for the rest of this run, they "
                        "will not be saved. Close any other copy of the game and check free "
                        "disk space and the folder's permissions.");
    SwitchToMemory();
    // Repeats the failed write, which the copied rows lack. mode_ is now Memory, so another
    // failure just logs and the recursion stops after one level.
    SetInt(key, value);
    return;
  }
  LogError(kArea, "cannot store setting " + Quoted(key) + " in memory (" + err + ").");
}

bool SettingsStore::HasKey(std::string_view key) {
  if (has_ == nullptr) return false;
  StatementUse use(has_);
  BindKey(has_, key);
  // Only a row means present; a read error gives false as well.
  return sqlite3_step(has_) == SQLITE_ROW;
}

void SettingsStore::DeleteKey(std::string_view key) {
  if (del_ == nullptr) return;
  StatementUse use(del_);
  BindKey(del_, key);
  // Deleting an absent key also ends in SQLITE_DONE and logs nothing. Unlike in SetInt, a failure
  // leaves the store in its current mode.
  if (sqlite3_step(del_) != SQLITE_DONE) {
    LogError(kArea, "cannot delete setting " + Quoted(key) + " from " + Describe() + " (" +
                        sqlite3_errmsg(db_) + ").");
  }
}

std::string SettingsStore::Describe() const {
  if (mode_ == StoreMode::File) return "file " + filePath_.string();
  if (wantedPath_.empty()) return "memory";
  return "memory (could not use " + wantedPath_.string() + "; nothing is saved)";
}

}  // namespace engine
