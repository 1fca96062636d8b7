// Saved progress keys: literal names, composite keys, saturating coins and the
// clamping of "level" and "SelectedBike" read from an old or damaged store.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"
#include "game/ProgressKeys.h"

using engine::SettingsStore;

// The tests write and read a SettingsStore by raw key strings around calls to the progress
// helpers, so a changed key name fails here before it loses a saved game. A helper that repairs a
// value is judged twice, by what it returns and by what it leaves in the store. Warnings are
// counted through a log sink that is swapped in for one test, and the last test looks at which
// store a world hands out.
TEST(ProgressKeys, CompositeKeysAreThePrefixAndTheDecimalIndex) {
  EXPECT_EQ(progress::StarRecordKey(0), "level0");
  EXPECT_EQ(progress::StarRecordKey(12), "level12");
  EXPECT_EQ(progress::BikeStatusKey(3), "BikeStatus3");
  SettingsStore s;
  s.SetInt(progress::kLevel, 4);
  s.SetInt(progress::StarRecordKey(4), 2);
  EXPECT_EQ(s.GetInt("level"), 4) << "\"level\" and the star records are distinct keys";
  EXPECT_EQ(s.GetInt("level4"), 2);
  EXPECT_EQ(s.GetInt("TotalEarning"), 0) << "absent keys read 0";
}

TEST(ProgressKeys, CoinsSaturateInsteadOfOverflowing) {
  // Both ends are covered: INT_MAX - 100 plus 300 would pass the top by 200 and stops there, and
  // INT_MIN - 1 stays at INT_MIN. A negative amount is a plain subtraction, 50 - 50 = 0.
  struct Case { int start, add, want; } cases[] = {
      {0, 300, 300}, {INT_MAX - 100, 300, INT_MAX}, {INT_MAX, 100, INT_MAX}, {50, -50, 0}, {INT_MIN, -1, INT_MIN}};
  for (auto c : cases) {
    SettingsStore s;
    s.SetInt("TotalEarning", c.start);
    EXPECT_EQ(progress::AddCoins(s, c.add), c.want) << c.start << " + " << c.add;
    EXPECT_EQ(s.GetInt("TotalEarning"), c.want);
  }
}

TEST(ProgressKeys, OutOfRangeLevelAndCarAreClampedWrittenBackAndWarned) {
  int warnings = 0;
  // The sink captures a local counter by reference, so the previous sink has to be put back before
  // the test returns.
  auto old = engine::SetLogSink([&](engine::LogLevel l, std::string_view, std::string_view) {
    warnings += l == engine::LogLevel::Warning;
  });
  // Valid levels run from 0 to count - 1: 12 of 12 becomes 11, and 5 with a single level becomes
  // 0.
  struct Case { int stored, count, want, storedAfter; bool warn; } levels[] = {
      {0, 12, 0, 0, false}, {11, 12, 11, 11, false}, {12, 12, 11, 11, true}, {-3, 12, 0, 0, true}, {5, 1, 0, 0, true}};
  for (auto c : levels) {
    SettingsStore s;
    s.SetInt("level", c.stored);
    warnings = 0;
    EXPECT_EQ(progress::ClampedLevel(s, c.count), c.want) << "level " << c.stored;
    EXPECT_EQ(s.GetInt("level"), c.storedAfter);
    EXPECT_EQ(warnings > 0, c.warn) << "level " << c.stored;
  }
  // SelectedBike counts from 1: 0 (never written) and past the list are brought in.
  Case cars[] = {{1, 3, 0, 1, false}, {3, 3, 2, 3, false}, {0, 3, 0, 1, true}, {9, 3, 2, 3, true}, {2, 1, 0, 1, true}};
  for (auto c : cars) {
    SettingsStore s;
    s.SetInt("SelectedBike", c.stored);
    warnings = 0;
    // The return value counts from 0 while the store counts from 1: with three cars a stored 9 is
    // written back as 3 and returned as 2.
    EXPECT_EQ(progress::ClampedCarIndex(s, c.count), c.want) << "SelectedBike " << c.stored;
    EXPECT_EQ(s.GetInt("SelectedBike"), c.storedAfter);
    EXPECT_EQ(warnings > 0, c.warn) << "SelectedBike " << c.stored;
  }
  engine::SetLogSink(old);
}

TEST(ProgressKeys, StoreComesFromTheWorldOrAFallbackInMemory) {
  engine::World w;
  SettingsStore given;
  w.Provide(&given);
  progress::Store(w).SetInt("UnlockedLevel", 2);
  EXPECT_EQ(given.GetInt("UnlockedLevel"), 2);
  engine::World bare;
  // Both calls to Store(bare) must reach the same fallback object, otherwise the 5 would be gone
  // on the second call.
  progress::Store(bare).SetInt("UnlockedLevel", 5);
  EXPECT_EQ(progress::Store(bare).GetInt("UnlockedLevel"), 5);
  EXPECT_EQ(given.GetInt("UnlockedLevel"), 2);
}
