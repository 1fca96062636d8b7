#pragma once
// A recording of one kart's controls, apart from any simulation state: the
// length of every frame and the control values the kart was given in each.
// With the same seed, scene and frame lengths, replaying the controls plays
// the same drive again, so a bad moment can be replayed and looked at.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "input/KartInput.h"

namespace Skidpan {

class Kart;

struct ControlFrame {
  float accel = 0, brake = 0, steer = 0;
  bool drift = false, boost = false;
  bool item = false;  // the item press came in this frame
};

// What changed the run besides the kart's controls, with the frame it happened in
// (counted from the run's first frame): a replay does the same in the same frame.
enum class RunEvent : uint8_t { Restart, Pause, Resume, Leave };
struct RunEventAt {
  uint64_t frame = 0;
  RunEvent what = RunEvent::Restart;
  bool operator==(const RunEventAt&) const = default;
};
const char* RunEventName(RunEvent e);  // "restart", "pause", "resume", "leave"

struct InputRecording {
  uint64_t seed = 1;
  int level = 0;
  // A computer driver drove: the kart used its items on its own (a replay does the same).
  bool autopilot = false;
  std::vector<float> frameSeconds;     // every frame of the run, from the first
  std::vector<ControlFrame> controls;  // every frame the kart's source ran
  std::vector<RunEventAt> events;      // in frame order

  bool Save(const std::string& path, std::string& error) const;
  // Fails with the file, the line and what was wrong.
  static bool Load(const std::string& path, InputRecording& out, std::string& error);
};

// Writes down the controls its kart was given this frame, and whether an
// input source on its object pressed the item button; put it after the
// kart's input source so it sees what the source applied.
class KartInputRecorder : public engine::Component {
 public:
  engine::Ref<Kart> kart;
  std::shared_ptr<InputRecording> recording;
  void OnCreate() override;
  void OnFrame() override;

 private:
  bool itemPressed_ = false;
};

// Drives its kart from a recording, a frame at a time; neutral past the end.
// A restart builds the kart anew; the replays of one run share `played` so the
// new one goes on where the old one stopped (own count when null).
class KartInputReplay : public KartInput {
 public:
  std::shared_ptr<const InputRecording> recording;
  std::shared_ptr<size_t> played;
  void OnCreate() override;
  void OnFrame() override;
  size_t FramesPlayed() const { return played ? *played : 0; }
};

}  // namespace Skidpan
