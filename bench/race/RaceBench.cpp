// A whole headless race of the game (four karts, level 0, autopilot): load,
// three laps and the report, in a fresh process each time. Reported beside the
// wall time: "race_s_per_wall_s" (game seconds raced per wall second).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The "raceSeconds" figure of a report, or 0 when the report has none.
double RaceSeconds(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  const auto at = text.find("\"raceSeconds\"");
  if (at == std::string::npos) return 0;
  const auto colon = text.find(':', at);
  return colon == std::string::npos ? 0 : std::strtod(text.c_str() + colon + 1, nullptr);
}

// Runs the game once; false (with the reason) when it could not run or failed.
bool RunGame(std::vector<std::string> args, std::string& error) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&io);
  if (rc != 0) {
    error = std::string("could not start ") + argv[0] + " (build the skidpan target first)";
    return false;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "the game failed (run the command by hand to see why): " + args[0] + " --headless --race ...";
    return false;
  }
  return true;
}

void BM_HeadlessRace(benchmark::State& state) {
  char dataDir[] = "/tmp/bench_race_XXXXXX";
  if (!mkdtemp(dataDir)) {
    state.SkipWithError("could not make a data folder under /tmp");
    return;
  }
  const std::string report = std::string(dataDir) + "/report.json";
  const std::vector<std::string> args = {SKIDPAN_BINARY, "--headless", "--race", "0", "--autopilot",
                                         "--report", report, "--data-dir", dataDir};
  double raced = 0, wall = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    std::string error;
    if (!RunGame(args, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    raced += RaceSeconds(report);
  }
  if (wall > 0) state.counters["race_s_per_wall_s"] = raced / wall;
  state.counters["race_s"] = benchmark::Counter(raced, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeadlessRace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
