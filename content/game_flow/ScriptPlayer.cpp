/*
 * Reads a JSON list of steps and plays it against the running game, one or more steps a frame,
 * then reports the outcome. ParseScript checks the whole script up front and turns it into
 * ScriptStep values. AttachScriptPlayer puts them in a Player shared by a frame hook, which
 * advances the steps, and an exit hook, which writes the report and decides whether the run
 * passed. A step that fails ends the run, and so does reaching the end of the list.
 */
#include "content/game_flow/ScriptPlayer.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace content::flow {

using Json = nlohmann::json;

namespace {

constexpr float kMaxSeconds = 3600.0f;  // no single wait runs longer than an hour
constexpr size_t kMaxSteps = 10000;

// Appends to out as it goes, so pairs read before a bad one stay there; the caller must drop the
// result on false. A value written as 3.0 is refused, because JSON parsing makes it a
// floating-point number.
bool ReadKeys(const Json& obj, const std::string& where, std::vector<std::pair<std::string, int>>& out,
              std::string& error) {
  if (!obj.is_object()) {
    error = where + ": wants an object of key names and whole numbers";
    return false;
  }
  for (auto& [k, v] : obj.items()) {
    if (!v.is_number_integer() || v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX) {
      error = where + "." + k + ": wants a whole number in the 32-bit range";
      return false;
    }
    out.emplace_back(k, int(v.get<long long>()));
  }
  return true;
}

// Fields left out stay empty and are not tested later, so an empty object gives a condition that
// holds at once.
bool ReadCondition(const Json& obj, const std::string& where, ScriptCondition& c, std::string& error) {
  if (!obj.is_object()) {
    error = where + ": wants an object with scene, panel, button, keys or atLeast";
    return false;
  }
  for (auto& [k, v] : obj.items()) {
    if (k == "scene" || k == "panel" || k == "button") {
      if (!v.is_string()) {
        error = where + "." + k + ": wants a text";
        return false;
      }
      (k == "scene" ? c.scene : k == "panel" ? c.panel : c.button) = v.get<std::string>();
    } else if (k == "keys") {
      if (!ReadKeys(v, where + ".keys", c.keys, error)) return false;
    } else if (k == "atLeast") {
      if (!ReadKeys(v, where + ".atLeast", c.atLeast, error)) return false;
    } else if (k == "shows") {
      if (!v.is_object()) {
        error = where + ".shows: wants an object of label names and key names";
        return false;
      }
      for (auto& [label, key] : v.items()) {
        if (!key.is_string()) {
          error = where + ".shows." + label + ": wants a key name";
          return false;
        }
        c.shows.emplace_back(label, key.get<std::string>());
      }
    } else {
      error = where + ": unknown field \"" + k + "\" (scene, panel, button, keys, atLeast, shows)";
      return false;
    }
  }
  return true;
}

// Both ends are allowed: 0 and 3600 pass. The negated comparison would turn down a NaN as well,
// which a plain "less than 0" test would let through.
bool ReadSeconds(const Json& v, const std::string& where, float& out, std::string& error) {
  if (!v.is_number() || !(v.get<double>() >= 0.0) || v.get<double>() > kMaxSeconds) {
    error = where + ": wants seconds from 0 to " + std::to_string(int(kMaxSeconds));
    return false;
  }
  out = float(v.get<double>());
  return true;
}

// Each name needs a branch in Player::SetKey and a place in the error text of ParseScript. A name
// added only here would parse, then press nothing while its step still counted as done.
const char* const kKeyNames[] = {"escape", "back", "return", "left", "right", "up", "down", "pad-a", "pad-b"};

}  // namespace

std::string ScriptStep::Describe() const {
  switch (kind) {
    case Kind::Press: return "press \"" + name + "\"";
    case Kind::Key: return "key \"" + name + "\"";
    case Kind::Wait: return "wait " + std::to_string(seconds) + " s";
    case Kind::WaitFor: return "waitFor";
    case Kind::Expect: return "expect";
  }
  return "";
}

// Use steps only when this returns true. They are cleared once the outer array is accepted and
// filled one by one, so an error in the third step leaves the first two behind.
bool ParseScript(const std::string& text, const std::string& file, std::vector<ScriptStep>& steps,
                 std::string& error) {
  // With exceptions off, bad JSON comes back as a discarded value that the next test turns into an
  // error.
  Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    error = file + ": not valid JSON";
    return false;
  }
  if (!j.is_array()) {
    error = file + ": wants a JSON array of steps";
    return false;
  }
  if (j.size() > kMaxSteps) {
    error = file + ": more than " + std::to_string(kMaxSteps) + " steps";
    return false;
  }
  steps.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& s = j[i];
    // Counted from 1, as in the messages of Player::Fail, so both kinds of error point at the same
    // step.
    std::string where = file + ": step " + std::to_string(i + 1);
    if (!s.is_object()) {
      error = where + ": wants an object";
      return false;
    }
    ScriptStep step;
    bool haveAction = false;
    for (auto& [k, v] : s.items()) {
      bool action = k == "press" || k == "key" || k == "wait" || k == "waitFor" || k == "expect";
      if (action && haveAction) {
        error = where + ": has two actions; give one of press, key, wait, waitFor, expect";
        return false;
      }
      haveAction = haveAction || action;
      if (k == "press") {
        if (!v.is_string() || v.get<std::string>().empty()) {
          error = where + ".press: wants a button's name";
          return false;
        }
        step.kind = ScriptStep::Kind::Press;
        step.name = v.get<std::string>();
      } else if (k == "key") {
        bool known = false;
        for (const char* n : kKeyNames) known = known || (v.is_string() && v.get<std::string>() == n);
        if (!known) {
          error = where + ".key: wants one of escape, back, return, left, right, up, down, pad-a, pad-b";
          return false;
        }
        step.kind = ScriptStep::Kind::Key;
        step.name = v.get<std::string>();
      } else if (k == "wait") {
        step.kind = ScriptStep::Kind::Wait;
        if (!ReadSeconds(v, where + ".wait", step.seconds, error)) return false;
      } else if (k == "waitFor" || k == "expect") {
        step.kind = k == "waitFor" ? ScriptStep::Kind::WaitFor : ScriptStep::Kind::Expect;
        // The JSON object hands out its fields in sorted order, so timeout is read before waitFor:
        // a given 5 is already in seconds and is kept, while a step without one gets 30.
        if (k == "waitFor" && step.seconds == 0) step.seconds = 30;
        if (!ReadCondition(v, where + "." + k, step.condition, error)) return false;
      } else if (k == "timeout") {
        if (!ReadSeconds(v, where + ".timeout", step.seconds, error)) return false;
      } else {
        error = where + ": unknown field \"" + k + "\" (press, key, wait, waitFor, expect, timeout)";
        return false;
      }
    }
    if (!haveAction) {
      error = where + ": has no action; give one of press, key, wait, waitFor, expect";
      return false;
    }
    // Tested after the loop, when the step's action is known whatever the order of its fields.
    if (s.contains("timeout") && step.kind != ScriptStep::Kind::WaitFor) {
      error = where + ": timeout belongs to waitFor only";
      return false;
    }
    steps.push_back(std::move(step));
  }
  return true;
}

bool LoadScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the script " + path + " (check the path)";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return ParseScript(text.str(), path, steps, error);
}

namespace {

// The script's state between frames. next is the index of the current step and moves on only when
// that step is done. failed and finished both stay false while steps remain, which is how the exit
// hook recognizes a run cut short.
struct Player {
  std::vector<ScriptStep> steps;
  std::string name;
  std::string reportPath;
  PanelReader panel;
  KeyLister keys;
  size_t next = 0;
  double stepStart = -1;  // unscaled time the current step began
  int keyFrames = 0;      // a key press: down for one frame, then up
  bool failed = false;
  bool finished = false;
  std::string failure;

  std::string Where(engine::World& w) const {
    return "scene \"" + w.CurrentScene().Name() + "\", panel \"" + (panel ? panel(w) : "") + "\"";
  }

  // Null both when no object has the name and when the object found has no button, so callers
  // handle the two alike.
  static engine::ui::Button* FindButton(engine::World& w, const std::string& name) {
    engine::SceneObject* o = w.Find(name);
    return o ? o->GetComponent<engine::ui::Button>() : nullptr;
  }

  // "" when the condition holds, else what differs.
  std::string Check(engine::World& w, const ScriptCondition& c) const {
    // Gathers every difference, joined by semicolons, instead of stopping at the first, so one
    // failed run shows all that was wrong.
    std::string why;
    auto add = [&why](const std::string& s) { why += (why.empty() ? "" : "; ") + s; };
    if (!c.scene.empty() && w.CurrentScene().Name() != c.scene)
      add("scene is \"" + w.CurrentScene().Name() + "\", not \"" + c.scene + "\"");
    if (!c.panel.empty()) {
      std::string p = panel ? panel(w) : "";
      if (p != c.panel) add("panel is \"" + p + "\", not \"" + c.panel + "\"");
    }
    if (!c.button.empty()) {
      auto* b = FindButton(w, c.button);
      if (!b || !b->interactable) add("no usable button \"" + c.button + "\" shows");
    }
    // Without a settings store every key counts as 0, so a condition that expects 0 still holds.
    auto* store = w.Service<engine::SettingsStore>();
    for (auto& [k, v] : c.keys) {
      int have = store ? store->GetInt(k) : 0;
      if (have != v) add("\"" + k + "\" is " + std::to_string(have) + ", not " + std::to_string(v));
    }
    for (auto& [k, v] : c.atLeast) {
      int have = store ? store->GetInt(k) : 0;
      if (have < v) add("\"" + k + "\" is " + std::to_string(have) + ", less than " + std::to_string(v));
    }
    for (auto& [labelName, k] : c.shows) {
      engine::SceneObject* o = w.Find(labelName);
      auto* label = o ? o->GetComponent<engine::ui::Label>() : nullptr;
      // The label must match the plain decimal text exactly: a stored 1200 matches "1200" but not
      // "1,200" or "1200 pts".
      std::string want = std::to_string(store ? store->GetInt(k) : 0);
      if (!label)
        add("no label \"" + labelName + "\" shows");
      else if (label->text != want)
        add("\"" + labelName + "\" shows \"" + label->text + "\", not \"" + k + "\" (" + want + ")");
    }
    return why;
  }

  // Needs a current step, since it reads steps[next]. next is left where it is, so the report's
  // stepsDone counts only the steps before the failed one. Setting failed also stops the loop in
  // Frame.
  void Fail(engine::App& app, const std::string& why) {
    failed = true;
    failure = name + ": step " + std::to_string(next + 1) + " (" + steps[next].Describe() + "): " + why;
    engine::LogError("script", failure);
    app.Exit(1);
  }

  // Does nothing when the world has no input system; the key step then still completes after its
  // two frames.
  void SetKey(engine::World& w, const std::string& key, bool held) {
    auto* in = engine::FindInput(w);
    if (!in) return;
    if (key == "escape") in->SetKey(engine::key::Escape, held);
    else if (key == "back") in->SetKey(engine::key::AppBack, held);
    else if (key == "return") in->SetKey(engine::key::Return, held);
    else if (key == "left") in->SetKey(engine::key::Left, held);
    else if (key == "right") in->SetKey(engine::key::Right, held);
    else if (key == "up") in->SetKey(engine::key::Up, held);
    else if (key == "down") in->SetKey(engine::key::Down, held);
    else if (key == "pad-a") in->SetGamepadButton(engine::GamepadButton::A, held);
    else if (key == "pad-b") in->SetGamepadButton(engine::GamepadButton::B, held);
  }

  // Runs steps until one has to wait for later frames.
  void Frame(engine::App& app) {
    engine::World& w = app.GetWorld();
    // Waits and timeouts run on unscaled time, so slowing or pausing the game's clock does not
    // stretch them.
    double now = w.time.unscaledTime;
    // Waits and checks that are already satisfied pass in the same frame, one after another; a
    // press or key ends the frame's work.
    while (!failed && !finished) {
      if (next >= steps.size()) {
        finished = true;
        engine::LogInfo("script", name + ": all " + std::to_string(steps.size()) + " steps done");
        w.RequestQuit();  // as the player leaving: a --screenshot is still taken
        return;
      }
      const ScriptStep& s = steps[next];
      // The clock starts when the step is first looked at, so a wait does not include time spent
      // on the steps before it.
      if (stepStart < 0) stepStart = now;
      double elapsed = now - stepStart;
      bool done = false;
      switch (s.kind) {
        case ScriptStep::Kind::Press: {
          // A press does not wait for its button: a missing or unusable one fails the script at
          // once. Put a waitFor step with the button before it when the screen may still be
          // changing.
          auto* b = FindButton(w, s.name);
          if (!b) return Fail(app, "there is no button \"" + s.name + "\" showing (" + Where(w) + ")");
          if (!b->interactable) return Fail(app, "the button \"" + s.name + "\" cannot be used now (" + Where(w) + ")");
          b->Click();
          done = true;
          break;
        }
        case ScriptStep::Kind::Key:
          // The step takes two frames so the game sees the key both go down and come up: down in
          // frame 10, up in frame 11, and the next step is looked at in frame 12.
          if (keyFrames == 0) {
            SetKey(w, s.name, true);
            keyFrames = 1;
            return;  // held through the next frame
          }
          SetKey(w, s.name, false);
          keyFrames = 0;
          done = true;
          break;
        case ScriptStep::Kind::Wait:
          // The small margin keeps rounding in the added-up frame times from costing one more
          // frame.
          if (elapsed + 1e-6 < s.seconds) return;
          done = true;
          break;
        case ScriptStep::Kind::WaitFor: {
          // Checked before the time limit, so a condition that comes true in the very frame the
          // limit is reached still passes.
          std::string why = Check(w, s.condition);
          if (why.empty()) {
            done = true;
            break;
          }
          if (elapsed >= s.seconds)
            return Fail(app, "still waiting after " + std::to_string(int(s.seconds)) + " s: " + why);
          return;
        }
        // Looks once, in the frame the step is reached; a state that needs time to appear belongs
        // in a waitFor.
        case ScriptStep::Kind::Expect: {
          std::string why = Check(w, s.condition);
          if (!why.empty()) return Fail(app, why);
          done = true;
          break;
        }
      }
      if (done) {
        // s still refers to the step just completed, since only the index moves; the test below
        // relies on that.
        ++next;
        stepStart = -1;
        // A press takes effect in the next frame: look again only then.
        if (s.kind == ScriptStep::Kind::Press || s.kind == ScriptStep::Kind::Key) return;
      }
    }
  }

  // Having no report path counts as success. A false return makes the exit hook fail the run, even
  // if every step passed.
  bool WriteReport(engine::App& app) const {
    if (reportPath.empty()) return true;
    engine::World& w = app.GetWorld();
    Json r;
    r["script"] = name;
    r["ok"] = !failed && finished;
    r["stepsDone"] = next;
    r["steps"] = steps.size();
    if (failed) r["failure"] = failure;
    else if (!finished) r["failure"] = "the run ended before the script did";
    r["scene"] = w.CurrentScene().Name();
    r["panel"] = panel ? panel(w) : "";
    r["frames"] = w.time.frameCount;
    r["gameSeconds"] = w.time.time;
    Json progress = Json::object();
    // Without a store, progress stays an empty object, so the field is present in the report
    // either way.
    if (auto* store = w.Service<engine::SettingsStore>())
      for (const std::string& k : keys ? keys() : std::vector<std::string>{}) progress[k] = store->GetInt(k);
    r["progress"] = progress;
    std::ofstream out(reportPath, std::ios::binary | std::ios::trunc);
    out << r.dump(2) << "\n";
    // A file that could not be opened leaves the stream in a failed state, so this one test covers
    // opening as well as writing.
    if (!out) {
      std::fprintf(stderr, "script: cannot write the report %s\n", reportPath.c_str());
      return false;
    }
    return true;
  }
};

}  // namespace

void AttachScriptPlayer(engine::App& app, std::vector<ScriptStep> steps, std::string scriptName,
                        std::string reportPath, PanelReader panel, KeyLister keys) {
  // Both hooks hold the shared pointer, which keeps the player alive after this function returns
  // and lets the exit hook see what the frames did.
  auto p = std::make_shared<Player>();
  p->steps = std::move(steps);
  p->name = std::move(scriptName);
  p->reportPath = std::move(reportPath);
  p->panel = std::move(panel);
  p->keys = std::move(keys);
  app.AddFrameHook([p](engine::App& a) { p->Frame(a); });
  app.AddExitHook([p](engine::App& a) {
    // The last step may end the run itself (Exit, then Yes).
    if (!p->failed && p->next >= p->steps.size()) p->finished = true;
    bool wrote = p->WriteReport(a);
    // A run that ended before the script did (--frames, the window closed) did not pass.
    return wrote && !p->failed && p->finished;
  });
}

}  // namespace content::flow
