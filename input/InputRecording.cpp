#include "input/InputRecording.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "kart/Kart.h"

namespace Skidpan {

namespace {
constexpr const char* kMagic = "skidpan-input";
constexpr int kVersion = 1;
}  // namespace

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
    std::snprintf(line, sizeof line, "f %.9g\n", double(s));
    out << line;
  }
  for (const ControlFrame& c : controls) {
    std::snprintf(line, sizeof line, "c %.9g %.9g %.9g %d %d %d\n", double(c.accel), double(c.brake), double(c.steer),
                  c.drift ? 1 : 0, c.boost ? 1 : 0, c.item ? 1 : 0);
    out << line;
  }
  if (!out) {
    error = "writing the recording " + path + " failed (disk full?)";
    return false;
  }
  return true;
}

bool InputRecording::Load(const std::string& path, InputRecording& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be opened; check the path";
    return false;
  }
  out = {};
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    error = path + ": line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    std::istringstream s(line);
    std::string kind;
    s >> kind;
    if (number == 1) {
      int version = 0;
      std::string seedWord, levelWord;
      s >> version >> seedWord >> out.seed >> levelWord >> out.level;
      if (kind != kMagic || !s || seedWord != "seed" || levelWord != "level")
        return fail("not a recording (expected \"" + std::string(kMagic) + " 1 seed N level N\")");
      if (version != kVersion) return fail("recording version " + std::to_string(version) + " is not 1");
      std::string flag;
      if (s >> flag) {
        if (flag != "autopilot") return fail("unknown word \"" + flag + "\" after the level (expected autopilot or nothing)");
        out.autopilot = true;
      }
      continue;
    }
    if (kind == "f") {
      float seconds = -1;
      s >> seconds;
      if (!s || !(seconds >= 0.0f) || seconds > 1.0f) return fail("a frame length must be 0 to 1 seconds");
      out.frameSeconds.push_back(seconds);
    } else if (kind == "c") {
      ControlFrame c;
      int drift = 0, boost = 0, item = 0;
      s >> c.accel >> c.brake >> c.steer >> drift >> boost;
      if (!s) return fail("a control line is \"c accel brake steer drift boost [item]\"");
      // The item press came later; recordings without it press nothing.
      if (!(s >> item)) item = 0;
      c.drift = drift != 0;
      c.boost = boost != 0;
      c.item = item != 0;
      out.controls.push_back(c);
    } else if (!kind.empty()) {
      return fail("unknown line kind \"" + kind + "\" (expected f or c)");
    }
  }
  if (number == 0) return fail("the file is empty");
  return true;
}

void KartInputRecorder::OnCreate() {
  std::vector<KartInput*> sources;
  Object().GetComponents<KartInput>(sources);
  engine::Ref<KartInputRecorder> self(this);
  for (KartInput* source : sources)
    source->itemPressEvent.AddListener([self] {
      if (KartInputRecorder* r = self.Get()) r->itemPressed_ = true;
    });
}

void KartInputRecorder::OnFrame() {
  Kart* k = kart.Get();
  bool item = std::exchange(itemPressed_, false);
  if (!k || !recording) return;
  recording->controls.push_back(
      {k->AccelInput(), k->BrakeInput(), k->SteerInput(), k->DriftButton(), k->BoostButton(), item});
}

void KartInputReplay::OnFrame() {
  if (recording && next_ < recording->controls.size()) {
    const ControlFrame& c = recording->controls[next_];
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
  ++next_;
  KartInput::OnFrame();
}

}  // namespace Skidpan
