#pragma once
// What a race did, for --report: every kart's place, lap times and total time
// (or that it did not finish), the player's place, stars and coins, and the
// saved progress after the race.
#include <string>
#include <vector>

namespace content {

struct KartResult {
  std::string name;
  bool player = false;
  bool finished = false;
  int place = 0;           // finishing order (0: did not finish)
  int standing = 0;        // place in the standings when the report was taken
  int laps = 0;
  float lapTimes[3] = {0, 0, 0};
  float totalTime = 0;     // s from the start to the last crossing
  float distance = 0;
  int respawns = 0;
  float longestStuck = 0;  // s: the longest stretch below 1 m/s once it got going, until its finish
  float position[3] = {0, 0, 0};  // where the kart was when the report was taken
  float speed = 0;                // m/s then
};

struct RaceResultLog {
  int level = 0;
  int car = 0;
  unsigned long long seed = 1;
  bool complete = false;       // the run has what it came for (headless runs end here)
  bool resultShown = false;    // the result panel came up
  float resultShownAt = 0;     // s since the scene loaded
  float raceSeconds = 0;       // game seconds the scene ran
  int playerPlace = 0;         // carPosition at the finish
  int stars = 0;
  int coinsEarned = 0;
  std::vector<KartResult> karts;
  // Saved progress after the race.
  int totalEarning = 0, levelKey = 0, unlockedLevel = 0, selectedBike = 0, starRecord = 0;

  // Wall-clock frame lengths of the run (ms), for the frame-time figures.
  std::vector<float> frameMs;

  bool WriteJson(const std::string& path, std::string& error) const;
};

}  // namespace content
