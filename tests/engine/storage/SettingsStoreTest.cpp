/*
 * Exercises SettingsStore as a caller sees it: integer values by string key, kept in a SQLite file
 * or in memory. Where persistence matters, a test writes through one store, lets its scope end to
 * close it, then opens a second store on the same folder, so that what it reads came from disk.
 * Two tests look past the class, through a separate SQLite connection or the raw bytes of the
 * file.
 */
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/storage/StorageTestUtil.h"

namespace {

using engine::SettingsStore;
using engine::StoreMode;
using storage_test::LogCapture;
using storage_test::TempDir;

// Stores are locals of the test body, so they close before log puts the old sink back and before
// dir, destroyed last, removes the folder.
class SettingsStoreTest : public ::testing::Test {
 protected:
  TempDir dir;
  LogCapture log;
};

TEST_F(SettingsStoreTest, AbsentKeyReadsZeroInFileAndMemory) {
  SettingsStore file(dir.path());
  SettingsStore memory;
  ASSERT_EQ(file.Mode(), StoreMode::File);
  ASSERT_EQ(memory.Mode(), StoreMode::Memory);
  for (SettingsStore* s : {&file, &memory}) {
    EXPECT_EQ(s->GetInt("TotalEarning"), 0);
    EXPECT_FALSE(s->HasKey("TotalEarning"));
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
}

TEST_F(SettingsStoreTest, ValuesSurviveCloseAndReopen) {
  // The entry zero stores a real 0, which GetInt alone can't tell from an absent key. The two
  // limits would show a value narrowed or stripped of its sign on the way to the file.
  const std::vector<std::pair<std::string, int>> values = {
      {"TotalEarning", 300}, {"UnlockedLevel", 1}, {"level0", 3},
      {"zero", 0},           {"negative", -1},     {"max", INT_MAX},
      {"min", INT_MIN},
  };
  {
    SettingsStore store(dir.path());
    for (const auto& [k, v] : values) store.SetInt(k, v);
    store.SetInt("SelectedBike", 1);
    store.SetInt("SelectedBike", 4);  // overwrite keeps only the last value
  }
  SettingsStore reopened(dir.path());
  ASSERT_EQ(reopened.Mode(), StoreMode::File);
  EXPECT_EQ(reopened.FilePath(), dir.path() / "settings.db");
  EXPECT_EQ(reopened.Describe(), "file " + (dir.path() / "settings.db").string());
  for (const auto& [k, v] : values) EXPECT_EQ(reopened.GetInt(k), v) << k;
  EXPECT_EQ(reopened.GetInt("SelectedBike"), 4);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
}

// Another connection sees the value the moment SetInt returns: nothing waits
// in a buffer or an open transaction.
TEST_F(SettingsStoreTest, WriteIsCommittedWhenSetIntReturns) {
  SettingsStore store(dir.path());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "settings.db").c_str(), &other), SQLITE_OK);
  auto read = [other](const char* key) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
    // No test writes -12345, so a missing row can't pass for a stored value.
    const int v = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -12345;
    sqlite3_finalize(stmt);
    return v;
  };
  store.SetInt("TotalEarning", 100);
  EXPECT_EQ(read("TotalEarning"), 100);
  store.SetInt("TotalEarning", 200);
  EXPECT_EQ(read("TotalEarning"), 200);
  sqlite3_close(other);
}

TEST_F(SettingsStoreTest, KeysWithQuotesAndSqlCharactersAreJustKeys) {
  // The explicit length 10 in one entry keeps the zero byte and the text behind it, so that key
  // must stay apart from plain nul.
  const std::vector<std::string> keys = {
      "'",
      "\"",
      "''",
      "'; DROP TABLE settings; --",
      "a' OR '1'='1",
      "?1",
      "percent%_under",
      "with space",
      "",
      "level",
      "level0",
      "Level0",
      "schlüssel ключ 鍵",
      std::string("nul\0inside", 10),
      "nul",
  };
  {
    SettingsStore store(dir.path());
    // Values start at 10, so none equals the 0 of an absent key, and each key has its own. Two
    // keys treated as one would show as a wrong number: level0 gets 20 and Level0 gets 21.
    for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], int(i) + 10);
    // These could match stored rows if a key were pasted into the SQL text or compared as a LIKE
    // pattern.
    EXPECT_EQ(store.GetInt("b' OR '1'='1"), 0);
    EXPECT_FALSE(store.HasKey("%"));
  }
  SettingsStore store(dir.path());
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store.GetInt(keys[i]), int(i) + 10) << "key #" << i;
    EXPECT_TRUE(store.HasKey(keys[i])) << "key #" << i;
  }
}

TEST_F(SettingsStoreTest, DeleteKeyMakesItAbsentAcrossReopen) {
  {
    SettingsStore store(dir.path());
    store.SetInt("BikeStatus3", 1);
    store.SetInt("BikeStatus4", 1);
    store.DeleteKey("BikeStatus3");
    // A key that was never written can be deleted too; BikeStatus4 below shows that other keys
    // stay.
    store.DeleteKey("never-written");
    EXPECT_FALSE(store.HasKey("BikeStatus3"));
    EXPECT_EQ(store.GetInt("BikeStatus3"), 0);
  }
  SettingsStore store(dir.path());
  EXPECT_FALSE(store.HasKey("BikeStatus3"));
  EXPECT_EQ(store.GetInt("BikeStatus4"), 1);
}

TEST_F(SettingsStoreTest, CreatesMissingDataFolder) {
  const auto nested = dir.path() / "a" / "b" / "skidpan";
  {
    SettingsStore store(nested);
    ASSERT_EQ(store.Mode(), StoreMode::File);
    store.SetInt("level", 2);
  }
  EXPECT_TRUE(std::filesystem::exists(nested / "settings.db"));
  EXPECT_EQ(SettingsStore(nested).GetInt("level"), 2);
}

// A new file is made whole under a temporary name and put in place: it is there
// complete (its table, write-ahead mode) before anything is written, and nothing
// else is left in the folder. A leftover temporary file of this process's number
// (an earlier run that died while making it) is made again.
TEST_F(SettingsStoreTest, NewFileIsCompleteBeforeTheFirstWrite) {
  const auto file = dir.path() / "settings.db";
  std::ofstream(dir.path() / ("settings.db.new-" + std::to_string(::getpid()))) << "half a file";
  {
    SettingsStore store(dir.path());
    ASSERT_EQ(store.Mode(), StoreMode::File);
    EXPECT_EQ(store.GetInt("level"), 0);
    // Read-only and ignoring any journal: what is in the file itself.
    sqlite3* raw = nullptr;
    // With immutable=1 a table that existed only in the -wal file would be invisible, and the
    // prepare below would fail.
    ASSERT_EQ(sqlite3_open_v2(("file:" + file.string() + "?immutable=1").c_str(), &raw,
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr),
              SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw, "SELECT count(*) FROM settings", -1, &stmt, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 0);
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    store.SetInt("level", 3);
  }
  // Read after the store has closed. Bytes 18 and 19 of a SQLite header are its write and read
  // versions, and 2 in both stands for write-ahead mode.
  std::ifstream in(file, std::ios::binary);
  char header[20] = {};
  in.read(header, sizeof header);
  EXPECT_EQ(header[18], 2) << "write-ahead mode is set in the file";
  EXPECT_EQ(header[19], 2);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  // Closing the last connection removes the -wal and -shm files, and the half-written temporary
  // file must be gone too, so one name is left.
  EXPECT_EQ(names, std::vector<std::string>{"settings.db"});
  EXPECT_EQ(SettingsStore(dir.path()).GetInt("level"), 3);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
