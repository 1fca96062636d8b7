#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/app/Services.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(OpenUrl, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
  struct Case {
    std::string url;
    bool opens;
  } cases[] = {
      {"https://example.com/privacy", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/a?b=c#d", true},
      {"https://user@example.com:8443/x", true},
      {"http://[::1]:8080/", true},
      {"https://example.com/a;b$(rm${IFS}-rf${IFS}~)&c|d`e`", true},  // harmless: no shell ever sees it
      {"", false},
      {"ftp://example.com/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"example.com", false},
      {"-https://example.com", false},
      {"http://", false},
      {"https:///path", false},
      {"http://@/", false},
      {"http://:80/", false},
      {"https://exa mple.com", false},
      {"https://example.com/\n--new-window", false},
      {"https://ex\xC3\xA4mple.com", false},
      {"https://example.com/" + std::string(3000, 'a'), false},
  };
  for (auto& c : cases) {
    std::vector<std::string> opened;
    SystemServices services([&](const std::string& url, std::string&) {
      opened.push_back(url);
      return true;
    });
    int warnings = 0;
    LogSink previous = SetLogSink([&](LogLevel level, std::string_view area, std::string_view) {
      warnings += level == LogLevel::Warning && area == "services";
    });
    bool ok = services.OpenUrl(c.url);
    SetLogSink(previous);
    EXPECT_EQ(ok, c.opens) << c.url;
    if (c.opens) {
      ASSERT_EQ(opened.size(), 1u) << c.url;
      EXPECT_EQ(opened[0], c.url);  // unchanged, one argument
      EXPECT_EQ(warnings, 0);
    } else {
      EXPECT_TRUE(opened.empty()) << c.url;
      EXPECT_EQ(warnings, 1) << c.url;  // one line says why
    }
  }
}

// Ten clicks on a link start one browser: at most one address a second, the
// rest ignored with one log line per burst.
TEST(OpenUrl, AtMostOneAddressASecondIsOpened) {
  double now = 100;
  std::vector<std::string> opened;
  SystemServices services(
      [&](const std::string& url, std::string&) {
        opened.push_back(url);
        return true;
      },
      [&] { return now; });
  struct Step {
    double at;
    const char* url;
    bool opens;
    int ignoredLines;  // "ignored" log lines so far
  } steps[] = {
      {100.0, "https://a.example", true, 0},  {100.1, "https://b.example", false, 1},
      {100.5, "https://a.example", false, 1}, {100.99, "https://c.example", false, 1},
      {101.0, "https://d.example", true, 1},  {101.2, "ftp://refused", false, 1},  // refused, not counted
      {101.3, "https://e.example", false, 2}, {250.0, "https://f.example", true, 2},
  };
  int ignored = 0;
  LogSink old = SetLogSink([&](LogLevel, std::string_view area, std::string_view m) {
    ignored += area == "services" && m.starts_with("ignored");
  });
  for (const Step& s : steps) {
    now = s.at;
    EXPECT_EQ(services.OpenUrl(s.url), s.opens) << s.at << " " << s.url;
    EXPECT_EQ(ignored, s.ignoredLines) << s.at;
  }
  SetLogSink(std::move(old));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://a.example", "https://d.example", "https://f.example"}));
}

TEST(OpenUrl, AFailingOpenerIsReportedNotFatal) {
  SystemServices services([](const std::string&, std::string& error) {
    error = "no browser";
    return false;
  });
  EXPECT_FALSE(services.OpenUrl("https://example.com"));
}

// The desktop opener runs xdg-open directly: with a stand-in xdg-open on PATH
// that writes down its arguments, the address arrives as exactly one argument
// and nothing in it is run.
TEST(OpenUrl, TheDesktopOpenerPassesOneArgumentWithoutAShell) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("skidpan_open_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path out = dir / "args.txt";
  fs::path marker = dir / "ran";
  {
    std::ofstream script(dir / "xdg-open");
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".tmp'\nmv '" << out.string()
           << ".tmp' '" << out.string() << "'\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

  // Spaces would be refused, so the hostile part uses none.
  std::string url = "https://example.com/a;touch${IFS}" + marker.string() + "&b=$(touch${IFS}" + marker.string() + ")";
  {
    SystemServices services(SystemServices::OpenMode::Launch);
    ASSERT_TRUE(services.OpenUrl(url));
    for (int i = 0; i < 100 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_TRUE(fs::exists(out));
  std::ifstream in(out);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, url);
  EXPECT_FALSE(fs::exists(marker));
  fs::remove_all(dir);
}

TEST(OpenUrl, ARefusedAddressIsLoggedEscapedOnOneLine) {
  struct Case {
    std::string url;
    std::string shows;  // how the hostile part reads in the log line
  } cases[] = {
      {"https://example.com/\n[info] app: forged line", "\\n[info] app: forged line"},
      {"https://example.com/\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
      {"file:///\"quoted\"\\back", "\\\"quoted\\\"\\\\back"},
      {"https://ex\xC3\xA4mple.com\r", "ex\\xc3\\xa4mple.com\\r"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    LogSink old = SetLogSink([&](LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    SystemServices services(SystemServices::OpenMode::LogOnly);
    EXPECT_FALSE(services.OpenUrl(c.url));
    SetLogSink(std::move(old));
    ASSERT_EQ(lines.size(), 1u) << c.url;
    EXPECT_NE(lines[0].find(c.shows), std::string::npos) << lines[0];
    for (char ch : lines[0]) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << "raw byte " << int(ch) << " in " << lines[0];
  }
  // A long address is cut, and says so.
  EXPECT_EQ(EscapeForLog(std::string(300, 'a'), 10), "aaaaaaaaaa...");
}

TEST(Services, QuitAsksTheWorldToStopAndTheScreenSettingWaitsForTheWindow) {
  World world;
  std::vector<bool> saver;  // each call of the window's screen-saver switch
  {
    SystemServices services(SystemServices::OpenMode::LogOnly);
    services.Quit(world);
    EXPECT_TRUE(world.QuitRequested());
    services.SetSleepTimeout(-1);  // no window yet: remembered, nothing fails
    EXPECT_TRUE(services.ScreenKeptAwake());
    services.SetScreenSaverSwitch([&](bool enabled) { saver.push_back(enabled); });
    EXPECT_EQ(saver, std::vector<bool>{false});  // the waiting wish reaches the window at once
    services.SetSleepTimeout(0);
    EXPECT_FALSE(services.ScreenKeptAwake());
    EXPECT_EQ(saver, (std::vector<bool>{false, true}));
    services.SetSleepTimeout(-1);
  }
  // Closing gives the system its screen saver back.
  EXPECT_EQ(saver, (std::vector<bool>{false, true, false, true}));
}

}  // namespace
}  // namespace engine
