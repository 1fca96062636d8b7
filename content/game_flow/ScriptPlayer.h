#pragma once
// The scripted player (--script FILE.json): presses buttons by their object
// names, waits, presses keys, and checks which scene and panel show and what
// the settings store holds, in a window or headless. A step that cannot be
// done (a button that is not there, a check that fails, a wait that runs
// out) ends the run with exit code 1 and says which step, what and where.
// When every step is done the run ends with code 0. The report (--report)
// gives the outcome, the scene and panel showing and the progress keys.
//
// The file is a JSON array of steps, each an object with one action:
//   {"press": "Play"}                     click the button of that name (it must show and be usable)
//   {"key": "escape"}                     press and release a key: escape, back, return, left,
//                                         right, up, down, or the gamepad's "pad-a", "pad-b"
//   {"wait": 1.5}                         real seconds
//   {"waitFor": {"scene": "GamePlay", "panel": "...", "button": "Home"}, "timeout": 30}
//                                         until all given hold (default timeout 30 s)
//   {"expect": {"scene": "MainMenu", "panel": "MainMenuPanel", "keys": {"UnlockedLevel": 1},
//               "atLeast": {"TotalEarning": 100}, "shows": {"MainCoins Total": "TotalEarning"}}}
//                                         "shows": the label's text is that key's value
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"

namespace content::flow {

struct ScriptCondition {
  std::string scene, panel, button;  // empty: not checked
  std::vector<std::pair<std::string, int>> keys;     // equal
  std::vector<std::pair<std::string, int>> atLeast;  // at least
  std::vector<std::pair<std::string, std::string>> shows;  // label object -> the key whose value it shows
};

struct ScriptStep {
  enum class Kind { Press, Key, Wait, WaitFor, Expect } kind = Kind::Wait;
  std::string name;  // button or key
  float seconds = 0;  // wait, or waitFor's timeout
  ScriptCondition condition;
  std::string Describe() const;
};

// Reads a script; false with `error` (file, step, field, what is wrong).
bool LoadScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error);
bool ParseScript(const std::string& text, const std::string& file, std::vector<ScriptStep>& steps, std::string& error);

// The name of the panel showing (the menus' PanelMarker), "" when none.
using PanelReader = std::function<std::string(engine::World&)>;
// Every progress key worth reporting, for the report.
using KeyLister = std::function<std::vector<std::string>()>;

// Plays the steps frame by frame through the app's frame hook and writes the
// report (when reportPath is set) when the run ends.
void AttachScriptPlayer(engine::App& app, std::vector<ScriptStep> steps, std::string scriptName,
                        std::string reportPath, PanelReader panel, KeyLister keys);

}  // namespace content::flow
