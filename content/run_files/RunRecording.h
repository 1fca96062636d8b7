#pragma once
// Wires an input recording into a run: a replay sets every frame's length from
// the recording, a recording keeps every frame's length and is saved at exit.
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "input/InputRecording.h"

namespace content {

// Frame lengths come from the recording; the run ends when they run out.
void ReplayFrameLengths(engine::App& app, std::shared_ptr<const Skidpan::InputRecording> replay);

// Adds each frame's game-time length to the recording and saves it to path
// when the run exits; a failed save is printed after "who: " and fails the exit.
void RecordFrameLengths(engine::App& app, std::shared_ptr<Skidpan::InputRecording> record, std::string path,
                        const char* who);

}  // namespace content
