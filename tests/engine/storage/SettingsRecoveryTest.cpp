// A damaged database is moved aside and a fresh store starts; a folder that
// cannot be written, or a file that stops taking writes, leaves a working
// in-memory store.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/SettingsStore.h"
#include "tests/engine/storage/StorageTestUtil.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SettingsStore;
using engine::StoreMode;
using storage_test::LogCapture;
using storage_test::TempDir;

// The same seed gives the same bytes on every run, so a failing case can be repeated exactly.
std::vector<char> Garbage(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<char> bytes(n);
  for (char& b : bytes) b = static_cast<char>(rng() & 0xff);
  return bytes;
}

// Writes bytes over file at offset, leaving the rest as it is.
void Overwrite(const fs::path& file, std::streamoff offset, const std::vector<char>& bytes) {
  // Opening with in and out keeps the present contents but fails when the file is missing; the
  // second open, with out alone, then creates it.
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  if (!f) f.open(file, std::ios::out | std::ios::binary);
  f.seekp(offset);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Key i holds i + 1, so progress-key-5 reads 6 and no key holds the 0 that an absent one reads.
// The store is closed on return, before a caller damages or blocks the file.
void MakeGoodStore(const fs::path& dir, int keys) {
  SettingsStore store(dir);
  for (int i = 0; i < keys; ++i) store.SetInt("progress-key-" + std::to_string(i), i + 1);
}

// A failed ASSERT here leaves only this helper; the calling test runs on with the failure
// recorded.
void Sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Lists the main files moved aside. A -wal or -shm companion is left out, so one damaged database
// counts once.
std::vector<fs::path> DamagedFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("settings.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      out.push_back(e.path());
  }
  return out;
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path& dir)> damage;
};

TEST(SettingsRecovery, DamagedFileIsMovedAsideAndFreshStoreWorks) {
  const DamageCase cases[] = {
      {"garbage file", [](const fs::path& d) { Overwrite(d / "settings.db", 0, Garbage(5000, 1)); }},
      {"garbage over a good store",
       [](const fs::path& d) {
         MakeGoodStore(d, 300);
         Overwrite(d / "settings.db", 0, Garbage(4096, 2));
       }},
      {"corrupted page, header intact",
       [](const fs::path& d) {
         MakeGoodStore(d, 2000);
         // The write starts at byte 8192, so the file header at the front stays valid. 2000 keys
         // of at least 14 characters take 28,000 bytes or more, which puts that offset inside
         // stored data.
         Overwrite(d / "settings.db", 2 * 4096, Garbage(4096, 3));
       }},
      {"header text then garbage",
       [](const fs::path& d) {
         std::vector<char> bytes = Garbage(8192, 4);
         // The length 16 is given because the text ends in a zero byte, which a plain C string
         // constructor would drop. Bytes 16 to 8191 stay garbage.
         const std::string magic("SQLite format 3\0", 16);
         std::copy(magic.begin(), magic.end(), bytes.begin());
         Overwrite(d / "settings.db", 0, bytes);
       }},
      {"other program's database",
       [](const fs::path& d) { Sql(d / "settings.db", "CREATE TABLE scores (name TEXT, points REAL)"); }},
      {"settings table with other columns",
       [](const fs::path& d) { Sql(d / "settings.db", "CREATE TABLE settings (name TEXT, data BLOB)"); }},
      {"a folder where the file should be",
       [](const fs::path& d) { fs::create_directory(d / "settings.db"); }},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.damage(dir.path());
    // Installed after the damage is done and before the store opens, so it holds what the store
    // under test logs and nothing from MakeGoodStore.
    LogCapture log;
    {
      SettingsStore store(dir.path());
      ASSERT_EQ(store.Mode(), StoreMode::File);
      EXPECT_EQ(store.GetInt("progress-key-5"), 0);  // old values are not carried over
      store.SetInt("TotalEarning", 700);
      EXPECT_EQ(store.GetInt("TotalEarning"), 700);
    }
    const auto damaged = DamagedFiles(dir.path());
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_TRUE(fs::exists(dir.path() / "settings.db"));
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const std::string& warning = log.lines.front().message;
    // The space after the path matters: the damaged file's name also begins with settings.db, so a
    // search without it would be met by the new name alone.
    EXPECT_NE(warning.find((dir.path() / "settings.db").string() + " "), std::string::npos) << warning;
    EXPECT_NE(warning.find(damaged[0].string()), std::string::npos) << warning;

    // The fresh store is a sound store from now on.
    log.lines.clear();
    SettingsStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("TotalEarning"), 700);
    EXPECT_TRUE(log.lines.empty());
    // Still one: opening the fresh store again must not move it aside as well.
    EXPECT_EQ(DamagedFiles(dir.path()).size(), 1u);
  }
}

// An intact file that cannot be opened for writing is not damage: it stays
// where it is, untouched, its progress is shown for this run and the log says
// what to fix.
TEST(SettingsRecovery, IntactFileThatCannotBeOpenedIsLeftAlone) {
  struct Case {
    const char* name;
    bool needsNonRoot;  // root opens files whatever their permissions
    // Whether the old values can still be read while the store runs in memory; a file with no read
    // permission yields none.
    bool progressShown;
    const char* mentions;
    std::function<void(const fs::path& dir)> block;
  };
  const Case cases[] = {
      {"a folder where the write-ahead journal goes", false, true, "settings.db-wal",
       [](const fs::path& d) { fs::create_directory(d / "settings.db-wal"); }},
      {"a folder where the shared-memory file goes", false, true, "settings.db-shm",
       [](const fs::path& d) { fs::create_directory(d / "settings.db-shm"); }},
      {"read-only file (left by another user)", true, true, "chown",
       [](const fs::path& d) { fs::permissions(d / "settings.db", fs::perms::owner_read); }},
      {"unreadable file", true, false, "chown",
       [](const fs::path& d) { fs::permissions(d / "settings.db", fs::perms::none); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && geteuid() == 0) continue;
    TempDir dir;
    MakeGoodStore(dir.path(), 10);
    // Taken once MakeGoodStore has closed its store, so the later comparison shows whether the
    // blocked run changed the length.
    const auto sizeBefore = fs::file_size(dir.path() / "settings.db");
    c.block(dir.path());
    LogCapture log;
    {
      SettingsStore store(dir.path());
      EXPECT_EQ(store.Mode(), StoreMode::Memory);
      EXPECT_EQ(store.GetInt("progress-key-5"), c.progressShown ? 6 : 0);
      store.SetInt("TotalEarning", 700);  // kept for this run
      EXPECT_EQ(store.GetInt("TotalEarning"), 700);
    }
    EXPECT_TRUE(DamagedFiles(dir.path()).empty());
    EXPECT_EQ(fs::file_size(dir.path() / "settings.db"), sizeBefore);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    const std::string& error = log.lines.front().message;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_NE(error.find("untouched"), std::string::npos) << error;

    // Once fixed, the progress is all there.
    fs::permissions(dir.path() / "settings.db", fs::perms::owner_read | fs::perms::owner_write);
    // One cleanup serves all the cases: remove does nothing for a path that is absent, and it can
    // delete the blocking folder because that is empty.
    fs::remove(dir.path() / "settings.db-wal");
    fs::remove(dir.path() / "settings.db-shm");
    SettingsStore fixed(dir.path());
    EXPECT_EQ(fixed.Mode(), StoreMode::File);
    EXPECT_EQ(fixed.GetInt("progress-key-9"), 10);
  }
}

// An empty file is what SQLite makes of a new database: not damage.
TEST(SettingsRecovery, EmptyFileIsAFreshStoreNotDamage) {
  TempDir dir;
  std::ofstream(dir.path() / "settings.db").close();
  LogCapture log;
  SettingsStore store(dir.path());
  EXPECT_EQ(store.Mode(), StoreMode::File);
  store.SetInt("level", 1);
  EXPECT_EQ(store.GetInt("level"), 1);
  EXPECT_TRUE(DamagedFiles(dir.path()).empty());
  EXPECT_TRUE(log.lines.empty());
}

TEST(SettingsRecovery, UnwritableFolderFallsBackToMemory) {
  struct Case {
    const char* name;
    bool needsNonRoot;  // root writes into read-only folders anyway
    std::function<fs::path(const fs::path& tmp)> make;
  };
  const Case cases[] = {
      {"parent is a regular file", false,
       [](const fs::path& t) {
         // The temporary stream is closed at the end of the statement, so plain-file is on disk
         // before a folder below it is asked for. No folder can be made under a regular file.
         std::ofstream(t / "plain-file").put('x');
         return t / "plain-file" / "skidpan";
       }},
      {"read-only folder", true,
       [](const fs::path& t) {
         fs::create_directory(t / "locked");
         // By default permissions replaces the mode, so the write bit goes. The folder is empty
         // and its parent stays writable, so TempDir can still remove it.
         fs::permissions(t / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return t / "locked";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && geteuid() == 0) continue;
    TempDir tmp;
    const fs::path dataDir = c.make(tmp.path());
    LogCapture log;
    SettingsStore store(dataDir);
    EXPECT_EQ(store.Mode(), StoreMode::Memory);
    EXPECT_TRUE(store.FilePath().empty());
    EXPECT_NE(store.Describe().find("memory"), std::string::npos);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& error = log.lines.front().message;
    EXPECT_NE(error.find(dataDir.string()), std::string::npos) << error;
    EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;

    EXPECT_EQ(store.GetInt("TotalEarning"), 0);
    store.SetInt("TotalEarning", 100);
    // The second write builds on the first: 100 is read back and 100 added, which gives 200 only
    // if memory kept the earlier value.
    store.SetInt("TotalEarning", store.GetInt("TotalEarning") + 100);
    EXPECT_EQ(store.GetInt("TotalEarning"), 200);
  }
}

// Another program holds the write lock past the wait: the store keeps going in
// memory with every value it had, and reads back what the game wrote. The
// file is left as it was.
TEST(SettingsRecovery, FailedWriteSwitchesToMemoryWithAllValues) {
  TempDir dir;
  LogCapture log;
  SettingsStore store(dir.path());
  store.SetInt("TotalEarning", 300);
  store.SetInt("UnlockedLevel", 2);

  // A second connection takes the lock. Its COMMIT comes after SetInt in this same thread, so the
  // lock can't be released while SetInt waits, and the write to the file has to fail.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "settings.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("TotalEarning", 400);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // The value that failed to reach the file, 400, is in memory together with UnlockedLevel, which
  // that call did not touch.
  EXPECT_EQ(store.Mode(), StoreMode::Memory);
  EXPECT_EQ(store.GetInt("TotalEarning"), 400);
  EXPECT_EQ(store.GetInt("UnlockedLevel"), 2);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_NE(log.lines.back().message.find("TotalEarning"), std::string::npos);

  // The file is opened again while the first store still exists. It holds 300, the last value
  // committed before the lock, and not 400.
  SettingsStore reopened(dir.path());
  EXPECT_EQ(reopened.GetInt("TotalEarning"), 300);
  EXPECT_TRUE(DamagedFiles(dir.path()).empty());
}

}  // namespace
