#pragma once
// Makes sure GL tests have an X display: uses $DISPLAY when its server is up,
// else starts a private Xvfb (which picks a free display number itself) and
// points DISPLAY at it for this process and its children. That server is
// stopped when the process exits. Header-only, shared by render tests and bench.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace testing_display {

inline bool SocketFor(const char* display) {
  if (!display || display[0] != ':') return false;
  std::string path =
      "/tmp/.X11-unix/X" + std::string(display + 1).substr(0, std::string(display + 1).find('.'));
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

inline pid_t& ServerPid() {
  static pid_t pid = 0;
  return pid;
}

inline void StopServer() {
  if (ServerPid() > 0) {
    kill(ServerPid(), SIGTERM);
    waitpid(ServerPid(), nullptr, 0);
    ServerPid() = 0;
  }
}

// True when a display is ready; else false with `error` saying what to install or check.
inline bool EnsureDisplay(std::string& error) {
  if (SocketFor(std::getenv("DISPLAY"))) return true;
  if (ServerPid() > 0) return true;
  int fds[2];
  if (pipe(fds) != 0) {
    error = "cannot make a pipe to start Xvfb";
    return false;
  }
  pid_t pid = fork();
  if (pid < 0) {
    error = "cannot fork to start Xvfb";
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    waitpid(pid, nullptr, 0);
    error = "Xvfb did not start (install the xvfb package, or set DISPLAY to a running X server)";
    return false;
  }
  ServerPid() = pid;
  std::atexit(StopServer);
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}

}  // namespace testing_display
