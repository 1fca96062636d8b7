#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "input/InputRecording.h"

using namespace Skidpan;
namespace fs = std::filesystem;

namespace {
fs::path Temp(const std::string& name) {
  return fs::temp_directory_path() / ("skidpan-rec-" + name + "-" + std::to_string(::getpid()) + ".txt");
}
}  // namespace

TEST(InputRecording, SavesAndLoadsExactly) {
  InputRecording r;
  r.seed = 123456789012345ull;
  r.level = 3;
  r.frameSeconds = {1.0f / 60.0f, 0.0334f, 0.0f};
  r.controls = {{0.1f, 0, -1, true, false}, {1, 0.3333333f, 0.70710677f, false, true}};
  fs::path p = Temp("roundtrip");
  std::string error;
  ASSERT_TRUE(r.Save(p.string(), error)) << error;
  InputRecording back;
  ASSERT_TRUE(InputRecording::Load(p.string(), back, error)) << error;
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.level, 3);
  EXPECT_EQ(back.frameSeconds, r.frameSeconds) << "frame lengths must come back bit for bit";
  ASSERT_EQ(back.controls.size(), 2u);
  EXPECT_EQ(back.controls[1].brake, r.controls[1].brake);
  EXPECT_EQ(back.controls[1].steer, r.controls[1].steer);
  EXPECT_TRUE(back.controls[0].drift);
  EXPECT_TRUE(back.controls[1].boost);
}

TEST(InputRecording, BrokenFilesSayWhereAndWhy) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  const Case cases[] = {
      {"", "empty"},
      {"hello\n", "line 1: not a recording"},
      {"skidpan-input 2 seed 1 level 0\n", "version 2"},
      {"skidpan-input 1 seed 1 level 0\nf -0.5\n", "line 2: a frame length"},
      {"skidpan-input 1 seed 1 level 0\nf 0.01\nc 1 0\n", "line 3: a control line"},
      {"skidpan-input 1 seed 1 level 0\nx 1\n", "unknown line kind \"x\""},
  };
  for (const Case& c : cases) {
    fs::path p = Temp("broken");
    std::ofstream(p) << c.text;
    InputRecording r;
    std::string error;
    EXPECT_FALSE(InputRecording::Load(p.string(), r, error)) << c.text;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_NE(error.find(p.string()), std::string::npos) << "the message names the file: " << error;
  }
  InputRecording r;
  std::string error;
  EXPECT_FALSE(InputRecording::Load("/no/such/recording.txt", r, error));
  EXPECT_NE(error.find("/no/such/recording.txt"), std::string::npos);
}
