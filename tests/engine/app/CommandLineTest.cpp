/*
 * Checks how command-line words become AppOptions, and which outcome the parser reports: run,
 * help, version or error. Each test goes through the Parse helper, which supplies the program name
 * and two scene options on top of the common ones. Values of scene options are read back by name
 * through Get and Has, while common options land in fields of their own.
 */
#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"

using namespace engine;

namespace {
// Takes args by value because it puts the program name in front, where argv[0] belongs. An extra
// option with a value name, such as ground, takes a value; one with an empty value name, such as
// autopilot, is a plain flag.
ParseOutcome Parse(std::vector<const char*> args, AppOptions& out, std::string& error) {
  args.insert(args.begin(), "skidpan");
  std::vector<OptionDef> extra = {{"ground", "NAME", "test ground"}, {"autopilot", "", "drive itself"}};
  return ParseCommandLine(int(args.size()), args.data(), extra, out, error);
}
}  // namespace

TEST(CommandLine, CommonAndSceneOptions) {
  AppOptions o;
  std::string error;
  // Mixes both spellings of a value, as the next word and after an equals sign.
  ASSERT_EQ(Parse({"--headless", "--frames", "30", "--seconds=2.5", "--seed", "7", "--data-dir", "/tmp/x",
                   "--ground", "flat", "--autopilot", "--size", "800x600", "--quality", "medium"},
                  o, error),
            ParseOutcome::Run)
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 30);
  EXPECT_DOUBLE_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.Get("ground"), "flat");
  EXPECT_TRUE(o.Has("autopilot"));
  EXPECT_EQ(o.width, 800);
  EXPECT_TRUE(o.sizeGiven);  // a size asked for is kept as it is
  EXPECT_EQ(o.quality, "medium");
  AppOptions plain;
  ASSERT_EQ(Parse({"--headless"}, plain, error), ParseOutcome::Run) << error;
  EXPECT_FALSE(plain.sizeGiven);  // the default size may shrink to fit the display
}

TEST(CommandLine, BadArgumentsSayWhatWasWrong) {
  struct Case {
    std::vector<const char*> args;
    const char* mentions;
  };
  // The number cases cover different ways to fail. NaN compares false with everything, so a simple
  // range comparison would not catch it; 1e400 overflows a double, while 1e308 fits and is still
  // refused. Likewise 9223372036854775807 is the largest signed 64-bit integer, and the longer
  // number does not fit one at all.
  for (const Case& c : std::vector<Case>{{{"--bogus"}, "--bogus"},
                                         {{"--frames"}, "--frames"},
                                         {{"--frames", "ten"}, "ten"},
                                         {{"--seconds", "-1"}, "-1"},
                                         {{"--seconds", "nan"}, "nan"},
                                         {{"--seconds", "NAN"}, "NAN"},
                                         {{"--seconds", "inf"}, "inf"},
                                         {{"--seconds=-infinity"}, "-infinity"},
                                         {{"--seconds", "1e308"}, "1e308"},
                                         {{"--seconds", "1e400"}, "1e400"},
                                         {{"--seconds", "100001"}, "100001"},
                                         {{"--frames", "9223372036854775807"}, "9223372036854775807"},
                                         {{"--frames", "99999999999999999999"}, "99999999999999999999"},
                                         {{"--headless=yes"}, "no value"},
                                         {{"stray"}, "stray"},
                                         {{"--size", "12"}, "12"},
                                         {{"--quality", "ultra"}, "ultra"}}) {
    // New options and error text for each case, so a message left by an earlier one cannot satisfy
    // the search below.
    AppOptions o;
    std::string error;
    EXPECT_EQ(Parse(c.args, o, error), ParseOutcome::Error) << c.args[0];
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
  AppOptions o;
  std::string error;
  // Help is reported even when a valid option comes before it.
  EXPECT_EQ(Parse({"--headless", "--help"}, o, error), ParseOutcome::Help);
  EXPECT_EQ(Parse({"--version"}, o, error), ParseOutcome::Version);
}
