// A writer process is killed with SIGKILL in the middle of a run of writes;
// every write it reported as returned must be in the store afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/storage/SettingsStore.h"
#include "tests/engine/storage/StorageTestUtil.h"

namespace {

using engine::LogLevel;
using engine::SettingsStore;
using engine::StoreMode;
using storage_test::LogCapture;
using storage_test::TempDir;

// Runs settings_writer, kills it after `killAfter` reports, and returns every
// index it reported (including reports still in the pipe at the kill).
std::vector<int> RunAndKill(const std::string& dataDir, const std::string& prefix, int killAfter) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    execl(SETTINGS_WRITER_PATH, SETTINGS_WRITER_PATH, dataDir.c_str(), prefix.c_str(), "1000000",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::vector<int> reported;
  std::string pending;
  bool killed = false;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) {
    pending.append(buf, static_cast<size_t>(n));
    size_t nl;
    while ((nl = pending.find('\n')) != std::string::npos) {
      reported.push_back(std::stoi(pending.substr(0, nl)));
      pending.erase(0, nl + 1);
    }
    if (!killed && static_cast<int>(reported.size()) >= killAfter) {
      kill(pid, SIGKILL);
      killed = true;
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer status " << status;
  return reported;
}

TEST(SettingsCrash, EveryReturnedWriteSurvivesKillNine) {
  TempDir dir;
  const int killAfter[] = {1, 40, 250};
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string prefix = "r" + std::to_string(round) + "k";
    const std::vector<int> reported = RunAndKill(dir.path().string(), prefix, killAfter[round]);
    ASSERT_GE(static_cast<int>(reported.size()), killAfter[round]);

    LogCapture log;
    SettingsStore store(dir.path());
    ASSERT_EQ(store.Mode(), StoreMode::File);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().message;
    for (int i : reported) ASSERT_EQ(store.GetInt(prefix + std::to_string(i)), i * 7 + 1) << i;
    EXPECT_GE(store.GetInt(prefix + "counter"), reported.back());
    // Earlier rounds are untouched by later kills.
    if (round > 0) {
      EXPECT_TRUE(store.HasKey("r" + std::to_string(round - 1) + "k0"));
    }
  }
}

}  // namespace
