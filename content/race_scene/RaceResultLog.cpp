/*
 * Copies the finished race log into one JSON object and hands it to WriteJsonReport, whose success
 * flag is returned; the log is only read, so its level and progress fields must be set beforehand.
 */
#include "content/race_scene/RaceResultLog.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/run_files/ReportFile.h"

namespace content {

bool RaceResultLog::WriteJson(const std::string& path, std::string& error) const {
  nlohmann::json j;
  j["level"] = level;
  j["car"] = car;
  j["seed"] = seed;
  j["resultShown"] = resultShown;
  j["resultShownAt"] = resultShownAt;
  j["raceSeconds"] = raceSeconds;
  j["player"] = {{"place", playerPlace}, {"stars", stars}, {"coinsEarned", coinsEarned}};
  auto& ks = j["karts"] = nlohmann::json::array();
  for (const KartResult& k : karts) {
    nlohmann::json e = {{"name", k.name},     {"player", k.player},       {"finished", k.finished},
                        {"place", k.place},   {"standing", k.standing},   {"laps", k.laps},
                        {"distance", k.distance}, {"respawns", k.respawns},
                        {"longestStuck", k.longestStuck},
                        {"position", {k.position[0], k.position[1], k.position[2]}}, {"speed", k.speed}};
    auto& lt = e["lapTimes"] = nlohmann::json::array();
    // Only completed laps are listed, and at most the three that lapTimes holds: one lap done
    // gives one entry.
    for (int i = 0; i < k.laps && i < 3; ++i) lt.push_back(k.lapTimes[i]);
    // totalTime is a number or a string, so readers must check its type.
    if (k.finished)
      e["totalTime"] = k.totalTime;
    else
      e["totalTime"] = "did not finish";
    ks.push_back(e);
  }
  j["progress"] = {{"TotalEarning", totalEarning},
                   {"level", levelKey},
                   {"UnlockedLevel", unlockedLevel},
                   {"SelectedBike", selectedBike},
                   {"level" + std::to_string(level), starRecord}};
  // With no frames, size() - 1 below would wrap around.
  if (!frameMs.empty()) {
    std::vector<float> f = frameMs;
    std::sort(f.begin(), f.end());
    // Nearest rank, rounded: for four frames the median is index size_t(0.5 * 3 + 0.5) = 2, the
    // upper middle one.
    auto at = [&](double q) { return f[std::min(f.size() - 1, size_t(q * double(f.size() - 1) + 0.5))]; };
    j["frameMs"] = {{"frames", f.size()}, {"median", at(0.5)}, {"p99", at(0.99)}, {"worst", f.back()}};
  }
  return WriteJsonReport(path, j, error);
}

}  // namespace content
