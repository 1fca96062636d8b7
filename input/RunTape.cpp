/*
 * Numbers frames from the tape's construction, so recorded and replayed events line up. While
 * recording, granted requests are appended; in a replay, each recorded event is handed out once,
 * in its own frame.
 */
#include "input/RunTape.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace Skidpan {

RunTape::RunTape(engine::World& world, std::shared_ptr<InputRecording> record,
                 std::shared_ptr<const InputRecording> replay)
    : world_(world), start_(world.time.frameCount), record_(std::move(record)), replay_(std::move(replay)) {
  if (replay_) played_.assign(replay_->events.size(), false);
}

size_t RunTape::Missed() const {
  if (!replay_) return 0;
  size_t missed = missed_;
  // Adds untaken events that Take has not yet moved past; those before first_ are already in
  // missed_.
  for (size_t i = first_; i < played_.size(); ++i)
    if (!played_[i] && replay_->events[i].frame < Frame()) ++missed;
  return missed;
}

void RunTape::Note(RunEvent e) {
  if (record_) record_->events.push_back({Frame(), e});
}

bool RunTape::Take(RunEvent e) {
  if (!replay_) return false;
  const std::vector<RunEventAt>& events = replay_->events;
  const uint64_t now = Frame();
  // With events at frames 10, 10 and 25 and now at 25, first_ moves to 2 and each untaken event of
  // frame 10 counts once.
  for (; first_ < events.size() && events[first_].frame < now; ++first_)
    if (!played_[first_]) ++missed_;
  for (size_t i = first_; i < events.size() && events[i].frame == now; ++i)
    if (!played_[i] && events[i].what == e) {
      played_[i] = true;
      return true;
    }
  return false;
}

bool ChangeRun(engine::World& world, RunEvent e, bool asked) {
  RunTape* tape = RunTape::Of(world);
  if (!tape) return asked;
  if (tape->Replaying()) {
    // Called before `asked` is looked at, so a recorded leave is marked as taken even when the
    // viewer leaves in that frame.
    bool recorded = tape->Take(e);
    return recorded || (e == RunEvent::Leave && asked);
  }
  if (asked) tape->Note(e);
  return asked;
}

void RestartScene(engine::Component& from) {
  engine::World& world = from.GetWorld();
  world.time.timeScale = 1.0f;
  world.LoadScene(from.GetScene().Name());
}

}  // namespace Skidpan
