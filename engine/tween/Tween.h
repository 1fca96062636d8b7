#pragma once
// engine/tween: values and texts that change over time. A Tween runs a float
// from one value to another over a duration with an easing curve (optionally
// snapping to whole numbers); a TextTween reveals a new text character by
// character, the rest shown as the old text or as scrambled characters.
// RunTween turns either into a routine that applies the value every frame.
//
// Depends on engine/core only. Knows no widgets: engine/ui binds tweens to
// sliders and labels (engine/ui/Tweens.h).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };
// Eased progress for t in 0..1 (t is clamped).
float Evaluate(Ease ease, float t);

struct Tween {
  float from = 0.0f;
  float to = 1.0f;
  float duration = 1.0f;  // s; 0 or less jumps to `to`
  Ease ease = Ease::Linear;
  bool snap = false;  // round the value to whole numbers
  float elapsed = 0.0f;

  float Progress() const;  // 0..1, eased
  float Value() const;
  bool Done() const { return !(duration > 0.0f) || elapsed >= duration; }
  void Advance(float dt) {
    if (dt > 0.0f) elapsed += dt;
  }
};

enum class Scramble { None, Digits, Letters, Custom };

struct TextTween {
  std::string from;
  std::string to;
  float duration = 1.0f;
  Ease ease = Ease::Linear;
  Scramble scramble = Scramble::None;
  std::string scrambleChars;  // for Custom (empty: digits)
  uint64_t seed = 1;
  float elapsed = 0.0f;

  // The text at the current time: the first characters of `to` (in proportion
  // to the progress), then either the old text's characters from there on or,
  // when scrambling, random characters up to the new text's length.
  std::string Text();
  bool Done() const { return !(duration > 0.0f) || elapsed >= duration; }
  void Advance(float dt) {
    if (dt > 0.0f) elapsed += dt;
  }

 private:
  Random random_{1};
  bool seeded_ = false;
};

// A routine that applies the tween now and then once every frame (game time
// from `time`, or unscaled time) until it is done, the last call with `to`.
Routine RunTween(const Time& time, Tween tween, std::function<void(float)> apply, bool unscaled = false);
Routine RunTextTween(const Time& time, TextTween tween, std::function<void(const std::string&)> apply,
                     bool unscaled = false);

}  // namespace engine
