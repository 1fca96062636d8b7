#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "input/InputRecording.h"
#include "input/RunTape.h"
#include "kart/Kart.h"

using namespace Skidpan;

// Recording writes a change down in the frame it was asked for; a replay makes
// it in that frame only, whatever the player asks, and counts what nothing took.
TEST(RunTape, RecordedChangesAreReplayedInTheirFrameOnly) {
  auto rec = std::make_shared<InputRecording>();
  {
    engine::World world;
    RunTape tape(world, rec, nullptr);
    world.Provide<RunTape>(&tape);
    for (int frame = 0; frame < 6; ++frame) {
      EXPECT_EQ(ChangeRun(world, RunEvent::Pause, frame == 2), frame == 2);
      EXPECT_EQ(ChangeRun(world, RunEvent::Restart, frame == 2 || frame == 4), frame == 2 || frame == 4);
      world.Tick(0.01f);
    }
    EXPECT_FALSE(IsReplaying(world));
  }
  const std::vector<RunEventAt> recorded = {{2, RunEvent::Pause}, {2, RunEvent::Restart}, {4, RunEvent::Restart}};
  EXPECT_EQ(rec->events, recorded);

  rec->events.push_back({5, RunEvent::Resume});  // nothing in the replay asks for it
  engine::World world;
  RunTape tape(world, nullptr, rec);
  world.Provide<RunTape>(&tape);
  EXPECT_TRUE(IsReplaying(world));
  struct Row {
    int frame;
    RunEvent e;
    bool asked, done;
  } rows[] = {
      {0, RunEvent::Restart, true, false},  // the viewer's restart is not the recording's
      {1, RunEvent::Leave, false, false},
      {2, RunEvent::Restart, false, true},  // made whatever the keys say
      {2, RunEvent::Restart, false, false}, // once
      {2, RunEvent::Pause, false, true},    // in any order within the frame
      {3, RunEvent::Pause, true, false},
      {3, RunEvent::Leave, true, true},     // leaving a replay is always allowed
      {4, RunEvent::Restart, true, true},
  };
  int frame = 0;
  for (const Row& r : rows) {
    for (; frame < r.frame; ++frame) world.Tick(0.01f);
    EXPECT_EQ(ChangeRun(world, r.e, r.asked), r.done) << "frame " << r.frame << " " << RunEventName(r.e);
  }
  EXPECT_EQ(tape.Missed(), 0u);
  world.Tick(0.01f);
  world.Tick(0.01f);
  EXPECT_EQ(tape.Missed(), 1u) << "the resume of frame 5 found nothing to make it";
}

// A restart builds the replayed kart anew; with the run's shared count it goes on
// with the next recorded frame instead of the first.
TEST(RunTape, AReplayedKartBuiltAgainGoesOnWhereTheOldOneStopped) {
  auto rec = std::make_shared<InputRecording>();
  for (int i = 0; i < 4; ++i) rec->controls.push_back({float(i) / 4, 0, 0, false, false, false});
  engine::World world;
  RunTape tape(world, nullptr, rec);
  float accel[4] = {};
  for (int i = 0; i < 4; ++i) {
    auto& o = world.CreateObject("kart" + std::to_string(i));
    auto& kart = o.AddComponent<Kart>();
    auto& replay = o.AddComponent<KartInputReplay>();
    replay.recording = rec;
    replay.played = tape.ControlsPlayed();
    world.Flush();
    world.Tick(0.02f);
    accel[i] = kart.AccelInput();
    world.Destroy(o);
  }
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(accel[i], float(i) / 4) << i;
  EXPECT_EQ(*tape.ControlsPlayed(), 4u);
}
