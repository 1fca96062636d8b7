#include "content/run_files/RunRecording.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"

namespace content {

float LongestFullFrame(const engine::World& world) {
  return world.time.fixedDeltaTime * float(std::max(1, world.time.maxStepsPerFrame));
}

std::shared_ptr<Skidpan::RunTape> ReplayFrameLengths(engine::App& app,
                                                      std::shared_ptr<const Skidpan::InputRecording> replay,
                                                      const std::string& path) {
  engine::World& world = app.GetWorld();
  auto tape = std::make_shared<Skidpan::RunTape>(world, nullptr, replay);
  world.Provide<Skidpan::RunTape>(tape.get());
  // The recorded run was cut the same way, so the replay stays the same drive;
  // but its game time is shorter than the frames add up to, which should not surprise.
  const float cap = LongestFullFrame(world);
  size_t longer = 0;
  float longest = 0;
  for (float s : replay->frameSeconds)
    if (s > cap + 1e-6f) {
      ++longer;
      longest = std::max(longest, s);
    }
  if (longer > 0) {
    char line[320];
    std::snprintf(line, sizeof line,
                  "%zu recorded %s longer than the %.2f s of physics one frame runs (the longest: %.3g s); "
                  "each runs only %.2f s, as it did when recorded, so the drive covers less game time than its "
                  "frames add up to",
                  longer, longer == 1 ? "frame is" : "frames are", double(cap), double(longest), double(cap));
    engine::LogInfo("replay", path + ": " + line);
  }
  auto frame = std::make_shared<size_t>(0);
  app.SetFrameLengths([replay, frame, tape](float& seconds) {
    if (*frame >= replay->frameSeconds.size()) return false;
    seconds = replay->frameSeconds[(*frame)++];
    return true;
  });
  app.AddExitHook([tape, path](engine::App&) {
    if (size_t missed = tape->Missed())
      engine::LogWarning("replay", path + ": " + std::to_string(missed) +
                                       " of the recording's restart, pause or leave events found nothing to play "
                                       "them; the scene differs from the one that made the recording");
    return true;
  });
  return tape;
}

std::shared_ptr<Skidpan::RunTape> RecordFrameLengths(engine::App& app, std::shared_ptr<Skidpan::InputRecording> record,
                                                      std::string path, const char* who) {
  engine::World* w = &app.GetWorld();
  auto tape = std::make_shared<Skidpan::RunTape>(*w, record, nullptr);
  w->Provide<Skidpan::RunTape>(tape.get());
  // Game time is what the run depends on: a paused frame is recorded as a
  // frame of no length (the tape keeps the pause itself, for the picture).
  app.SetFrameLengths([record, w, tape](float& seconds) {
    record->frameSeconds.push_back(seconds * std::max(0.0f, w->time.timeScale));
    return true;
  });
  app.AddExitHook([record, path = std::move(path), who](engine::App&) {
    std::string why;
    if (record->Save(path, why)) return true;
    std::fprintf(stderr, "%s: %s\n", who, why.c_str());
    return false;
  });
  return tape;
}

}  // namespace content
