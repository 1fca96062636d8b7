#pragma once
// Wires an input recording into a run: a replay sets every frame's length from
// the recording, a recording keeps every frame's length and is saved at exit.
// Either way the run gets a tape (a world service) for its restarts, pauses
// and leaving, so a replay plays those where they were recorded.
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "input/InputRecording.h"
#include "input/RunTape.h"

namespace content {

// Frame lengths come from the recording; the run ends when they run out.
// Frames longer than one frame's physics can cover are counted in one log line
// naming `path`. The tape lives as long as the app.
std::shared_ptr<Skidpan::RunTape> ReplayFrameLengths(engine::App& app,
                                                      std::shared_ptr<const Skidpan::InputRecording> replay,
                                                      const std::string& path = "the replay");

// Adds each frame's game-time length to the recording and saves it to path
// when the run exits; a failed save is printed after "who: " and fails the exit.
std::shared_ptr<Skidpan::RunTape> RecordFrameLengths(engine::App& app, std::shared_ptr<Skidpan::InputRecording> record,
                                                      std::string path, const char* who);

// The longest frame the world's physics runs in full (its step times the most
// steps a frame runs); longer frames run only that much.
float LongestFullFrame(const engine::World& world);

}  // namespace content
