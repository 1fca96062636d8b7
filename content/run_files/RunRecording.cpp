#include "content/run_files/RunRecording.h"

#include <algorithm>
#include <cstdio>

namespace content {

void ReplayFrameLengths(engine::App& app, std::shared_ptr<const Skidpan::InputRecording> replay) {
  auto frame = std::make_shared<size_t>(0);
  app.SetFrameLengths([replay, frame](float& seconds) {
    if (*frame >= replay->frameSeconds.size()) return false;
    seconds = replay->frameSeconds[(*frame)++];
    return true;
  });
}

void RecordFrameLengths(engine::App& app, std::shared_ptr<Skidpan::InputRecording> record, std::string path,
                        const char* who) {
  // Game time is what the run depends on: a paused frame is recorded as a
  // frame of no length, so the replay needs no pause of its own.
  engine::World* w = &app.GetWorld();
  app.SetFrameLengths([record, w](float& seconds) {
    record->frameSeconds.push_back(seconds * std::max(0.0f, w->time.timeScale));
    return true;
  });
  app.AddExitHook([record, path = std::move(path), who](engine::App&) {
    std::string why;
    if (record->Save(path, why)) return true;
    std::fprintf(stderr, "%s: %s\n", who, why.c_str());
    return false;
  });
}

}  // namespace content
