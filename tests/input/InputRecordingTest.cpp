/*
 * Recordings are taken through a text file and through the recorder and replay components, and
 * what comes out is compared with what went in. In the component test an item press travels as an
 * event into a recorded flag, and from the flag back into an event on another kart. The remaining
 * cases feed damaged text to Load and look for the place and the reason in its error message.
 * Files go to the system's temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "input/InputRecording.h"
#include "kart/Kart.h"

using namespace Skidpan;
namespace fs = std::filesystem;

namespace {
// The process id keeps test programs that run at the same time from writing to each other's files.
// Within one process a repeated name overwrites the earlier file.
fs::path Temp(const std::string& name) {
  return fs::temp_directory_path() / ("skidpan-rec-" + name + "-" + std::to_string(::getpid()) + ".txt");
}
}  // namespace

TEST(InputRecording, SavesAndLoadsExactly) {
  InputRecording r;
  // The seed needs more than 32 bits, so a narrower type anywhere on the way would show.
  r.seed = 123456789012345ull;
  r.level = 3;
  r.autopilot = true;
  r.frameSeconds = {1.0f / 60.0f, 0.0334f, 0.0f};
  // The order is accel, brake, steer, drift, boost, item. The second entry leaves item out and so
  // relies on its default of false.
  r.controls = {{0.1f, 0, -1, true, false, true}, {1, 0.3333333f, 0.70710677f, false, true}};
  // Two events may share a frame, but frames must not go backwards, and the last one, 2, is still
  // inside the three recorded frames.
  r.events = {{0, RunEvent::Pause}, {1, RunEvent::Resume}, {1, RunEvent::Restart}, {2, RunEvent::Leave}};
  fs::path p = Temp("roundtrip");
  std::string error;
  ASSERT_TRUE(r.Save(p.string(), error)) << error;
  InputRecording back;
  ASSERT_TRUE(InputRecording::Load(p.string(), back, error)) << error;
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.level, 3);
  EXPECT_TRUE(back.autopilot);
  // The vectors are compared with exact float equality, so the text must carry enough digits to
  // give back 1/60 and 0.0334 unchanged.
  EXPECT_EQ(back.frameSeconds, r.frameSeconds) << "frame lengths must come back bit for bit";
  ASSERT_EQ(back.controls.size(), 2u);
  EXPECT_EQ(back.controls[1].brake, r.controls[1].brake);
  EXPECT_EQ(back.controls[1].steer, r.controls[1].steer);
  EXPECT_TRUE(back.controls[0].drift);
  EXPECT_TRUE(back.controls[1].boost);
  EXPECT_TRUE(back.controls[0].item);
  EXPECT_FALSE(back.controls[1].item);
  EXPECT_EQ(back.events, r.events);
}

TEST(InputRecording, ItemPressesAreRecordedAndReplayedAndOldLinesPressNothing) {
  engine::World world;
  auto rec = std::make_shared<InputRecording>();
  auto& o = world.CreateObject("kart");
  auto& kart = o.AddComponent<Kart>();
  auto& source = o.AddComponent<KartInput>();
  auto& recorder = o.AddComponent<KartInputRecorder>();
  recorder.kart = &kart;
  recorder.recording = rec;
  world.Flush();
  world.Tick(0.02f);
  // The press falls between two ticks and belongs to the frame that follows, which makes it entry
  // 1 and not entry 0.
  source.itemPressEvent.Invoke();
  world.Tick(0.02f);
  ASSERT_EQ(rec->controls.size(), 2u);
  EXPECT_FALSE(rec->controls[0].item);
  EXPECT_TRUE(rec->controls[1].item) << "a press before the recorder's frame step";

  auto& replayObj = world.CreateObject("replayed");
  replayObj.AddComponent<Kart>();
  auto& replay = replayObj.AddComponent<KartInputReplay>();
  // The first kart's recorder still runs in this world and goes on appending to the same
  // recording. The replay starts at the front, so its two frames read the two entries checked
  // above.
  replay.recording = rec;
  int presses = 0;
  replay.itemPressEvent.AddListener([&] { ++presses; });
  world.Flush();
  world.Tick(0.02f);
  EXPECT_EQ(presses, 0);
  world.Tick(0.02f);
  EXPECT_EQ(presses, 1);

  fs::path p = Temp("old");
  // A version 1 control line has five numbers and no item flag. The stream is a temporary that
  // closes at the end of this statement, so the text is on disk before Load reads it.
  std::ofstream(p) << "skidpan-input 1 seed 1 level 0\nf 0.02\nc 1 0 0 0 0\n";
  InputRecording old;
  std::string error;
  ASSERT_TRUE(InputRecording::Load(p.string(), old, error)) << error;
  ASSERT_EQ(old.controls.size(), 1u);
  EXPECT_FALSE(old.controls[0].item);
}

TEST(InputRecording, BrokenFilesSayWhereAndWhy) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // Versions 1 and 2 get past the header, 3 does not. The sixth number of a control line is the
  // item flag, so only the seventh, the 2, is unexpected. Frames count from 0, which puts an event
  // at frame 1 past a recording of one frame.
  const Case cases[] = {
      {"", "empty"},
      {"hello\n", "line 1: not a recording"},
      {"skidpan-input 3 seed 1 level 0\n", "version 3"},
      {"skidpan-input 1 seed 1 level 0\nf -0.5\n", "line 2: a frame length"},
      {"skidpan-input 1 seed 1 level 0\nf 0.01\nc 1 0\n", "line 3: a control line"},
      {"skidpan-input 1 seed 1 level 0\nx 1\n", "unknown line kind \"x\""},
      {"skidpan-input 1 seed 1 level 0 turbo\n", "unknown word \"turbo\""},
      {"skidpan-input 2 seed 1 level 0 autopilot x\n", "line 1: unexpected \"x\""},
      {"skidpan-input 2 seed 1 level 0\nf 0.1 junk\n", "line 2: unexpected \"junk\""},
      {"skidpan-input 2 seed 1 level 0\nf 0.1junk\n", "line 2: unexpected \"junk\""},
      {"skidpan-input 2 seed 1 level 0\nc 1 0 0 0 0 1 2\n", "line 2: unexpected \"2\""},
      {"skidpan-input 2 seed 1 level 0\nc 1 0 0 0 0 x\n", "line 2: unexpected \"x\""},
      {"skidpan-input 2 seed 1 level 0\nf 0.1\ne 0 crash\n", "line 3: an event line"},
      {"skidpan-input 2 seed 1 level 0\nf 0.1\ne 0 pause now\n", "line 3: unexpected \"now\""},
      {"skidpan-input 2 seed 1 level 0\nf 0.1\nf 0.1\ne 1 pause\ne 0 resume\n", "line 5: event at frame 0"},
      {"skidpan-input 2 seed 1 level 0\nf 0.1\ne 1 restart\n", "past the recording's 1 frames"},
  };
  for (const Case& c : cases) {
    fs::path p = Temp("broken");
    std::ofstream(p) << c.text;
    InputRecording r;
    std::string error;
    EXPECT_FALSE(InputRecording::Load(p.string(), r, error)) << c.text;
    // Only a part of the message is matched, so the wording around it may change freely.
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_NE(error.find(p.string()), std::string::npos) << "the message names the file: " << error;
  }
  InputRecording r;
  std::string error;
  EXPECT_FALSE(InputRecording::Load("/no/such/recording.txt", r, error));
  EXPECT_NE(error.find("/no/such/recording.txt"), std::string::npos);
  // A folder is not an empty file.
  fs::path folder = Temp("folder");
  // Some platforms let a file stream open a folder and fail only when reading, which would look
  // like a file with no text.
  fs::create_directories(folder);
  EXPECT_FALSE(InputRecording::Load(folder.string(), r, error));
  EXPECT_NE(error.find(folder.string() + ": is a folder"), std::string::npos) << error;
  fs::remove(folder);
}
