#pragma once
// game/: the race scene's flow (set-up, start hold, result, pause, leaving),
// the saved progress and the interface sounds. Builds on race/, drivers/,
// camera/ and the engine; it does not build scenes (content/ does).
//
// Saved progress: a few integers under literal keys in the settings store.
// Every reader and writer goes to the store at the moment it needs a value;
// nothing here caches progress between scenes.
#include <string>
#include <string_view>

namespace engine {
class SettingsStore;
class World;
}  // namespace engine

namespace progress {

// The keys, letter for letter.
inline constexpr std::string_view kTotalEarning = "TotalEarning";    // coins, 0 or more
inline constexpr std::string_view kLevel = "level";                  // level to race, from 0
inline constexpr std::string_view kUnlockedLevel = "UnlockedLevel";  // furthest unlocked level
inline constexpr std::string_view kSelectedBike = "SelectedBike";    // car index + 1
inline constexpr std::string_view kBikeStatus = "BikeStatus";        // + car index: 1 = owned

// "level" followed by the level index in decimal: the star record (0..3).
std::string StarRecordKey(int levelIndex);
// "BikeStatus" followed by the car index: the ownership flag.
std::string BikeStatusKey(int carIndex);

// The world's settings store. A world without one (a test, a tool) gets a
// store in memory for the life of the process, with one warning saying so.
engine::SettingsStore& Store(engine::World& world);

// a + b, stopping at the largest and smallest int instead of overflowing.
int SaturatingAdd(int a, int b);
// Adds to "TotalEarning" (saturating) and returns the new total.
int AddCoins(engine::SettingsStore& store, int amount);

// "level" brought into 0..levelCount-1. A value out of range (an old or
// damaged store) is clamped, written back so every reader of "level" agrees,
// and reported with a warning. levelCount < 1 gives 0.
int ClampedLevel(engine::SettingsStore& store, int levelCount);
// The selected car's index ("SelectedBike" - 1) brought into 0..carCount-1
// the same way; "SelectedBike" is written back as index + 1 when it changed.
int ClampedCarIndex(engine::SettingsStore& store, int carCount);

}  // namespace progress
