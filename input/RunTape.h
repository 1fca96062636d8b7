#pragma once
// The run's events on tape: restarts, pauses and leaving change a run as much
// as the kart's controls do, so a recording keeps each with its frame and a
// replay does it again in that frame. The scene's entry point makes one tape
// per recorded or replayed run and hands it to the world as a service; the
// parts that restart, pause or leave ask it through ChangeRun.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "input/InputRecording.h"

namespace engine {
class Component;
}

namespace Skidpan {

class RunTape {
 public:
  // One of record or replay; the frame count starts at the world's next frame.
  RunTape(engine::World& world, std::shared_ptr<InputRecording> record, std::shared_ptr<const InputRecording> replay);
  RunTape(const RunTape&) = delete;
  RunTape& operator=(const RunTape&) = delete;

  static RunTape* Of(engine::World& world) { return world.Service<RunTape>(); }

  bool Replaying() const { return bool(replay_); }
  // The run's frame: 0 in its first frame (between frames, the one to come).
  uint64_t Frame() const { return world_.time.frameCount - start_; }
  // Recording: writes the event down at this frame.
  void Note(RunEvent e);
  // Replay: true once when the recording holds that event in this frame.
  bool Take(RunEvent e);
  // Replay: the recording's events of frames before this one that nothing took
  // (the scene no longer does what made them).
  size_t Missed() const;
  // The replayed kart's control frames played so far, kept across restarts.
  const std::shared_ptr<size_t>& ControlsPlayed() const { return controlsPlayed_; }

 private:
  engine::World& world_;
  uint64_t start_;
  std::shared_ptr<InputRecording> record_;
  std::shared_ptr<const InputRecording> replay_;
  size_t first_ = 0;          // first event not in an earlier frame
  std::vector<bool> played_;  // per replayed event
  size_t missed_ = 0;         // events of earlier frames nothing took
  std::shared_ptr<size_t> controlsPlayed_ = std::make_shared<size_t>(0);
};

inline bool IsReplaying(engine::World& world) {
  RunTape* tape = RunTape::Of(world);
  return tape && tape->Replaying();
}

// Whether to do a change of the run the player `asked` for this frame. No
// tape: as asked. Recording: as asked, and written down. Replay: as the
// recording says, whatever the player asks (a viewer's keys would change the
// drive), except that leaving is always allowed.
bool ChangeRun(engine::World& world, RunEvent e, bool asked);

// Loads the component's scene again, running: a restart never keeps a pause.
void RestartScene(engine::Component& from);

}  // namespace Skidpan
