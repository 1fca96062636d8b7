/*
 * Reads and writes the saved integers, with guards against overflow and values out of range.
 * Callers get the store from Store and pass it to the functions that read a key, add to it or
 * correct it, and write the result back at once.
 */
#include "game/ProgressKeys.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"

namespace progress {

std::string StarRecordKey(int levelIndex) { return std::string(kLevel) + std::to_string(levelIndex); }
std::string BikeStatusKey(int carIndex) { return std::string(kBikeStatus) + std::to_string(carIndex); }

engine::SettingsStore& Store(engine::World& world) {
  if (auto* s = world.Service<engine::SettingsStore>()) return *s;
  // Static, so worlds without a store share this one and see each other's values.
  static std::unique_ptr<engine::SettingsStore> fallback;
  if (!fallback) {
    engine::LogWarning("progress",
                       "no settings store was given to this world; progress is kept in memory for this run only");
    fallback = std::make_unique<engine::SettingsStore>();
  }
  return *fallback;
}

int SaturatingAdd(int a, int b) {
  // Widened first, since int overflow is undefined; INT_MAX + 1 comes out as INT_MAX.
  long long sum = (long long)a + (long long)b;
  return int(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

int AddCoins(engine::SettingsStore& store, int amount) {
  int before = store.GetInt(kTotalEarning);
  int after = SaturatingAdd(before, amount);
  // The second test tells a total cut off at the limit from one that lands on it exactly, which
  // loses nothing.
  if (after == INT_MAX && (long long)before + amount > INT_MAX)
    engine::LogWarning("progress", "\"TotalEarning\" is at the largest number it can hold; extra coins are not counted");
  store.SetInt(kTotalEarning, after);
  return after;
}

namespace {
// Limits and write-back are in stored units; offset comes off the returned value only. With 3
// cars, a stored "SelectedBike" of 7 is saved as 3 and returned as 2.
int ClampKey(engine::SettingsStore& store, std::string_view key, int stored, int lo, int hi, int offset) {
  int value = std::clamp(stored, lo, hi);
  if (value != stored) {
    engine::LogWarning("progress", "settings store key \"" + std::string(key) + "\" holds " + std::to_string(stored) +
                                       ", outside " + std::to_string(lo) + ".." + std::to_string(hi) +
                                       " (an old or damaged store); using " + std::to_string(value) +
                                       " and writing it back");
    store.SetInt(key, value);
  }
  return value - offset;
}
}  // namespace

int ClampedLevel(engine::SettingsStore& store, int levelCount) {
  // With no levels hi would be -1, and std::clamp needs lo <= hi.
  int hi = std::max(0, levelCount - 1);
  return ClampKey(store, kLevel, store.GetInt(kLevel), 0, hi, 0);
}

int ClampedCarIndex(engine::SettingsStore& store, int carCount) {
  int hi = std::max(1, carCount);
  return ClampKey(store, kSelectedBike, store.GetInt(kSelectedBike), 1, hi, 1);
}

}  // namespace progress
