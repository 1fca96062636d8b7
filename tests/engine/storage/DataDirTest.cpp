/*
 * Checks which folder DefaultDataDir picks from XDG_DATA_HOME and HOME, with ScopedEnv guards that
 * hold both variables during the call and restore them before the next case.
 */
#include "engine/storage/DataDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value != nullptr) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty means the variable was unset, so the destructor unsets it again instead of leaving it as
  // an empty string.
  std::optional<std::string> old_;
};

TEST(SettingsDataDir, FollowsXdgDataHomeElseHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg/data", "/home/pat", "/xdg/data/skidpan"},
      {nullptr, "/home/pat", "/home/pat/.local/share/skidpan"},
      {"", "/home/pat", "/home/pat/.local/share/skidpan"},
      {"relative/data", "/home/pat", "/home/pat/.local/share/skidpan"},
  };
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(engine::DefaultDataDir(), std::filesystem::path(c.expected))
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(SettingsDataDir, WithoutHomeVariableStillGivesAFolder) {
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  const auto dir = engine::DefaultDataDir();
  EXPECT_FALSE(dir.empty());
  // With no HOME either kind of path is accepted, but an absolute one must end in skidpan and a
  // relative one in skidpan-data.
  EXPECT_EQ(dir.filename(), dir.is_absolute() ? "skidpan" : "skidpan-data");
}

}  // namespace
