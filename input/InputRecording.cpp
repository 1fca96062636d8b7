/*
 * Turns a run into a text file and back, and plays it through a kart. KartInputRecorder appends
 * one ControlFrame per frame from its kart's values; Save writes a header, then frame lengths,
 * controls and events, and Load parses them strictly, stopping at the first error with a message.
 * KartInputReplay then feeds the frames in order into its KartInput base, with a shared counter as
 * its position.
 */
#include "input/InputRecording.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "kart/Kart.h"

namespace Skidpan {

namespace {
constexpr const char* kMagic = "skidpan-input";
// 2 added the run's events ("e" lines); version 1 files read as runs without any.
constexpr int kVersion = 2;

// Load matches event names against this list, so an event left out of it could be saved but not
// read back.
constexpr RunEvent kEvents[] = {RunEvent::Restart, RunEvent::Pause, RunEvent::Resume, RunEvent::Leave};

// Whatever is left on a line after its fields, or empty.
std::string Rest(std::istringstream& s) {
  std::string rest;
  std::getline(s >> std::ws, rest);
  return rest;
}
}  // namespace

// Save writes these words and Load compares with them, so changing one makes files that hold it
// unreadable.
const char* RunEventName(RunEvent e) {
  switch (e) {
    case RunEvent::Restart: return "restart";
    case RunEvent::Pause: return "pause";
    case RunEvent::Resume: return "resume";
    case RunEvent::Leave: return "leave";
  }
  return "?";
}

bool InputRecording::Save(const std::string& path, std::string& error) const {
  std::ofstream out(path);
  if (!out) {
    error = "cannot write the recording " + path + "; check the folder exists and is writable";
    return false;
  }
  out << kMagic << ' ' << kVersion << " seed " << seed << " level " << level << (autopilot ? " autopilot" : "")
      << '\n';
  char line[160];
  for (float s : frameSeconds) {
    // Nine significant digits are enough to read back the same float.
    std::snprintf(line, sizeof line, "f %.9g\n", double(s));
    out << line;
  }
  for (const ControlFrame& c : controls) {
    std::snprintf(line, sizeof line, "c %.9g %.9g %.9g %d %d %d\n", double(c.accel), double(c.brake), double(c.steer),
                  c.drift ? 1 : 0, c.boost ? 1 : 0, c.item ? 1 : 0);
    out << line;
  }
  for (const RunEventAt& e : events) out << "e " << e.frame << ' ' << RunEventName(e.what) << '\n';
  if (!out) {
    error = "writing the recording " + path + " failed (disk full?)";
    return false;
  }
  return true;
}

bool InputRecording::Load(const std::string& path, InputRecording& out, std::string& error) {
  std::error_code ec;
  // Tested first because opening a folder as a stream can succeed on some systems. With ec a
  // failed lookup does not throw and falls through to the open test.
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": is a folder, not a recording; name the file that --record wrote";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be opened; check the path";
    return false;
  }
  // Cleared before parsing; after a failure it holds what was read up to that point.
  out = {};
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    error = path + ": line " + std::to_string(number) + ": " + why;
    return false;
  };
  // True means something was left over and the error is already set, the reverse of fail.
  auto trailing = [&](std::istringstream& s, const char* form) {
    std::string rest = Rest(s);
    if (rest.empty()) return false;
    fail("unexpected \"" + rest + "\" at the end of the line (a line is \"" + form + "\")");
    return true;
  };
  while (std::getline(in, line)) {
    ++number;
    std::istringstream s(line);
    std::string kind;
    s >> kind;
    // The first line must be the header, so a blank first line is refused, while later blank lines
    // are skipped.
    if (number == 1) {
      int version = 0;
      std::string seedWord, levelWord;
      s >> version >> seedWord >> out.seed >> levelWord >> out.level;
      if (kind != kMagic || !s || seedWord != "seed" || levelWord != "level")
        return fail("not a recording (expected \"" + std::string(kMagic) + " 2 seed N level N\")");
      if (version < 1 || version > kVersion)
        return fail("recording version " + std::to_string(version) + " is not one this game reads (1 or 2); record it again");
      std::string flag;
      if (s >> flag) {
        if (flag != "autopilot") return fail("unknown word \"" + flag + "\" after the level (expected autopilot or nothing)");
        out.autopilot = true;
      }
      if (trailing(s, "skidpan-input 2 seed N level N [autopilot]")) return false;
      continue;
    }
    if (kind == "f") {
      float seconds = -1;
      s >> seconds;
      if (!s || !(seconds >= 0.0f) || seconds > 1.0f) return fail("a frame length must be 0 to 1 seconds");
      if (trailing(s, "f seconds")) return false;
      out.frameSeconds.push_back(seconds);
    } else if (kind == "c") {
      ControlFrame c;
      int drift = 0, boost = 0, item = 0;
      s >> c.accel >> c.brake >> c.steer >> drift >> boost;
      if (!s) return fail("a control line is \"c accel brake steer drift boost [item]\"");
      // The item press came later; recordings without it press nothing.
      if (!(s >> item)) {
        item = 0;
        // The failed read must be cleared, or Rest would return nothing: in "c 1 0 0 0 0 x" the x
        // is then still caught as trailing text.
        s.clear();
      }
      if (trailing(s, "c accel brake steer drift boost [item]")) return false;
      c.drift = drift != 0;
      c.boost = boost != 0;
      c.item = item != 0;
      out.controls.push_back(c);
    } else if (kind == "e") {
      RunEventAt e;
      std::string name;
      s >> e.frame >> name;
      bool known = false;
      for (RunEvent k : kEvents)
        if (name == RunEventName(k)) {
          e.what = k;
          known = true;
        }
      if (!s || !known) return fail("an event line is \"e frame restart|pause|resume|leave\"");
      // Equal frames pass, so one frame can hold several events in file order.
      if (!out.events.empty() && e.frame < out.events.back().frame)
        return fail("event at frame " + std::to_string(e.frame) + " comes after one at frame " +
                    std::to_string(out.events.back().frame) + " (events are in frame order)");
      if (trailing(s, "e frame event")) return false;
      out.events.push_back(e);
    } else if (!kind.empty()) {
      return fail("unknown line kind \"" + kind + "\" (expected f, c or e)");
    }
  }
  if (number == 0) return fail("the file is empty");
  // The order is already checked, so testing the last event covers them all; with 100 frames the
  // highest frame allowed is 99.
  if (!out.events.empty() && out.events.back().frame >= out.frameSeconds.size()) {
    error = path + ": an event at frame " + std::to_string(out.events.back().frame) + " lies past the recording's " +
            std::to_string(out.frameSeconds.size()) + " frames; the file is cut short or was edited";
    return false;
  }
  return true;
}

void KartInputRecorder::OnCreate() {
  std::vector<KartInput*> sources;
  Object().GetComponents<KartInput>(sources);
  // The listeners hold a Ref instead of this, so a press after the recorder is gone does nothing.
  engine::Ref<KartInputRecorder> self(this);
  for (KartInput* source : sources)
    source->itemPressEvent.AddListener([self] {
      if (KartInputRecorder* r = self.Get()) r->itemPressed_ = true;
    });
}

void KartInputRecorder::OnFrame() {
  Kart* k = kart.Get();
  // Taken before the early return, so a press made while nothing records is dropped rather than
  // carried into the first recorded frame.
  bool item = std::exchange(itemPressed_, false);
  if (!k || !recording) return;
  recording->controls.push_back(
      {k->AccelInput(), k->BrakeInput(), k->SteerInput(), k->DriftButton(), k->BoostButton(), item});
}

void KartInputReplay::OnCreate() {
  KartInput::OnCreate();
  // A counter given beforehand is kept, and playback goes on from its position.
  if (!played) played = std::make_shared<size_t>(0);
}

void KartInputReplay::OnFrame() {
  size_t& next = *played;
  if (recording && next < recording->controls.size()) {
    const ControlFrame& c = recording->controls[next];
    targetAccel = c.accel;
    targetBrake = c.brake;
    targetSteer = c.steer;
    drifting = c.drift;
    boosting = c.boost;
    if (c.item) itemPressEvent.Invoke();
  } else {
    targetAccel = targetBrake = targetSteer = 0;
    drifting = boosting = false;
  }
  // Counts on after the recording has run out, while the controls stay neutral.
  ++next;
  // Comes last, so the base step runs with the targets set above.
  KartInput::OnFrame();
}

}  // namespace Skidpan
