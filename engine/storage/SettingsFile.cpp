#include "engine/storage/SettingsFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace engine::storage_detail {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";

using Rows = std::vector<std::vector<std::string>>;

// Runs one statement to its end, collecting every row as text.
int Query(sqlite3* db, const char* sql, Rows* rows) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (rows == nullptr) continue;
    auto& row = rows->emplace_back();
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
      row.emplace_back(text != nullptr ? text : "");
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Empty when the table holds exactly (key TEXT primary key, value INTEGER); else what differs.
std::string SchemaProblem(sqlite3* db) {
  Rows cols;  // cid, name, type, notnull, default, pk
  if (Query(db, "PRAGMA table_info(settings)", &cols) != SQLITE_OK) return "its table cannot be read";
  bool ok = cols.size() == 2;
  for (const auto& c : cols) {
    if (c.size() < 6) { ok = false; continue; }
    if (c[1] == "key") ok = ok && EqualsNoCase(c[2], "TEXT") && c[5] == "1";
    else if (c[1] == "value") ok = ok && EqualsNoCase(c[2], "INTEGER");
    else ok = false;
  }
  return ok ? std::string() : "its settings table has other columns than (key, value)";
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += std::string(suffix);
  return out;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Why an existing file (or a journal beside it) cannot be opened for writing,
// or empty. Such a file is intact as far as anyone knows: it must never be
// taken for a damaged one (a file left owned by root after a sudo run, a
// folder where the journal should be).
std::string OpenProblem(const fs::path& file) {
  for (const char* side : {"", "-wal", "-shm"}) {
    const fs::path p = WithSuffix(file, side);
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (!fs::exists(st)) continue;
    if (fs::is_directory(st) || !fs::is_regular_file(fs::status(p, ec))) {
      return p.string() + " is not a regular file (a folder?); move it out of the way";
    }
    const int fd = ::open(p.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      const int err = errno;
      std::string hint = (err == EACCES || err == EPERM)
                             ? "; it may belong to another user (after running the game with sudo): give "
                               "it back with chown, or fix its permissions"
                             : "";
      return "cannot open " + p.string() + " for writing (" + std::strerror(err) + ")" + hint;
    }
    ::close(fd);
  }
  return {};
}

// A path as an SQLite file: URI.
std::string FileUri(const fs::path& file) {
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      uri += buf;
    } else {
      uri += char(c);
    }
  }
  return uri;
}

// Syncs a file or folder to disk; false when it cannot be opened or synced.
bool SyncPath(const fs::path& p, int flags) {
  const int fd = ::open(p.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Makes a new settings file whole under a temporary name (the table made and
// write-ahead mode set, without a journal: there is nothing in it to protect
// yet), syncs it once and links it into place, so a crash leaves no file or a
// complete one. SQLite setting up a new file through its journal syncs seven
// times. False (and nothing left behind) on any failure: the caller then lets
// SQLite create the file as usual. A file that appeared meanwhile is kept.
bool CreateFreshFile(const fs::path& file) {
  const fs::path temp = WithSuffix(file, ".new-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove(temp, ec);
  sqlite3* db = nullptr;
  Rows mode;
  int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) rc = Query(db, "PRAGMA journal_mode=OFF", nullptr);
  if (rc == SQLITE_OK) rc = Query(db, "PRAGMA synchronous=OFF", nullptr);
  if (rc == SQLITE_OK) rc = Query(db, kCreateTable, nullptr);
  if (rc == SQLITE_OK) rc = Query(db, "PRAGMA journal_mode=WAL", &mode);
  const bool made = rc == SQLITE_OK && sqlite3_close(db) == SQLITE_OK;
  if (!made) sqlite3_close(db);
  bool placed = made && SyncPath(temp, O_RDONLY) && ::link(temp.c_str(), file.c_str()) == 0;
  for (const char* side : {"", "-wal", "-shm"}) fs::remove(WithSuffix(temp, side), ec);
  placed = placed && SyncPath(file.parent_path().empty() ? fs::path(".") : file.parent_path(), O_RDONLY | O_DIRECTORY);
  return placed;
}

}  // namespace

sqlite3* OpenReadOnly(const fs::path& file) {
  sqlite3* db = nullptr;
  const std::string uri = FileUri(file) + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK ||
      Query(db, "SELECT count(*) FROM settings", nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

bool PrepareFolder(const fs::path& dir, std::string* why) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    *why = "cannot create the folder (" + ec.message() + ")";
    return false;
  }
  if (!fs::is_directory(dir, ec)) {
    *why = "it is not a folder";
    return false;
  }
  // Permissions alone do not tell (root, read-only mounts): try to make a file.
  const fs::path probe = dir / (".write-test-" + std::to_string(getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    *why = std::string("cannot create files in it (") + std::strerror(errno) + ")";
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

FileResult OpenSettingsFile(const fs::path& file) {
  FileResult result;
  const bool existed = Exists(file);
  sqlite3* db = nullptr;

  // Damage is only ever decided for a file that was there before; anything
  // else (locks, disk full, read-only file) must never cost the player a file.
  // Only what SQLite read and found wrong is damage; a file it could not open is not.
  auto fail = [&](int rc, const std::string& what, bool damaged) {
    const int primary = rc & 0xff;
    const bool damage = damaged || primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    result.outcome = (damage && existed) ? FileOutcome::Damaged : FileOutcome::CannotWrite;
    result.why = what;
    if (rc != SQLITE_OK && db != nullptr) result.why += std::string(": ") + sqlite3_errmsg(db);
    else if (rc != SQLITE_OK) result.why += std::string(": ") + sqlite3_errstr(rc);
    sqlite3_close(db);
    result.db = nullptr;
    return result;
  };

  std::error_code ec;
  if (existed && fs::is_directory(fs::symlink_status(file, ec))) {
    // Holds no progress: moving it aside loses nothing and lets the game save.
    result.outcome = FileOutcome::Damaged;
    result.why = "it is a folder, not a file";
    return result;
  }
  if (existed) {
    const std::string problem = OpenProblem(file);
    if (!problem.empty()) {
      result.outcome = FileOutcome::CannotWrite;
      result.why = problem;
      return result;
    }
  }

  if (!existed) CreateFreshFile(file);
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot open it", false);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "it is read-only", false);

  // WAL with full syncing: a write that returned survives a killed process and
  // a power cut. Where WAL is not available SQLite keeps its rollback journal,
  // which synchronous=FULL makes just as safe.
  Rows mode;
  rc = Query(db, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return fail(rc, "cannot read it", false);
  rc = Query(db, "PRAGMA synchronous=FULL", nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot set it up", false);

  Rows check;
  rc = Query(db, "PRAGMA integrity_check(5)", &check);
  if (rc != SQLITE_OK) return fail(rc, "its integrity check failed", false);
  if (check.empty() || check[0].empty() || check[0][0] != "ok") {
    return fail(SQLITE_OK, "its integrity check failed: " + (check.empty() || check[0].empty() ? std::string("no answer") : check[0][0]), true);
  }

  Rows objects;  // type, name of everything in the schema
  rc = Query(db, "SELECT type, name FROM sqlite_schema", &objects);
  if (rc != SQLITE_OK) return fail(rc, "cannot read its schema", false);
  bool hasTable = false;
  for (const auto& o : objects) hasTable = hasTable || (o.size() == 2 && o[0] == "table" && o[1] == "settings");
  if (hasTable) {
    const std::string problem = SchemaProblem(db);
    if (!problem.empty()) return fail(SQLITE_OK, problem, true);
  } else if (!objects.empty()) {
    return fail(SQLITE_OK, "it holds other tables and no settings table", true);
  } else {
    rc = Query(db, kCreateTable, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot create its table", false);
  }

  result.outcome = FileOutcome::Ok;
  result.db = db;
  return result;
}

sqlite3* OpenMemoryDatabase(std::string* why) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) rc = Query(db, kCreateTable, nullptr);
  if (rc != SQLITE_OK) {
    *why = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

std::optional<fs::path> MoveAside(const fs::path& file, std::string* why) {
  const std::string stamp = ".damaged-" + UtcStamp();
  fs::path target = WithSuffix(file, stamp);
  for (int n = 2; Exists(target); ++n) target = WithSuffix(file, stamp + "-" + std::to_string(n));

  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    *why = ec.message();
    return std::nullopt;
  }
  // A journal left beside the old file must go with it, or the fresh database
  // would replay the old file's pages.
  for (const char* side : {"-wal", "-shm"}) {
    const fs::path from = WithSuffix(file, side);
    if (!Exists(from)) continue;
    fs::rename(from, WithSuffix(target, side), ec);
    if (ec) fs::remove(from, ec);
    if (ec) {
      *why = "cannot move or remove " + from.string() + " (" + ec.message() + ")";
      return std::nullopt;
    }
  }
  return target;
}

void CopyAllSettings(sqlite3* from, sqlite3* to) {
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* write = nullptr;
  if (sqlite3_prepare_v2(from, "SELECT key, value FROM settings", -1, &read, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(to, kUpsertSql, -1, &write, nullptr) == SQLITE_OK) {
    while (sqlite3_step(read) == SQLITE_ROW) {
      sqlite3_bind_text(write, 1, reinterpret_cast<const char*>(sqlite3_column_text(read, 0)),
                        sqlite3_column_bytes(read, 0), SQLITE_TRANSIENT);
      sqlite3_bind_int64(write, 2, sqlite3_column_int64(read, 1));
      sqlite3_step(write);
      sqlite3_reset(write);
    }
  }
  sqlite3_finalize(read);
  sqlite3_finalize(write);
}

}  // namespace engine::storage_detail
