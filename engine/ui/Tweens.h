#pragma once
// Value tweens bound to widgets: a slider's value and a label's text over
// time, in game time by default. A tween runs as a routine of the widget, so
// it stops with it, and a new tween on a widget replaces the running one.
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace engine::ui {

// From the slider's current value to `to` (clamped by the slider as it goes).
RoutineId TweenValue(Slider& slider, float to, float seconds, bool snap = false, Ease ease = Ease::Linear,
                     bool unscaled = false);
// From the label's current text to `to`, revealed left to right; the rest
// scrambled with `scramble` (custom characters in `chars`).
RoutineId TweenText(Label& label, std::string to, float seconds, Scramble scramble = Scramble::None,
                    std::string chars = {}, bool unscaled = false);
// Stops the tween running on a widget, leaving its value where it is.
void StopTween(Widget& w);

}  // namespace engine::ui
